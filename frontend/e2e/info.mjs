// The Information dialog in the page, on a data file of two sessions: its
// five tabs, the session box, the session graph and the resizable frame.
import {check, exited, openDemo, screenshot, waitMs} from './harness.mjs';

const {proc, page, close} = await openDemo('info', 'information', {viewport: {width: 1200, height: 800}});
try {
  const frame = page.locator('#windows .frame', {hasText: 'Information'});
  await frame.waitFor();

  // The program's view of the dialog and of one of its controls.
  const dialog = () => page.evaluate(() => window.orvaneState.state.windows
    .find((w) => w.text === 'Information'));
  // Pages reuse some of the frame's ids: a kind tells them apart.
  const control = (id, kind) => page.evaluate(([id, kind]) => {
    const find = (w) => w.id === id && w.visible && (!kind || w.kind === kind) ? w
      : (w.children || []).map(find).find(Boolean);
    return find(window.orvaneState.state.windows.find((w) => w.text === 'Information'));
  }, [id, kind]);
  const waitFor = (test, arg, what) => page.waitForFunction(test, arg, {timeout: waitMs})
    .then(() => check(true, what));
  const shows = (id) => waitFor((id) => {
    const find = (w) => w.id === id && w.visible ? w : (w.children || []).map(find).find(Boolean);
    return !!find(window.orvaneState.state.windows.find((w) => w.text === 'Information'));
  }, id, `page ${id} is shown`);

  // Opened on the Graphs page: the tabs, the graph and the session box.
  const tabs = await control(2069);
  check(JSON.stringify(tabs.tabs) === JSON.stringify(['General', 'Probe', 'Recording', 'Treatments', 'Graphs']),
    'five tabs');
  check(tabs.sel === 4, 'the Graphs tab is chosen');
  const graph = await control(1071);
  check(graph && graph.svg && graph.svg.length > 0, 'the session graph is drawn');
  check(await frame.locator('.ctl[data-id="1070"] td', {hasText: 'Time'}).count() > 0,
    'the value list shows the point under the cursor');
  const sessions = await control(1000);
  check(sessions.enabled && sessions.items.length === 2, 'the session box lists both sessions');
  check(sessions.items[0].startsWith('Session 1 of 2 - '), 'as "Session 1 of 2 - ..."');
  console.log('screenshot: ' + await screenshot(page, 'info-graphs.png'));
  // The first session has the fluorescence module: its results list, and
  // the toggle that swaps the graph for the results window and back.
  check((await control(1074))?.columns?.length === 2, 'the results list is under the value list');
  await frame.locator('.ctl[data-id="1073"]').click();
  await waitFor(() => {
    const find = (w) => w.id === 1072 ? w : (w.children || []).map(find).find(Boolean);
    const results = find(window.orvaneState.state.windows.find((w) => w.text === 'Information'));
    return results && results.visible && (results.svg || '').length > 0;
  }, undefined, 'the toggle shows the results window in the graph\'s place');
  check(!(await control(1071)) && (await control(1073)).text === '>', 'the graph gives way, the toggle reads ">"');
  console.log('screenshot: ' + await screenshot(page, 'info-results.png'));
  await frame.locator('.ctl[data-id="1073"]').click();
  await shows(1071);

  // The General page, then the second session picked in the box.
  await frame.locator('.ctl.tab button', {hasText: 'General'}).click();
  await shows(2015);
  check((await control(1061)).text === 'every-line.dat', 'the General page names the file');
  await frame.locator('.ctl[data-id="1000"] select').selectOption('1');
  await waitFor(() => {
    const w = window.orvaneState.state.windows.find((x) => x.text === 'Information');
    const find = (x) => x.id === 1000 ? x : (x.children || []).map(find).find(Boolean);
    return find(w).sel === 1;
  }, undefined, 'the second session is shown');
  await frame.locator('.ctl.tab button', {hasText: 'Recording'}).click();
  await shows(2017);
  await waitFor(() => {
    const w = window.orvaneState.state.windows.find((x) => x.text === 'Information');
    const find = (x) => x.id === 1003 && x.kind === 'combobox' && x.visible ? x
      : (x.children || []).map(find).find(Boolean);
    const box = find(w);
    return box && box.items[0] === 'Batch Level 1';
  }, undefined, 'the batch response\'s levels on the Recording page');
  console.log('screenshot: ' + await screenshot(page, 'info-recording.png'));

  // Dragging the size grip: the dialog grows and the button row follows.
  const before = await dialog();
  const okBefore = await control(2053);
  const grip = frame.locator('.grip');
  const box = await grip.boundingBox();
  await page.mouse.move(box.x + 6, box.y + 6);
  await page.mouse.down();
  await page.mouse.move(box.x + 126, box.y + 86, {steps: 4});
  await page.mouse.up();
  await waitFor((w0) => {
    const w = window.orvaneState.state.windows.find((x) => x.text === 'Information');
    return w.rect[2] > w0;
  }, before.rect[2], 'the dialog grows with the grip');
  const after = await dialog();
  check(Math.abs(after.rect[2] - before.rect[2] - 120) <= 2, `wider by the drag (${after.rect[2] - before.rect[2]})`);
  const okAfter = await control(2053);
  check(okAfter.rect[1] > okBefore.rect[1] && okAfter.rect[0] === okBefore.rect[0], 'OK moves down, not across');
  const help = await control(1004, 'button');
  check(help.rect[0] + help.rect[2] > (await control(2069)).rect[0] + (await control(2069)).rect[2] - 2,
    'Help stays at the right edge');
  console.log('screenshot: ' + await screenshot(page, 'info-resized.png'));

  // Smaller than its minimum: held at the minimum.
  const small = await grip.boundingBox();
  await page.mouse.move(small.x + 6, small.y + 6);
  await page.mouse.down();
  await page.mouse.move(small.x - 900, small.y - 600, {steps: 4});
  await page.mouse.up();
  await waitFor((w0) => {
    const w = window.orvaneState.state.windows.find((x) => x.text === 'Information');
    return w.rect[2] < w0;
  }, after.rect[2], 'the dialog shrinks');
  const least = await dialog();
  check(least.rect[2] > 300 && least.rect[3] > 150, `not below its minimum (${least.rect[2]} x ${least.rect[3]})`);

  await frame.getByRole('button', {name: 'OK'}).click();
  check(await exited(proc) === 0, 'the program ends when the dialog closes');
} finally {
  await close();
}
