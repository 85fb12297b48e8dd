// The response editor, as a scientist plans a CO2 response curve: from the
// recording options of a new user, the editor opens on a new response; the
// whole CO2 row is selected by its label and filled from 1500 in steps of
// 100 (limited at 2000), the page keeping the field the person went to while
// the program has not yet heard of it; the response is saved into a new
// file, which holds exactly one response with those values. A screenshot of
// the editor goes into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, runScenario, untilHere} from './session.mjs';

const userName = 'Ben Okafor';
const userFolderName = 'BenOkafor';

// The texts of a row of the editor's table as the page has them.
function rowOf(page, editor, row) {
  return page.evaluate(([h, row]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const grid = w && w.children.find((c) => c.id === 225);
    return grid ? grid.cells[row] : [];
  }, [editor, row]);
}

const co2Wanted = Array.from({length: 30}, (_, k) => Math.min(1500 + 100 * k, 2000));

await runScenario('response', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl} = tools;
  const rspFile = path.join(home, 'Users', userFolderName, 'Settings', 'co2curve.rsp');
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, userName, userFolderName));
  await step('the program is online with the simulated analyser', async () => {
    await windowNamed('Pelno QVT');
    await connected(tools, analyserLog);
  });

  let editor = 0;
  await step('the response editor opens from the recording options', async () => {
    await page.locator('.menubar .title', {hasText: 'Recording'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
    const options = await windowNamed('Select Recording Options');
    await ctl(options, 205).locator('input').click();  // "Response Cur&ve"
    editor = await windowNamed('Response Editor - UnNamed File');
    const co2 = await rowOf(page, editor, 1);
    check(co2.length === 31 && co2[0] === 'CO2' && co2.slice(1).every((t) => t === '388 '),
      'a new response: CO2 388 in all 30 levels');
  });

  let enter = 0;
  await step('a field the person moves to keeps the focus while the program catches up', async () => {
    await ctl(editor, 225).locator('th[data-r="1"][data-c="0"]').click();
    enter = await windowNamed('Enter CO2 Value');
    const handle = async (id) => Number(await ctl(enter, id).getAttribute('data-h'));
    const start = await handle(303);
    const stepField = await handle(234);
    await until('the focus on the step', (h) => window.orvaneState.state.focus === h, stepField);
    // The person goes to the start value, then at once back to the step:
    // the program hears of the second only after the page has the state
    // that shows the first.
    const held = [];
    let holding = true;
    await page.route('**/api/action', (route) => (holding ? held.push(route) : route.continue()));
    await ctl(enter, 303).locator('input').focus();
    await untilHere('the click on the start value', () => held.length === 1);
    await ctl(enter, 234).locator('input').focus();
    await held[0].continue();
    await until('the state with the focus on the start value', (h) =>
      window.orvaneState.state.focus === h, start);
    await untilHere('the click on the step', () => held.length === 2);
    const focused = () => page.evaluate(() => document.activeElement?.closest('.ctl')?.dataset.id);
    const meanwhile = await focused();
    holding = false;
    await held[1].continue();
    await until('the state with the focus on the step', (h) =>
      window.orvaneState.state.focus === h, stepField);
    const after = await focused();
    await page.unroute('**/api/action');
    check(meanwhile === '234' && after === '234',
      `the step keeps the focus (${meanwhile} while the program catches up, then ${after})`);
  });

  await step('the CO2 row, selected by its label, is filled from 1500 in steps of 100', async () => {
    await ctl(enter, 303).locator('input').fill('1500');
    await ctl(enter, 234).locator('input').fill('100');
    await ctl(enter, 314).click();  // "&OK"
    await until('the CO2 row to show the new values', ([h, wanted]) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const row = w && w.children.find((c) => c.id === 225).cells[1];
      return row && row.slice(1).every((t, k) => t === `${wanted[k]} `);
    }, [editor, co2Wanted]);
    const selected = await ctl(editor, 225).locator('td.sel').count();
    check(selected === 30, `the run of 30 levels is shown selected (${selected} cells)`);
    console.log('screenshot: ' + await screenshot(page, 'response-editor.png'));
  });

  await step('the response is saved into a new file', async () => {
    await page.locator(`.frame[data-h="${editor}"] .menubar .title`, {hasText: 'File'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: /^Save$/}).click();
    const chooser = page.locator('.chooser', {hasText: 'Save Response File as...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('co2curve');
    await chooser.locator('button', {hasText: 'Save'}).click();
    await windowNamed('Response Editor - co2curve.rsp');
    const bytes = await untilHere('the response file on disk', () =>
      fs.existsSync(rspFile) && fs.readFileSync(rspFile));
    check(bytes.length === 956, `${rspFile}: ${bytes.length} bytes, one response`);
    const co2 = Array.from({length: 30}, (_, k) => bytes.readFloatLE(24 + 212 + 24 * k));
    check(co2.every((v, k) => v === co2Wanted[k]), `CO2 of the levels on disk: ${co2.join(', ')}`);
  });

  await step('the editor and the options close', async () => {
    await ctl(editor, 332).click();  // "&OK"
    await until('the editor to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), editor);
    const options = await windowNamed('Select Recording Options');
    await ctl(options, 315).click();  // "&Cancel"
    await until('the options to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), options);
  });
});
