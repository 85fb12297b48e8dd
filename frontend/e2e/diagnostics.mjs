// Diagnostics on the simulated analyser, as a person runs them: Utilities >
// Diagnostics opens the dialog; its six tabs do not fit the tab control,
// which shows scroll arrows: ArrowRight walks to the Report tab with the tab
// chosen always in view, and the mouse reaches the tabs through the arrows;
// the analyser's A/D reads change on page 1;
// the valves go to differential balance and back to zero (the analyser
// hears "2" and "3", the summary follows); the quick report runs to its end
// and is saved. The analyser's diagnostics lines come every 150 ms here
// (1.6 s on the analyser), so that the report takes seconds rather than
// minutes, and still slowly enough for a debug build to keep up with them.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {clickTab, connected, newUserLogsIn, runScenario, texts, untilHere} from './session.mjs';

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
    // The tab chosen, as the page draws it: its text and whether it lies
    // wholly inside the tab control, left of the scroll arrows.
    const chosenTab = (dlg) => ctl(dlg, 201).evaluate((node) => {
      const box = node.getBoundingClientRect();
      const arrows = node.querySelector(':scope > .tabarrows');
      const right = arrows ? arrows.getBoundingClientRect().left : box.right;
      const sel = node.querySelector(':scope > .tabs > button.sel');
      if (!sel) return null;
      const r = sel.getBoundingClientRect();
      return {text: sel.textContent, inside: r.left >= box.left - 0.5 && r.right <= right + 0.5 &&
        r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5};
    });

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

    await step('the arrow keys bring the tab they choose into view', async () => {
      const arrows = ctl(dlg, 201).locator(':scope > .tabarrows');
      await arrows.waitFor();
      check(await ctl(dlg, 201).locator(':scope > .tabs > button', {hasText: /^Report$/}).count() === 0,
        'the Report tab lies beyond the control\'s edge: scroll arrows, and the tab not drawn');
      // A click on a tab gives the tab control the focus. (Page 3, Flows,
      // takes the focus to its edit when it shows: the walk starts after it.)
      await clickTab(tools, ctl(dlg, 201), 'Auto Cuvette');
      for (const wanted of ['Batteries & Voltages', 'Report']) {
        await page.keyboard.press('ArrowRight');
        await until(`the tab "${wanted}" chosen`, ({h, wanted}) => {
          const w = window.orvaneState.state.windows.find((x) => x.h === h);
          const t = w.children.find((c) => c.id === 201);
          return t.tabs[t.sel].replace(/&(.)/g, '$1') === wanted;
        }, {h: dlg, wanted});
        const shown = await untilHere(`the page to draw "${wanted}" chosen`, () => chosenTab(dlg)
          .then((t) => t && t.text === wanted && t));
        check(shown.inside, `ArrowRight: "${wanted}" is chosen and drawn inside the tab control`);
      }
      // Back to the first tab with the mouse: the left arrow brings it into view.
      await clickTab(tools, ctl(dlg, 201), 'Analyser A/D Reads');
      const first = await chosenTab(dlg);
      check(first && first.text === 'Analyser A/D Reads' && first.inside,
        'the left arrow brought the first tab back, chosen by the mouse');
    });

    await step('the A/D reads of page 1 change from line to line', async () => {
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
    await step('the mouse reaches the Report tab through the arrows', async () => {
      await clickTab(tools, ctl(dlg, 201), 'Report');
      const shown = await chosenTab(dlg);
      check(shown && shown.text === 'Report' && shown.inside,
        'the Report tab, brought into view by the arrow, is chosen and lies inside its control');
      await until('the Report page', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const tabs = w.children.find((c) => c.id === 201);
        return tabs.children.some((c) => c.id === 208 && c.visible);
      }, dlg);
    });

    await step('the quick report runs to its end', async () => {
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
