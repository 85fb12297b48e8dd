// A long list by keyboard and by scroll bar, as a person meets it: File >
// Export Data opens a data file of 3,500 sessions, too many for the export;
// the quick check lists its report in 3,503 rows (a row a session, the
// rule, the total and the empty row after the last line end). End reaches
// the last row in one press and the page shows it; the scroll bar's thumb,
// dragged with the mouse from the top to the bottom, follows it to the end,
// where the rows shown hold the program's texts; dragged to the middle, the
// rows of the middle show, also while it moves; Page Down then goes from the
// rows shown there. The browser draws its scroll bars, as a person's does.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {newUserLogsIn, runScenario} from './session.mjs';

const kSessions = 3500;
const kRows = kSessions + 3;

// One session of one record, a minute after the one before, as recordings
// write it.
function session(n) {
  const day = 14 + Math.floor(n / 1440);
  const hour = Math.floor(n / 60) % 24;
  const minute = n % 60;
  return `${n === 1 ? ';[SESSIONTIME]=' : ';[NEWSESSION]='}3\t${day}\t2024\t${hour}\t${minute}\r\n` +
    ';[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n' +
    ';ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n' +
    ';ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n;Recording=0\t1.00\t0.00\t0\t0.00\r\n' +
    ';[CURRENTDATA]\r\n' +
    ';MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN\tCI\tATMP\tSC\r\n' +
    ';ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n' +
    `3\t${day}\t${hour}\t${minute}\t1\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00` +
    '\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n';
}
// The report's text of a session's row (its first cell).
const sessionText = (i) => `Session ${String(i + 1).padStart(2, ' ')}`;

await runScenario('quicklist', {scrollbars: true}, async ({page, tools, home, step}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const folder = path.join(home, 'Users', 'AnnaSmith', 'Tabrixs');

  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Anna Smith', 'AnnaSmith'));
  await step(`a data file of ${kSessions} sessions waits in the Tabrixs folder`, () => {
    fs.mkdirSync(folder, {recursive: true});
    const parts = [';[FILEHEAD]=1\t2\t1\t0\r\n'];
    for (let n = 1; n <= kSessions; ++n) parts.push(session(n));
    fs.writeFileSync(path.join(folder, 'many.dat'), parts.join(''), 'latin1');
  });

  let dlg = 0;
  await step('File > Export Data opens it, and the quick check lists its sessions', async () => {
    await page.locator('.menubar .title', {hasText: 'File'}).first().click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Export Data...'}).click();
    const chooser = page.locator('.chooser', {hasText: 'Open Data File...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('many.dat');
    await chooser.locator('button', {hasText: 'Open'}).click();
    await answerBox('contains too many sessions', 'Yes');
    dlg = await windowNamed('Please select action to perform...', 120000);
    await until(`the list of ${kRows} rows`, ({h, n}) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const l = w && w.children.find((c) => c.id === 1084);
      return l && l.count === n;
    }, {h: dlg, n: kRows});
  });

  const list = ctl(dlg, 1084);
  // The rows wholly shown under the list's heading, as the page draws them:
  // each with its index, first cell and whether it is selected.
  await page.evaluate((h) => {
    window.rowsShown = () => {
      const wrap = document.querySelector(`.frame[data-h="${h}"] .ctl[data-id="1084"]`);
      if (!wrap) return null;
      const head = wrap.querySelector('tr.head');
      const box = wrap.getBoundingClientRect();
      const top = box.top + wrap.clientTop + (head ? head.offsetHeight : 0);
      const bottom = box.top + wrap.clientTop + wrap.clientHeight;
      const rows = [];
      for (const tr of wrap.querySelectorAll('tr[data-i]')) {
        const r = tr.getBoundingClientRect();
        if (r.top >= top - 0.5 && r.bottom <= bottom + 0.5) {
          rows.push({i: Number(tr.dataset.i), text: tr.cells[0].textContent,
            sel: tr.classList.contains('selected')});
        }
      }
      return {rows, scrollTop: wrap.scrollTop, max: wrap.scrollHeight - wrap.clientHeight};
    };
  }, dlg);
  // Waits until the page shows a screenful of rows, each of them with the
  // program's text (no blank where a row should be), that meets what asks:
  // sel, the row selected; anySel, some row selected; scrollTop; atEnd, the
  // list scrolled to its end; row, this row among them.
  const untilShown = (what, asks) => until(what, ([n, a]) => {
    const s = window.rowsShown();
    if (!s || s.rows.length < 5) return false;
    const texts = s.rows.every(({i, text}) => i >= n || text === `Session ${String(i + 1).padStart(2, ' ')}`);
    const sel = s.rows.filter((r) => r.sel).map((r) => r.i);
    const ok = texts && (a.sel === undefined || (sel.length === 1 && sel[0] === a.sel)) &&
      (!a.anySel || sel.length === 1) && (a.scrollTop === undefined || s.scrollTop === a.scrollTop) &&
      (!a.atEnd || s.scrollTop === s.max) && (a.row === undefined || s.rows.some((r) => r.i === a.row));
    return ok && s;
  }, [kSessions, asks]).catch(async (e) => {
    const s = await page.evaluate(() => window.rowsShown());
    const rows = s && s.rows.map((r) => `${r.i}${r.sel ? '*' : ''}:${r.text}`).join(', ');
    throw new Error(`${e.message}; shown at ${s && s.scrollTop} of ${s && s.max} px: ${rows}`);
  });
  const programSelection = () => page.evaluate((h) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const l = w.children.find((c) => c.id === 1084);
    return l.rows.filter((r) => r.selected).map((r) => r.i);
  }, dlg);
  // Two frames drawn: what the last input did is on the page.
  const drawn = () => page.evaluate(() =>
    new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));

  await step('End reaches the last row in one press, and the page shows it', async () => {
    await list.locator('tr[data-i="0"]').click();
    await until('the first row selected', (h) => window.orvaneState.state.windows.find((x) => x.h === h)
      .children.find((c) => c.id === 1084).rows.some((r) => r.i === 0 && r.selected), dlg);
    await page.keyboard.press('End');
    const end = await untilShown('the last row selected and in view', {sel: kRows - 1});
    check(JSON.stringify(await programSelection()) === `[${kRows - 1}]`, 'the program selected the last row');
    check(end.rows.some((r) => r.i === kSessions - 1), `the last sessions show above it ` +
      `(rows ${end.rows[0].i}..${end.rows[end.rows.length - 1].i})`);
    console.log('screenshot: ' + await screenshot(page, 'quicklist-end.png'));
    await page.keyboard.press('Home');
    await untilShown('the first row selected and in view', {sel: 0, scrollTop: 0});
  });

  // The scroll bar's thumb at the top: the first point of the bar, from the
  // list's top, where a press and a move of one pixel scroll the list (the
  // arrow button above it does nothing there).
  const bar = await list.evaluate((wrap) => {
    const r = wrap.getBoundingClientRect();
    const width = wrap.offsetWidth - wrap.clientWidth - 2 * wrap.clientLeft;
    return {width, x: r.left + wrap.clientLeft + wrap.clientWidth + width / 2,
      top: r.top + wrap.clientTop, bottom: r.top + wrap.clientTop + wrap.clientHeight};
  });
  check(bar.width > 0, `the list has a scroll bar (${bar.width} px)`);
  const scrollTop = () => list.evaluate((wrap) => wrap.scrollTop);
  let thumb = 0;
  let perPixel = 0;
  for (let y = Math.ceil(bar.top) + 1; y < bar.top + 60 && !thumb; ++y) {
    await page.mouse.move(bar.x, y);
    await page.mouse.down();
    await page.mouse.move(bar.x, y + 1);
    await drawn();
    perPixel = await scrollTop();
    await page.mouse.up();
    if (perPixel > 0) {
      thumb = y + 3;
      await list.evaluate((wrap) => { wrap.scrollTop = 0; });
      await untilShown('the top again', {scrollTop: 0});
    }
  }
  check(thumb > 0, `the thumb is at ${thumb - 3} px; a pixel of it scrolls ${perPixel} px`);

  // Moves the held thumb from the mouse's place from to to (whole pixels)
  // and waits until the list has followed it. The browser's scroll bar takes
  // at most one move of a drag a frame and drops the others, and the release
  // moves the thumb no further: a move made in the frame of the one before
  // would be lost on a loaded machine, leaving the thumb short of the mouse.
  // So a move goes only once the one before has moved the list (or the
  // thumb is held at the end it moves to, where the list cannot follow).
  const moveThumb = async (from, to) => {
    if (to === from) return;
    const before = await scrollTop();
    await page.mouse.move(bar.x, to);
    await until(`the list to follow the thumb from ${from} to ${to} px`, ([before, down]) => {
      const s = window.rowsShown();
      return !!s && (s.scrollTop !== before || (down ? before >= s.max : before <= 0));
    }, [before, to > from]);
  };
  // Drags the thumb from y to each of ys in turn, in four moves each,
  // waiting at each of ys for the rows under the thumb where the mouse holds
  // it: the list scrolled as far as the mouse moved, give or take a pixel of
  // the thumb (nothing else moves the list meanwhile).
  const drag = async (y, ys, what) => {
    const pressed = Math.round(y);
    let from = pressed;
    const range = await list.evaluate((wrap) => wrap.scrollHeight - wrap.clientHeight);
    const scrolledFrom = await scrollTop();
    await page.mouse.move(bar.x, pressed);
    await page.mouse.down();
    let at = null;
    for (const [k, end] of ys.entries()) {
      const to = Math.round(end);
      const start = from;
      for (let m = 1; m <= 4; ++m) {
        const next = Math.round(start + (to - start) * m / 4);
        await moveThumb(from, next);
        from = next;
      }
      const top = await scrollTop();
      const held = Math.min(range, Math.max(0, scrolledFrom + (to - pressed) * perPixel));
      if (Math.abs(top - held) > perPixel) {
        throw new Error(`failed: ${what}: the list is at ${top} px, where the thumb held at ${to} px ` +
          `puts it at ${held} px (step ${k + 1})`);
      }
      at = await untilShown(`${what}: the rows under the thumb at ${to} px (step ${k + 1})`,
        {scrollTop: top});
    }
    await page.mouse.up();
    await drawn();
    return at;
  };

  await step('the thumb dragged from the top to the bottom follows the mouse to the end', async () => {
    const ys = Array.from({length: 10}, (_, k) => thumb + (k + 1) * (bar.bottom + 40 - thumb) / 10);
    await drag(thumb, ys, 'down');
    const end = await untilShown('the last rows shown with the program\'s texts',
      {atEnd: true, row: kRows - 1});
    check(end.scrollTop === end.max, `the thumb is at the bottom (${end.scrollTop} of ${end.max} px)`);
    check(end.rows.some((r) => r.i === kSessions - 1),
      `the last session's row shows "Session ${kSessions}" (rows ${end.rows[0].i}..${kRows - 1})`);
    console.log('screenshot: ' + await screenshot(page, 'quicklist-dragged.png'));
  });

  await step('dragged to the middle, the rows of the middle show; Page Down goes from there', async () => {
    await list.evaluate((wrap) => { wrap.scrollTop = 0; });
    await untilShown('the top again', {scrollTop: 0});
    const max = await list.evaluate((wrap) => wrap.scrollHeight - wrap.clientHeight);
    // The thumb's travel: the list's scroll range over what a pixel scrolls.
    const middle = thumb + max / perPixel / 2;
    const at = await drag(thumb, [thumb + (middle - thumb) / 2, middle], 'to the middle');
    const rows = at.rows.map((r) => r.i);
    const centre = rows[Math.floor(rows.length / 2)];
    check(Math.abs(centre - kRows / 2) < kRows / 20,
      `the rows of the middle show (${rows[0]}..${rows[rows.length - 1]})`);

    // The program knows where the person scrolled to: Page Down selects the
    // last row shown there.
    await until('the program to be told the first row shown', ([h, first]) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const l = w.children.find((c) => c.id === 1084);
      return topSent.get(l.h) === first && caughtUp();
    }, [dlg, rows[0]]);
    await page.keyboard.press('PageDown');
    const paged = await untilShown('a row selected in view', {anySel: true});
    const selected = paged.rows.find((r) => r.sel).i;
    // The last row shown, or the one half shown under it, which the list
    // then scrolls into view.
    const lastShown = rows[rows.length - 1];
    check((selected === lastShown || selected === lastShown + 1) &&
      selected === paged.rows[paged.rows.length - 1].i,
      `Page Down selected row ${selected}, at the bottom of the rows shown (${rows[0]}..${lastShown})`);
  });
});
