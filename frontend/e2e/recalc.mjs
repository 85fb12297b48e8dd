// The recalculation as a scientist meets it: a data file of two sessions in
// the user's Tabrixs folder, File > Recalculate Data..., File > Open in the
// dialog, the .mod named beside it, OK at each pause with the counters
// moving, the session graph at the end with every session's recalculated
// values (the first session picked in its box too), and the .mod on disk
// with every leaf-cuvette record recalculated; "Export when done" then opens
// the export on the .mod. A screenshot of a pause goes into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot, shots} from './harness.mjs';
import {connected, leafDataFile, newUserLogsIn, runScenario, untilHere} from './session.mjs';

const dataBytes = leafDataFile([[30, [[1, 4], [2, 2], [3, 5]]], [45, [[1, 4], [2, 4]]]]);
const caption = 'PELNO-2 Photosynthesis Recalculation';

await runScenario('recalc', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox, sent, untilActed} = tools;
  const dataFile = path.join(home, 'Users', 'AnnaSmith', 'Tabrixs', 'leaf1.dat');
  const modFile = dataFile.replace(/\.dat$/, '.mod');
  let dlg;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Anna Smith', 'AnnaSmith'));
  await step('the program connects to the simulated analyser', () => connected(tools, analyserLog));
  await step('a data file of two sessions waits in the Tabrixs folder', async () => {
    fs.mkdirSync(path.dirname(dataFile), {recursive: true});
    fs.writeFileSync(dataFile, dataBytes, 'latin1');
  });

  await step('the program goes offline', async () => {
    await page.locator('.menubar .title', {hasText: 'Connections'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
    await answerBox('Close connection to PELNO', 'Yes');
  });

  await step('File > Recalculate Data... opens the recalculation', async () => {
    // The box's answer and the going offline reach the window in steps: it
    // is enabled again and its menu changes, and the page redraws the menu
    // bar each time (a click on a title redrawn under it is lost). The item
    // is taken once the window shows it enabled.
    await until('the main window enabled, with Recalculate Data... in its File menu', () => {
      const main = window.orvaneState.state.windows[0];
      const file = main.enabled && (main.menu || []).find((m) => m.text === '&File');
      return !!file && file.popup.some((i) => i.text === '&Recalculate Data...' && !i.grayed);
    });
    await page.locator('.menubar .title', {hasText: 'File'}).first().click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Recalculate Data...'}).click();
    dlg = await windowNamed(caption);
  });

  const frame = page.locator('#layers .frame', {hasText: caption});
  const counters = () => page.evaluate(() => {
    const w = window.orvaneState.state.windows.find((x) => x.text === 'PELNO-2 Photosynthesis Recalculation');
    const find = (c) => (c.id === 2000 ? c : (c.children || []).map(find).find((x) => x));
    return JSON.stringify(find(w) || {});
  });

  await step('File > Open takes the data file and the .mod is named beside it', async () => {
    await ctl(dlg, 1058).click();  // "E&xport when done"
    await frame.locator('.menubar .title', {hasText: 'File'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Open'}).first().click();
    const open = page.locator('.chooser', {hasText: 'Open Data File...'});
    await open.waitFor();
    await open.locator('input[type=text]').fill('leaf1.dat');
    await open.locator('button', {hasText: 'Open'}).click();
    const save = page.locator('.chooser', {hasText: 'Save Recalculated Data to...'});
    await save.waitFor();
    await save.locator('button', {hasText: 'Save'}).click();
    await until('the first pause', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const ok = w && w.children.find((c) => c.id === 1010);
      return ok && ok.enabled !== false && !ok.disabled;
    }, dlg);
    fs.mkdirSync(shots, {recursive: true});
    await page.screenshot({path: path.join(shots, 'recalc-pause.png')});
    console.log('screenshot: ' + path.join(shots, 'recalc-pause.png'));
  });

  await step('OK at each pause, the counters moving, until the session graph', async () => {
    const seen = [];
    for (let i = 0; i < 4; ++i) {
      seen.push(await counters());
      const mark = sent();
      await ctl(dlg, 1010).click();
      // The run goes on to the next pause (or the end) within the press.
      await untilActed('OK at the pause', mark);
    }
    check(new Set(seen).size > 1, 'the counters moved between pauses');
  });

  // The value list under the session graph, as the program has it: the rows
  // of the point under the cursor, then "Recal." and the rows of its
  // recalculated values when the session has them.
  // Shown once the list holds the session's own point: its time, 09:<minute>.
  const recalRows = (selected, minute) => until(`session ${selected + 1}'s value list`, ([selected, minute]) => {
    const w = window.orvaneState.state.windows.find((x) => x.text === 'Information');
    const find = (c, id) => c.id === id && c.visible !== false ? c
      : (c.children || []).map((x) => find(x, id)).find(Boolean);
    const box = w && find(w, 1000);
    const list = w && find(w, 1070);
    if (!box || box.sel !== selected || !list || !(list.rows || []).length) return false;
    const cells = list.rows.map((r) => (r.cells || [])[1] || '');
    if (!cells[0].startsWith(`09:${minute}:`)) return false;
    return {recal: cells.includes('Recal.'), rows: cells.length, time: cells[0]};
  }, [selected, minute]);

  await step('the session graph at the end shows both sessions recalculated', async () => {
    const info = await windowNamed('Information');
    const last = await recalRows(1, 45);
    check(last.recal, `the last session's value list has its recalculated rows (${last.rows} rows, ${last.time})`);
    // The first session, picked in the box, as the .mod holds it too.
    await page.locator(`.frame[data-h="${info}"] .ctl[data-id="1000"] select`).selectOption('0');
    const first = await recalRows(0, 30);
    check(first.recal, `the first session's value list has its recalculated rows too (${first.rows} rows, ${first.time})`);
    console.log('screenshot: ' + await screenshot(page, 'recalc-information-first-session.png'));
    await ctl(info, 2053).click();
  });

  await step('"Export when done" opens the export on the .mod', async () => {
    const exp = await windowNamed('Export Data [Recalculated Data File]');
    const open = page.locator('.chooser', {hasText: 'Open'});
    await open.waitFor();
    check(await open.locator('input[type=text]').inputValue() === 'leaf1.mod', 'the .mod is offered');
    await open.locator('button', {hasText: 'Open'}).click();
    await until('the sessions of the .mod', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const s = w && w.children.find((c) => c.id === 2062);
      return s && s.text.includes("'leaf1.mod'") && s.text.endsWith('Press Export to continue...');
    }, exp);
    await ctl(exp, 2053).click();  // "D&one"
    await answerBox('Close File without Exporting data?', 'Yes');
    await until('the export to close', () =>
      !window.orvaneState.state.windows.some((x) => x.text.startsWith('Export Data')));
  });

  await step('the .mod holds the file with its leaf-cuvette records recalculated', async () => {
    const read = dataBytes.split('\r\n').filter((l) => l).length;
    const lines = await untilHere('the .mod on disk', () => {
      const l = fs.existsSync(modFile) ? fs.readFileSync(modFile, 'latin1').split('\r\n').filter((x) => x) : [];
      return l.length >= read && l;
    });
    check(lines.length === read, 'one line for each line read');
    check(lines.some((l) => l.startsWith('3\t14\t9\t30\t2\t2\t365.20')), 'the probe type 2 record as read');
    check(lines.filter((l) => !l.startsWith(';') && l.split('\t').length === 32).length === 4,
      'the four leaf-cuvette records recalculated');
    check(fs.readFileSync(dataFile, 'latin1') === dataBytes, 'the data file as it was');
    // The export's end enables the recalculation again, and the page redraws
    // its menu bar for it: a click on the title redrawn under it is lost.
    await until('the recalculation enabled, with Close in its File menu', (caption) => {
      const w = window.orvaneState.state.windows.find((x) => x.text === caption);
      const file = w && w.enabled && (w.menu || []).find((m) => m.text === '&File');
      return !!file && file.popup.some((i) => i.text === '&Close' && !i.grayed);
    }, caption);
    await frame.locator('.menubar .title', {hasText: 'File'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Close'}).first().click();
    await answerBox('Save changes to Options?', 'No');
    await until('the recalculation to close', () =>
      !window.orvaneState.state.windows.some((x) => x.text === 'PELNO-2 Photosynthesis Recalculation'));
  });
});
