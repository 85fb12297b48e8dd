// An extended diagnostics run on the simulated analyser, as a person makes
// it: the Report tab's "'Extended' Report", the tests chosen with a comment
// of two lines and no extended zero, a file named; the four prompts answered
// with "... to continue" while the tree fills and the chart moves; the
// completion box; the file reviewed afterwards shows the comment's two lines.
// A second run is cancelled at its first prompt: the program says so and
// where the readings are, the report page says cancelled, and the file's
// review shows a run that ended early, its last test empty in words, and an
// export of the one screen it holds. The live charts keep their legends off
// the title's row; the voltages' axes read their ends.
// The analyser's diagnostics lines come every 40 ms here (1.6 s on the
// analyser) and its cuvette head is opened, closed and its key pressed.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {clickTab, connected, newUserLogsIn, overlaps, runScenario, texts, untilHere} from
  './session.mjs';

const userFolderName = 'IdaMoss';

await runScenario('diagrun', {args: ['--sim-d-rate', '40', '--sim-hqv', 'in-order']},
  async ({page, tools, home, step, analyserLog}) => {
    const {until, windowNamed, ctl, answerBox} = tools;
    const folder = path.join(home, 'Users', userFolderName);
    const child = (h, id) => page.evaluate(({h, id}) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && (w.children || []).find((c) => c.id === id);
    }, {h, id});
    const closed = (h) => until('the dialog to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), h);

    await step('a new user logs in and the analyser is in data mode', async () => {
      await newUserLogsIn(tools, home, 'Ida Moss', userFolderName);
      await connected(tools, analyserLog);
    });

    let dlg = 0;
    let ext = 0;
    await step('the Report tab starts the extended report', async () => {
      await page.locator('.menubar .title', {hasText: 'Utilities'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: /^Diagnostics$/}).click();
      dlg = await windowNamed('Diagnostics');
      await clickTab(tools, ctl(dlg, 201), 'Report');
      await ctl(dlg, 201, 208, 297).click();
      ext = await windowNamed('PELNO-2 Extended Diagnostics');
      await ctl(ext, 297).click();
    });

    await step('the tests, a comment of two lines and the file are chosen', async () => {
      const info = await windowNamed('Diagnostics \'Information\'');
      const comment = ctl(info, 312).locator('textarea');
      await comment.click();
      await until('the placeholder to go', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        return w.children.find((c) => c.id === 312).text === '';
      }, info);
      await comment.fill('first line\nsecond line');
      await until('the edit to hold both lines', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        return w.children.find((c) => c.id === 312).text === 'first line\r\nsecond line';
      }, info);
      check(true, 'the line break reaches the edit as CR LF');
      console.log('screenshot: ' + await screenshot(page, 'diagrun-choice.png'));
      const zero = await child(info, 317);
      check(JSON.stringify(zero).includes('No Extended Zero'), 'no extended zero is chosen');
      await ctl(info, 304).click();
      const chooser = page.locator('.chooser', {hasText: 'Save Diagnostics File...'});
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('ext1');
      await chooser.locator('button', {hasText: 'Save'}).click();
    });

    // The chart's picture once it is drawn and differs from `before`.
    const chartOtherThan = (before, what) => until(what, ([h, before]) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const chart = w && w.children.find((c) => c.id === 316);
      return chart && chart.svg && chart.svg !== before && chart.svg;
    }, [ext, before]);

    await step('the four prompts are answered while the run fills the tree', async () => {
      let items = 0;
      let moved = false;
      for (let prompt = 1; prompt <= 4; ++prompt) {
        const wanted = await until(`prompt ${prompt}`, (h) => {
          const w = window.orvaneState.state.windows.find((x) => x.h === h);
          const button = w && w.children.find((c) => c.id === 297);
          const chart = w && w.children.find((c) => c.id === 316);
          return button && button.enabled && button.text === '... to continue' &&
            (chart.svg || '').length > 0 && chart.svg;
        }, ext, 90000);
        check(wanted.length > 0, `prompt ${prompt} shows its picture and text`);
        if (prompt === 1) console.log('screenshot: ' + await screenshot(page, 'diagrun-prompt.png'));
        const tree = JSON.stringify(await child(ext, 307));
        check(tree.length > items, `the tree has grown by prompt ${prompt}`);
        items = tree.length;
        await ctl(ext, 297).click();
        const readings = await until(`the readings' chart after prompt ${prompt}`, ([h, before]) => {
          const w = window.orvaneState.state.windows.find((x) => x.h === h);
          const chart = w && w.children.find((c) => c.id === 316);
          const svg = chart && chart.svg;
          return svg && svg !== before && /(RH|Ta) \(/.test(svg) && svg;
        }, [ext, wanted]);
        const found = overlaps(readings);
        check(found.length === 0, `the chart after prompt ${prompt} has no text on another` +
          (found.length ? `: ${found.join(', ')}` : ''));
        if (prompt === 4) {
          moved = (await chartOtherThan(readings, 'the chart to move')) !== readings;
        }
      }
      check(moved, 'the chart moves with the readings');
      console.log('screenshot: ' + await screenshot(page, 'diagrun-cuvette.png'));
    });

    const file = path.join(folder, 'ext1.dia');
    await step('the run completes and its file is whole', async () => {
      await answerBox('Extended Diagnostics Completed', 'OK', 150000);
      await closed(ext);
      const bytes = await untilHere(`the file ${file}`, () =>
        fs.existsSync(file) && fs.readFileSync(file, 'latin1'));
      check(bytes.includes('\tfirst line\\nsecond line\r\n'), 'the comment is on one line');
      check(bytes.endsWith(';Extended Diagnostics Completed\r\n'), 'the file has its end line');
      const minutes = (bytes.match(/\nD[1-5]\t100\t/g) || []).length;
      check(minutes === 21, `21 blocks of readings (${minutes})`);
      const hqv = bytes.split('\r\n').filter((l) => l.startsWith('D2\t0\t'))
        .map((l) => l.split('\t')[8]);
      check(hqv.includes('0') && hqv.includes('2'), 'the cuvette head was opened and its key pressed');
    });

    const cancelled = path.join(folder, 'ext2.dia');
    await step('a second run is cancelled at its first prompt, with a word', async () => {
      await ctl(dlg, 201, 208, 297).click();
      ext = await windowNamed('PELNO-2 Extended Diagnostics');
      await ctl(ext, 297).click();
      const info = await windowNamed('Diagnostics \'Information\'');
      await ctl(info, 304).click();
      const chooser = page.locator('.chooser', {hasText: 'Save Diagnostics File...'});
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('ext2');
      await chooser.locator('button', {hasText: 'Save'}).click();
      await until('the first prompt', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const button = w && w.children.find((c) => c.id === 297);
        return button && button.enabled && button.text === '... to continue';
      }, ext, 90000);
      await ctl(ext, 298).click();
      const box = page.locator('.box .text', {hasText: 'The Extended Diagnostics were cancelled.'});
      await box.waitFor();
      const said = await box.textContent();
      check(said.includes('ext2.dia') && said.includes('review shows where the run ended'),
        'the box says where the readings are kept');
      console.log('screenshot: ' + await screenshot(page, 'diagrun-cancelled.png'));
      await answerBox('The Extended Diagnostics were cancelled.', 'OK');
      await closed(ext);
      const report = await until('the report page to say cancelled', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const find = (c, id) => c && (c.children || []).find((x) => x.id === id);
        const edit = find(find(find(w, 201), 208), 272);
        return edit && edit.text.startsWith('Extended Diagnostics Cancelled') && edit.text;
      }, dlg);
      check(report.includes('ext2.dia'), 'the report page names the file kept');
      const bytes = fs.readFileSync(cancelled, 'latin1');
      check(bytes.endsWith(';D1\tAnalyser\tZero Mode [REF EXT Zero]\r\n'),
        'the file ends on the prompt\'s section line, with no end line');
      await ctl(dlg, 1).click();
      await closed(dlg);
    });

    await step('the review shows the comment\'s two lines', async () => {
      await page.locator('.menubar .title', {hasText: 'Connections'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
      await answerBox('Close connection to PELNO', 'Yes');
      await page.locator('.menubar .title', {hasText: 'File'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'View Diagnostics Report...'}).click();
      const chooser = page.locator('.chooser', {hasText: 'Select extended diagnostic report file...'});
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('ext1.dia');
      await chooser.locator('button', {hasText: 'Open'}).click();
      const review = await windowNamed('PELNO-2 Extended Diagnostics');
      const shown = await until('the summary', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const chart = w && w.children.find((c) => c.id === 316);
        return chart && (chart.svg || '').includes('Comments:-') && chart.svg;
      }, review);
      const lines = texts(shown);
      check(lines.includes('first line') && lines.includes('second line'),
        'the comment shows as two lines');
      console.log('screenshot: ' + await screenshot(page, 'diagrun-review.png'));
      await ctl(review, 307).locator('li > span:not(.tog)', {hasText: /^PELNO$/}).click();
      const volts = await until('the voltages\' chart', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const chart = w && w.children.find((c) => c.id === 316);
        return chart && (chart.svg || '').includes('>PELNO Voltages<') && chart.svg;
      }, review);
      // The analyser's constant 12.5, 12.4, 12.6 and 12.5 V: each axis's ends
      // tell its volt apart.
      const ends = texts(volts).filter((t) => /^\d+\.5$/.test(t));
      check(['13.5', '12.5', '11.5'].every((t) => ends.includes(t)),
        `the voltages' axes read their ends (${ends.join(' ')})`);
      const found = overlaps(volts);
      check(found.length === 0, 'the voltages\' chart has no text on another' +
        (found.length ? `: ${found.join(', ')}` : ''));
      console.log('screenshot: ' + await screenshot(page, 'diagrun-voltages.png'));
      await ctl(review, 297).click();
      await closed(review);
    });

    await step('the cancelled run\'s review shows it ended early', async () => {
      await page.locator('.menubar .title', {hasText: 'File'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'View Diagnostics Report...'}).click();
      const chooser = page.locator('.chooser', {hasText: 'Select extended diagnostic report file...'});
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('ext2.dia');
      await chooser.locator('button', {hasText: 'Open'}).click();
      const review = await windowNamed('PELNO-2 Extended Diagnostics');
      await until('the summary to say the run ended early', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const chart = w && w.children.find((c) => c.id === 316);
        return chart && (chart.svg || '').includes(
          '>\'Analyser - Zero Mode [REF EXT Zero]\':<');
      }, review);
      check(JSON.stringify(await child(review, 307)).includes('Extended Diagnostics Ended Early'),
        'the tree ends with the run\'s early end');
      await ctl(review, 307).locator('li > span:not(.tog)',
        {hasText: /^Zero Mode \[REF EXT Zero\]$/}).click();
      const empty = await until('the empty test in words', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const chart = w && w.children.find((c) => c.id === 316);
        return chart && (chart.svg || '').includes('the run ended before they were taken.') && chart.svg;
      }, review);
      check(!texts(empty).some((t) => /^\d+$/.test(t)), 'no axes are drawn for it');
      console.log('screenshot: ' + await screenshot(page, 'diagrun-ended-early.png'));
      await ctl(review, 298).click();
      const exp = await windowNamed('Extended Diagnostics Export');
      const rows = ctl(exp, 319).locator('tr:not(.head)');
      await rows.first().waitFor();
      check(await rows.count() === 1 && (await rows.first().textContent()).includes('Analyser A/D Reads'),
        'the export offers the one screen the file holds');
      check(await rows.first().locator('input[type=checkbox]').isChecked(), 'and ticks it');
      await ctl(exp, 1).click();
      await closed(exp);
      const d1 = path.join(folder, 'ext2_D1.tab');
      await untilHere('ext2_D1.tab to be written', () => fs.existsSync(d1));
      check(fs.statSync(d1).size > 0, 'its file holds the stored zeros and the readings');
      check([2, 3, 4, 5].every((n) => !fs.existsSync(path.join(folder, `ext2_D${n}.tab`))),
        'no file is written for the screens it does not hold');
      await ctl(review, 297).click();
      await closed(review);
    });
  });
