// Reviewing a diagnostics file, offline: File > View Diagnostics Report...
// (after the program went offline), the file of an earlier run is chosen; the
// summary shows, "Flows" then "Analyser" show their chart and table, a phase
// and the stored zeros their charts, no text of a chart on another (the
// legend below the title's row); Export offers every screen of the file,
// ticked, and writes the tab-separated files beside it; Exit closes it.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, overlaps, runScenario, textBoxes, texts, untilHere} from
  './session.mjs';

const userFolderName = 'RonaHale';
const here = path.dirname(fileURLToPath(import.meta.url));
const fixture = path.join(here, '..', '..', 'controls', 'diagnostics', 'tests', 'fixtures',
  '2007_03032010_.dia');

await runScenario('diagreview', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const folder = path.join(home, 'Users', userFolderName);
  // The window of the dialog with this id: its picture's texts, or the
  // list's rows.
  const child = (h, id) => page.evaluate(({h, id}) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    return w && (w.children || []).find((c) => c.id === id);
  }, {h, id});
  const chartShows = (h, text) =>
    until(`the chart to show "${text}"`, ({h, text}) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const chart = w && (w.children || []).find((c) => c.id === 316);
      return chart && (chart.svg || '').includes('>' + text + '<');
    }, {h, text});
  const choose = (h, text) => ctl(h, 307).locator('li > span:not(.tog)', {hasText: new RegExp(`^${text}$`)}).first().click();

  await step('a new user logs in and is online', async () => {
    await newUserLogsIn(tools, home, 'Rona Hale', userFolderName);
    await connected(tools, analyserLog);
    fs.copyFileSync(fixture, path.join(folder, '2007_03032010_.dia'));
  });

  let dlg = 0;
  await step('the program goes offline', async () => {
    await page.locator('.menubar .title', {hasText: 'Connections'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
    await answerBox('Close connection to PELNO', 'Yes');
  });

  await step('View Diagnostics Report... opens the file', async () => {
    await page.locator('.menubar .title', {hasText: 'File'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'View Diagnostics Report...'}).click();
    const chooser = page.locator('.chooser', {hasText: 'Select extended diagnostic report file...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('2007_03032010_.dia');
    await chooser.locator('button', {hasText: 'Open'}).click();
    dlg = await windowNamed('PELNO-2 Extended Diagnostics');
    await chartShows(dlg, 'Comments:-');
    check(true, 'the summary of the run shows first');
  });

  await step('"Flows" shows the three flows with their chart and table', async () => {
    await choose(dlg, 'Flows');
    // The file's blocks are two readings, so the first flow's minute fills
    // the plot; the table holds all three flows.
    await chartShows(dlg, '450mls/min');
    await chartShows(dlg, '3 minute(s) (38 records/min) (6 total)');
    const list = await child(dlg, 306);
    check(list && list.visible, 'the table is shown');
    const table = JSON.stringify(list);
    check(['09:13:45', '09:14:51', '09:15:57'].every((t) => table.includes(t)),
      'the table holds the readings of the three flows');
    const found = overlaps((await child(dlg, 316)).svg);
    check(found.length === 0, 'no text of the chart lies on another' +
      (found.length ? `: ${found.join(', ')}` : ''));
    console.log('  chart: ' + texts((await child(dlg, 316)).svg).slice(0, 8).join(' | '));
    console.log('screenshot: ' + await screenshot(page, 'diagreview-flows.png'));
  });

  await step('"Analyser" shows the overview and the minute rows', async () => {
    await choose(dlg, 'Analyser');
    await chartShows(dlg, 'CO2 Reference');
    await chartShows(dlg, 'H2O Analysis');
    const rows = await until('the minute rows in the table', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const list = w.children.find((c) => c.id === 306);
      const text = JSON.stringify(list);
      return text.includes('09:03:18 (1.06)') && text;
    }, dlg);
    check(rows.includes('09:02:12'), 'the first minute row has no elapsed time');
    console.log('screenshot: ' + await screenshot(page, 'diagreview-analyser.png'));
  });

  await step('a phase and the stored zeros keep their legend below the title', async () => {
    for (const [item, title] of [['Zero Mode [No EXT Zero]', 'Analyser [Zero Mode [No EXT Zero]]'],
      ['Stored Zeros', 'Analyser [Stored Zeros]']]) {
      await choose(dlg, item.replace(/[[\]]/g, '\\$&'));
      await chartShows(dlg, title);
      const svg = (await child(dlg, 316)).svg;
      const boxes = textBoxes(svg);
      const titleBox = boxes.find((b) => b.text === title);
      const legend = boxes.find((b) => b.text.startsWith('RH ('));
      check(titleBox && legend && legend.top >= titleBox.bottom,
        `the legend of "${item}" lies below the title's row`);
      const found = overlaps(svg);
      check(found.length === 0, `no text of the "${item}" chart lies on another` +
        (found.length ? `: ${found.join(', ')}` : ''));
    }
    console.log('screenshot: ' + await screenshot(page, 'diagreview-phase.png'));
  });

  await step('Export offers every screen ticked and writes one file a screen', async () => {
    await ctl(dlg, 298).click();
    const exp = await windowNamed('Extended Diagnostics Export');
    const rows = ctl(exp, 319).locator('tr:not(.head)');
    await rows.nth(4).waitFor();
    check(await rows.count() === 5, 'the five screens of the file are offered');
    check(await rows.locator('input[type=checkbox]:checked').count() === 5,
      'each is ticked, the voltages too');
    await ctl(exp, 1).click();
    await until('the export dialog to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), exp);
    for (const n of [1, 2, 3, 4, 5]) {
      const file = path.join(folder, `2007_03032010__D${n}.tab`);
      await untilHere(`${path.basename(file)} to be written`, () => fs.existsSync(file) &&
        fs.statSync(file).size > 0);
    }
    check(true, 'the files of the five ticked screens are written, none empty');
    const d5 = fs.readFileSync(path.join(folder, '2007_03032010__D5.tab'), 'latin1');
    check(d5.includes('PELNO-Voltages\t03/03/2010 09:23:39\t121'), 'the voltages file holds them');
    const d3 = fs.readFileSync(path.join(folder, '2007_03032010__D3.tab'), 'latin1');
    check(d3.includes('Flows-150mls/min\t03/03/2010 09:14:51\t50\t49'), 'the flows file heads each flow');
  });

  await step('Exit closes the review', async () => {
    await ctl(dlg, 297).click();
    await until('the review to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), dlg);
  });
});
