// The analyser's internal recording, as a scientist leaves it recording on
// its own: Utilities > PELNO Recording opens the dialog on the connected
// simulated analyser; an interval of 6 (a minute) is applied at once, and the
// analyser must receive block 1 with 6 as its fifth value; Transfer Data then
// downloads the analyser's stored records into a dump file; a new login
// sends the parameter blocks again, and block 1 keeps the analyser recording
// a minute apart. A screenshot of the dialog goes into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {connected, loginAgain, newUserLogsIn, runScenario, settled, untilHere} from './session.mjs';

const userFolderName = 'DaraNolan';

// Every file below a folder.
function filesBelow(folder) {
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder, {withFileTypes: true}).flatMap((e) => {
    const p = path.join(folder, e.name);
    return e.isDirectory() ? filesBelow(p) : [p];
  });
}

await runScenario('internal', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Dara Nolan', userFolderName));
  await step('the program is online with the simulated analyser', async () => {
    await connected(tools, analyserLog);
    // The utility opens only in data mode: not while the program still
    // takes the login's parameter transfer.
    await settled(tools, analyserLog);
  });

  let dialog = 0;
  await step('Utilities > PELNO Recording opens the internal recording dialog', async () => {
    await page.locator('.menubar .title', {hasText: 'Utilities'}).click();
    // The page draws everything anew between the press and the release, as
    // a state of the program can: the item is still chosen on the release.
    await page.locator('.menu .item:not(.grayed)', {hasText: 'PELNO Recording'}).hover();
    await page.mouse.down();
    await page.evaluate(() => { cache.clear(); render(); });
    check(await page.locator('.menu .item:not(.grayed)', {hasText: 'PELNO Recording'}).isVisible(),
      'the menu is drawn anew, open, under the pressed button');
    await page.mouse.up();
    dialog = await windowNamed('PELNO Internal Recording');
    await until('the memory of the connected analyser', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const status = w && w.children.find((c) => c.id === 336);
      return status && status.text === 'Memory Status = OK';
    }, dialog);
  });

  await step('an interval of 6 is applied: block 1 goes to the analyser', async () => {
    const before = analyserLog().length;
    const box = ctl(dialog, 219).locator('input');
    if (!(await box.isChecked())) await box.click();
    // A number-only edit: the letter typed does not go in, on the page as
    // in the program.
    const interval = ctl(dialog, 220).locator('input');
    await interval.fill('');
    await interval.pressSequentially('a6');
    check(await interval.inputValue() === '6', 'the interval edit takes the digit alone');
    // "&Apply Internal Recording", drawn anew between the press and the
    // release, as a state of the program can: it is still clicked.
    await ctl(dialog, 216).hover();
    await page.mouse.down();
    await page.evaluate(() => { cache.clear(); render(); });
    await page.mouse.up();
    const sent = await untilHere('block 1 at the analyser', () =>
      analyserLog().slice(before).find((e) => e.in && e.in.startsWith('1,')));
    const values = sent.in.trim().split(',');
    check(values.length === 6 && values[5] === '6',
      `block 1 "${sent.in.trim()}" has 6 as its fifth value`);
    await until('the caption of a minute', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const group = w && w.children.find((c) => c.id === 334);
      return group && group.text === 'Pelno Internal Recording = 60 s intervals';
    }, dialog);
    console.log('screenshot: ' + await screenshot(page, 'internal-recording.png'));
  });

  await step('Transfer Data downloads the stored records into a dump file', async () => {
    const before = analyserLog().length;
    await ctl(dialog, 338).click();  // "&Transfer Data"
    await until('the dialog to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), dialog);
    const chooser = page.locator('.chooser', {hasText: 'Save Pelno Internal Records as...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('inside');
    await chooser.locator('button', {hasText: 'Save'}).click();
    await answerBox('Data Dump complete.', 'No');
    const requests = analyserLog().slice(before).filter((e) => e.in === 'P').length;
    check(requests >= 3, `the analyser was asked for its records (${requests} requests)`);
    const dump = filesBelow(path.join(home, 'Users', userFolderName))
      .find((f) => path.basename(f) === 'inside.dmp');
    check(dump && fs.statSync(dump).size > 0, `the dump file ${dump} holds the records`);
  });

  await step('a new login does not stop the analyser\'s own recording', async () => {
    const before = analyserLog().length;
    await loginAgain(page, tools);
    const sent = await untilHere('block 1 of the transfer after the login', () =>
      analyserLog().slice(before).find((e) => e.in && e.in.startsWith('1,')));
    const values = sent.in.trim().split(',');
    check(values.length === 6 && values[5] === '6',
      `block 1 "${sent.in.trim()}" keeps 6 as its fifth value`);
  });
});
