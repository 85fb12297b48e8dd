// The session graph of a recorded session in the page: a click in the plot
// moves the cursor and the value list follows it; D switches to the X-Y view.
import {check, exited, openDemo, screenshot, waitMs} from './harness.mjs';

const {proc, page, close} = await openDemo('graph', 'graph', {viewport: {width: 1100, height: 700}});
try {
  const frame = page.locator('#windows .frame', {hasText: 'Session Graph'});
  await frame.waitFor();

  // The program's view of a control, from the state the page shows.
  const control = (id) => page.evaluate((id) => {
    const find = (w) => w.id === id ? w : (w.children || []).map(find).find(Boolean);
    return find(window.orvaneState.state.windows[0]);
  }, id);
  const waitFor = (test, what) => page.waitForFunction(test, undefined, {timeout: waitMs})
    .then(() => check(true, what));

  const values = frame.locator('.ctl[data-id="1071"]');
  await values.locator('td', {hasText: 'Time'}).waitFor();
  const before = await control(1071);
  check(before.columns[1].text === '0', 'the value list shows the first point');
  check(before.rows.some((r) => r.cells[0] === 'Pn' && r.cells[1] === '14.15'), 'Pn of the first point');
  check(await values.locator('img.lvimg').count() > 0, 'the value list shows the trace colours');
  check(await frame.locator('.ctl[data-id="1072"] td', {hasText: 'Timed'}).count() === 1,
    'the recording is described');

  // A click in the middle of the plot: the cursor moves there.
  const picture = frame.locator('.ctl[data-id="1070"] > img');
  const box = await picture.boundingBox();
  await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.5);
  await waitFor(() => {
    const find = (w) => w.id === 1071 ? w : (w.children || []).map(find).find(Boolean);
    const list = find(window.orvaneState.state.windows[0]);
    return list && list.columns[1].text !== '0';
  }, 'a click in the plot moves the cursor');
  const after = await control(1071);
  const cursor = Number(after.columns[1].text);
  check(cursor > 5 && cursor < 30, `the cursor lies mid-way (${cursor} of 36 points)`);
  check(after.rows[0].cells[1] !== before.rows[0].cells[1], 'the value list follows: another time');
  const slider = await control(20002);
  check(slider.pos === cursor, 'the slider follows the cursor');
  check(!(await page.evaluate(() => document.body.classList.contains('pending'))),
    'no wait cursor once the page shows the click done');
  check((await control(1070)).svg.includes('marker-mid='), 'the markers of a trace are one line');
  console.log('screenshot: ' + await screenshot(page, 'graph-time-view.png'));

  // D: the X-Y view, Pn against Ci.
  await page.keyboard.press('d');
  await waitFor(() => {
    const find = (w) => w.id === 20000 ? w : (w.children || []).map(find).find(Boolean);
    const mode = find(window.orvaneState.state.windows[0]);
    return mode && mode.text === '&Data';
  }, 'D switches to the X-Y view');
  const graph = await control(1070);
  check(graph.svg.includes('Ci/Pn'), 'the X-Y view is titled with its variables');
  check(!(await control(20001)).visible, 'the trace-name button goes in the X-Y view');
  console.log('screenshot: ' + await screenshot(page, 'graph-xy-view.png'));

  await frame.getByRole('button', {name: 'OK'}).click();
  check(await exited(proc) === 0, 'the program ends when its dialog closes');
} finally {
  await close();
}
