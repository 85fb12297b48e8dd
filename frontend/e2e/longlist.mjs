// A list of any length: the review of a diagnostics file whose extended zero
// ran long lists that phase's 3,000 readings (and the list's blank last
// row). The program sends the page the rows it shows; the scroll bar is that
// of all the rows; scrolled to the end, the last reading is there and a click
// selects it; the arrow keys move the selection and the list follows it into
// view.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, runScenario} from './session.mjs';

const kRows = 3000;
const userFolderName = 'LenaMoss';
const here = path.dirname(fileURLToPath(import.meta.url));
const fixture = path.join(here, '..', '..', 'controls', 'diagnostics', 'tests', 'fixtures',
  '2007_03032010_.dia');

// The time of an extended zero's row n: 38 readings a minute from 06:00:00.
function timeOf(n) {
  const seconds = 6 * 3600 + Math.floor(n * 60 / 38);
  const two = (v) => String(v).padStart(2, '0');
  return `${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`;
}

// The earlier run's file with an extended zero of kRows rows (a minute row
// after every 38 readings) before its zero without an extended zero.
function longReview(file) {
  const lines = fs.readFileSync(fixture, 'latin1').split('\r\n');
  const at = lines.indexOf(';D1\tAnalyser\tZero Mode [No EXT Zero]');
  const rows = [';D1\tAnalyser\tZero Mode [Extended]'];
  for (let n = 0; n < kRows; ++n) {
    const id = n % 39 === 38 ? 100 : 0;
    rows.push(`D1\t${id}\t03/03/2010 ${timeOf(n)}\t3\t${41000 + n}\t40500\t48000\t47500\t350\t348\t550\t1013\t2`);
  }
  lines.splice(at, 0, ...rows);
  fs.writeFileSync(file, lines.join('\r\n'), 'latin1');
}

await runScenario('longlist', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const folder = path.join(home, 'Users', userFolderName);

  await step('a new user logs in, goes offline and opens the review of a long run', async () => {
    await newUserLogsIn(tools, home, 'Lena Moss', userFolderName);
    await connected(tools, analyserLog);
    longReview(path.join(folder, '2007_03032010_.dia'));
    await page.locator('.menubar .title', {hasText: 'Connections'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
    await answerBox('Close connection to PELNO', 'Yes');
    await page.locator('.menubar .title', {hasText: 'File'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'View Diagnostics Report...'}).click();
    const chooser = page.locator('.chooser', {hasText: 'Select extended diagnostic report file...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('2007_03032010_.dia');
    await chooser.locator('button', {hasText: 'Open'}).click();
  });

  const dlg = await windowNamed('PELNO-2 Extended Diagnostics');
  const list = ctl(dlg, 306);
  const listState = () => page.evaluate((h) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    return w && w.children.find((c) => c.id === 306);
  }, dlg);

  await step(`the extended zero lists its ${kRows} rows, and the page is sent those it shows`, async () => {
    await ctl(dlg, 307).locator('li > span:not(.tog)', {hasText: /^Zero Mode \[Extended\]$/}).click();
    // The readings and the list's blank row after them.
    await until(`the list to hold ${kRows} readings`, ({h, n}) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const l = w && w.children.find((c) => c.id === 306);
      return l && l.visible && l.count === n + 1;
    }, {h: dlg, n: kRows});
    const sent = (await listState()).rows.length;
    check(sent < kRows / 10, `the page was sent ${sent} of the ${kRows} rows`);
    const {scrollHeight, rowHeight} = await list.evaluate((n, h) => ({
      scrollHeight: n.scrollHeight,
      rowHeight: window.orvaneState.state.windows.find((x) => x.h === h).children.find((c) => c.id === 306).rowHeight,
    }), dlg);
    check(scrollHeight >= kRows * rowHeight, `the scroll bar is that of all the rows (${scrollHeight} px)`);
  });

  const last = list.locator(`tr[data-i="${kRows - 1}"]`);
  await step('scrolled to the end, the last row is there and a click selects it', async () => {
    await list.evaluate((n) => { n.scrollTop = n.scrollHeight; });
    await last.waitFor();
    await list.locator(`tr[data-i="${kRows}"]`).waitFor();
    check((await last.innerText()).includes(timeOf(kRows - 1)), `the last row is the run's last reading (${timeOf(kRows - 1)})`);
    await last.click();
    await until('the program to select the last row', ({h, i}) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const row = w.children.find((c) => c.id === 306).rows.find((r) => r.i === i);
      return row && row.selected;
    }, {h: dlg, i: kRows - 1});
    await list.locator(`tr.selected[data-i="${kRows - 1}"]`).waitFor();
    console.log('screenshot: ' + await screenshot(page, 'longlist-last.png'));
  });

  // Whether row i is selected and wholly in the list's view.
  const shownSelected = (i) => until(`row ${i} selected and in view`, ({h, i}) => {
    const wrap = document.querySelector(`.frame[data-h="${h}"] .ctl[data-id="306"]`);
    const tr = wrap && wrap.querySelector(`tr.selected[data-i="${i}"]`);
    if (!tr) return false;
    // Within the list's client area.
    const a = wrap.getBoundingClientRect();
    const b = tr.getBoundingClientRect();
    const top = a.top + wrap.clientTop;
    return b.top >= top - 0.5 && b.bottom <= top + wrap.clientHeight + 0.5;
  }, {h: dlg, i});

  await step('the arrow keys move the selection, and the list follows it into view', async () => {
    await page.keyboard.press('ArrowUp');
    await shownSelected(kRows - 2);
    await list.evaluate((n) => { n.scrollTop = 0; });
    await list.locator('tr[data-i="0"]').waitFor();
    await page.keyboard.press('ArrowUp');
    await shownSelected(kRows - 3);
    check(true, 'the selection scrolled back into view');
  });
});
