// Diagnostics on the simulated analyser, as a person runs them: Utilities >
// Diagnostics opens the dialog; the analyser's A/D reads change on page 1;
// the valves go to differential balance and back to zero (the analyser
// hears "2" and "3", the summary follows); the quick report runs to its end
// and is saved. The analyser's diagnostics lines come every 150 ms here
// (1.6 s on the analyser), so that the report takes seconds rather than
// minutes, and still slowly enough for a debug build to keep up with them.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, runScenario, texts, untilHere} from './session.mjs';

const userFolderName = 'DanaLee';

await runScenario('diagnostics', {args: ['--sim-d-rate', '150']},
  async ({page, tools, home, step, analyserLog}) => {
    const {until, windowNamed, ctl} = tools;
    // What the program sent the analyser after the log's first `from` entries.
    const heard = (from) => analyserLog().slice(from).filter((e) => e.in).map((e) => e.in);
    // A window of the diagnostics dialog found by a path of ids.
    const find = (dlg, ids) => page.evaluate(({dlg, ids}) => {
      let w = window.orvaneState.state.windows.find((x) => x.h === dlg);
      for (const id of ids) w = w && (w.children || []).find((c) => c.id === id);
      return w && {text: w.text, svg: w.svg, visible: w.visible};
    }, {dlg, ids});
    // Waits until a window of the dialog shows the text wanted.
    const textBecomes = (wanted, dlg, ...ids) =>
      until(`the text "${wanted}"`, ({wanted, dlg, ids}) => {
        let w = window.orvaneState.state.windows.find((x) => x.h === dlg);
        for (const id of ids) w = w && (w.children || []).find((c) => c.id === id);
        return w && w.text === wanted;
      }, {wanted, dlg, ids});
    // A control of the diagnostics dialog's page `page` (its template id).
    const onPage = (dlg, pageId, id) => ctl(dlg, 201, pageId, id);
    const tab = (dlg, index) => ctl(dlg, 201).locator('.tabs button').nth(index);

    await step('a new user logs in and the analyser is in data mode', async () => {
      await newUserLogsIn(tools, home, 'Dana Lee', userFolderName);
      await connected(tools, analyserLog);
    });

    let dlg = 0;
    await step('Utilities > Diagnostics opens the diagnostics', async () => {
      await page.locator('.menubar .title', {hasText: 'Utilities'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: /^Diagnostics$/}).click();
      dlg = await windowNamed('Diagnostics');
      await textBecomes('Connected', dlg, 201, 203, 216);
      check(true, 'page 2 shows the analyser\'s temperatures');
    });

    await step('the A/D reads of page 1 change from line to line', async () => {
      await tab(dlg, 0).click();
      const seen = new Set();
      await untilHere('three different reference CO2 reads', async () => {
        const value = await find(dlg, [201, 202, 206]);
        const shown = texts(value && value.svg).join('');
        if (shown) seen.add(shown);
        return seen.size >= 3;
      });
      console.log(`  reference CO2 reads: ${[...seen].join(', ')}`);
    });

    await step('the valves go to Diff/Bal and back to Zero', async () => {
      for (const [radio, digit, shown] of [[211, '2', 'Diff/Bal'], [212, '3', 'Zero']]) {
        const from = analyserLog().length;
        await onPage(dlg, 202, radio).locator('input').click();
        await until('Apply to be ready', (h) => {
          const w = window.orvaneState.state.windows.find((x) => x.h === h);
          const page = w.children.find((c) => c.id === 201).children.find((c) => c.id === 202);
          return page.children.some((c) => c.id === 213 && c.enabled && !c.pushed);
        }, dlg);
        await onPage(dlg, 202, 213).click();
        await untilHere(`the analyser to hear "${digit}"`, () => heard(from).includes(digit));
        await until(`the summary to say "${shown}"`, ({h, shown}) => {
          const w = window.orvaneState.state.windows.find((x) => x.h === h);
          return w.children.find((c) => c.id === 292).text.includes('Valves\t= ' + shown);
        }, {h: dlg, shown});
        check(true, `the analyser heard "${digit}", the summary says "${shown}"`);
      }
      console.log('screenshot: ' + await screenshot(page, 'diagnostics-page1.png'));
    });

    let report = '';
    await step('the quick report runs to its end', async () => {
      await tab(dlg, 5).click();
      await onPage(dlg, 208, 296).click();
      report = await until('the report', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const page = w.children.find((c) => c.id === 201).children.find((c) => c.id === 208);
        const text = page.children.find((c) => c.id === 272).text;
        return text.startsWith('Diagnostics Report Generated') && text;
      }, dlg, 90000);
      for (const section of ['Pelno Hardware', 'Stored Zeros', 'Zero Mode Values',
        'Diff Bal Mode Values', 'Measure Mode Values', 'Temperatures', 'Flows', 'Auto Cuvette',
        'Voltages']) {
        check(report.includes('\r\n' + section + '\r\n'), `the report has its ${section} section`);
      }
      await textBecomes('Completed Task 5 of 5', dlg, 201, 208, 269);
      check(true, 'all five tasks done');
    });

    await step('Save writes the report', async () => {
      await onPage(dlg, 208, 276).click();
      const chooser = page.locator('.chooser', {hasText: 'Save Diagnostics File...'});
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('quick1');
      await chooser.locator('button', {hasText: 'Save'}).click();
      const file = path.join(home, 'Users', userFolderName, 'quick1.txt');
      const bytes = await untilHere(`the report in ${file}`, () =>
        fs.existsSync(file) && fs.readFileSync(file, 'latin1'));
      check(bytes === ';[FILEHEAD]=1\t7\t1\t0\r\n' + report, 'the file is the head line and the report');
      // The status line holds the path's start and its file name, its
      // middle shortened to fit.
      const said = await until('the status to say where', ({dlg, ids}) => {
        let w = window.orvaneState.state.windows.find((x) => x.h === dlg);
        for (const id of ids) w = w && (w.children || []).find((c) => c.id === id);
        return w && w.text.startsWith('Saved as ') ? w.text : '';
      }, {dlg, ids: [201, 208, 269]});
      const [start, end] = said.slice('Saved as '.length).split('...');
      check(end === undefined ? said === 'Saved as ' + file : file.startsWith(start) && file.endsWith(end) &&
        end.endsWith('/quick1.txt'), `the page says where (${said})`);
    });

    await step('Exit Diagnostics returns the analyser to data mode', async () => {
      const from = analyserLog().length;
      await ctl(dlg, 1).click();
      await until('the dialog to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), dlg);
      await untilHere('the analyser to hear "Q"', () => heard(from).includes('Q'));
      await untilHere('measurement lines again', () =>
        analyserLog().slice(from).some((e) => e.out && e.out.startsWith(' M')));
    });
  });
