// An extended diagnostics run on the simulated analyser, as a person makes
// it: the Report tab's "'Extended' Report", the tests chosen with a comment
// of two lines and no extended zero, a file named; the four prompts answered
// with "... to continue" while the tree fills and the chart moves; the
// completion box; the file reviewed afterwards shows the comment's two lines.
// The analyser's diagnostics lines come every 40 ms here (1.6 s on the
// analyser) and its cuvette head is opened, closed and its key pressed.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {clickTab, connected, newUserLogsIn, runScenario, texts, untilHere} from './session.mjs';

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
        const readings = await chartOtherThan(wanted, `the readings after prompt ${prompt}`);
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
      await ctl(review, 297).click();
      await closed(review);
    });
  });
