// What a person types in Setup > Settings and then cancels reaches neither
// the parameters file nor the analyser: Analysis Flow 70 is typed, the
// recording options open and are cancelled, the title still says the entry
// is modified and the field reads 70; Cancel in Settings asks nothing and
// leaves the parameters file byte for byte as it was, and the next
// File > Login sends the simulated analyser block 1 as the first login did.
import fs from 'node:fs';
import path from 'node:path';
import {check} from './harness.mjs';
import {connected, loginAgain, newUserLogsIn, openSettings, runScenario, settled, untilHere}
  from './session.mjs';

const userFolderName = 'IdaBrandt';
// Controls of the settings dialog.
const kRecordingOptions = 399;
const kAnalysisFlow = 418;
const kCancel = 327;
// "&Cancel" of the recording options.
const kOptionsCancel = 315;

await runScenario('settingscancel', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl} = tools;
  const windowText = (h) => page.evaluate((h) =>
    window.orvaneState.state.windows.find((w) => w.h === h)?.text, h);
  const textOf = (h, id) => page.evaluate(([h, id]) => window.orvaneState.state.windows
    .find((w) => w.h === h)?.children.find((c) => c.id === id)?.text, [h, id]);
  const block1 = (entries) => entries.find((e) => e.in && e.in.startsWith('1,'));
  const prm = path.join(home, 'Users', userFolderName, 'Settings', `${userFolderName}.prm`);

  let first = '';
  await step('a new user is created, logged in and connected', async () => {
    await newUserLogsIn(tools, home, 'Ida Brandt', userFolderName);
    await connected(tools, analyserLog);
    await settled(tools, analyserLog);
    first = block1(analyserLog())?.in.trim();
    check(!!first, `the login sent block 1 "${first}"`);
    check(first.split(',')[3] !== '70', 'its analysis flow is not the one to be typed');
  });

  const before = fs.readFileSync(prm);
  const visit = analyserLog().length;
  let settings = 0;
  await step('Setup > Settings: Analysis Flow 70 is typed', async () => {
    settings = await openSettings(page, tools);
    await ctl(settings, kAnalysisFlow).locator('input').fill('70');
    await until('the title to say the entry is modified', (h) =>
      window.orvaneState.state.windows.find((w) => w.h === h)?.text.includes('[Modified]'), settings);
  });

  await step('the recording options open and are cancelled: the edit stays, unsaved', async () => {
    await ctl(settings, kRecordingOptions).click();
    const options = await windowNamed('Select Recording Options');
    await ctl(options, kOptionsCancel).click();
    await until('the recording options to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), options);
    check(await textOf(settings, kAnalysisFlow) === '70', 'Analysis Flow still reads 70');
    const title = await windowText(settings);
    check(title.includes('[Modified]'), `the title "${title}" still says the entry is modified`);
    check(fs.readFileSync(prm).equals(before), 'the parameters file is as it was');
  });

  await step('Cancel asks nothing and leaves the parameters file as it was', async () => {
    await ctl(settings, kCancel).click();
    await until('the settings to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), settings);
    check(await page.locator('.box').count() === 0, 'no question was asked');
    check(fs.readFileSync(prm).equals(before), 'the parameters file is byte for byte as it was');
    check(!block1(analyserLog().slice(visit)), 'no block 1 went to the analyser');
  });

  await step('the next login sends the analyser block 1 as the first did', async () => {
    const from = analyserLog().length;
    await loginAgain(page, tools);
    const sent = await untilHere('block 1 of the transfer after the login', () =>
      block1(analyserLog().slice(from)));
    check(sent.in.trim() === first, `block 1 "${sent.in.trim()}" is the first login's "${first}"`);
    const seventy = analyserLog().slice(visit)
      .filter((e) => e.in && e.in.startsWith('1,') && e.in.split(',')[3] === '70');
    check(seventy.length === 0, 'the analyser never got the cancelled analysis flow');
    check(fs.readFileSync(prm).equals(before), 'the parameters file is still as it was');
  });
});
