// What a person types in Setup > Settings is kept across its Recording
// Options: Analysis Flow 80 and Averaging Limit 45 are typed, the recording
// options open and close, the fields still read 80 and 45 and the title says
// the entry is modified, and OK, after Yes to saving, sends them to the
// simulated analyser (block 1) and leaves them in the parameters file.
// On the way, a name longer than its file keeps stops at the limit of its
// edit as it is typed, as on the desktop.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, openSettings, runScenario, settled, untilHere} from './session.mjs';

const userFolderName = 'EvaStrand';
// Controls of the settings dialog.
const kRecordingOptions = 399;
const kRenameEntry = 407;
const kAnalysisFlow = 418;
const kAveragingLimit = 420;
const kOK = 326;
// What a parameter set's name keeps in the parameters file.
const kNameChars = 24;
// Block 1 in an entry of the parameters file: after the 16-byte header and
// the 8-byte index block, the averaging limit and the analysis flow.
const kEntry = 24;
const kOffAVBit = 162;
const kOffSampleFlow = 164;

await runScenario('settingsedits', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  // The text of a control of a window, as the program holds it.
  const textOf = (h, id) => page.evaluate(([h, id]) => window.orvaneState.state.windows
    .find((w) => w.h === h)?.children.find((c) => c.id === id)?.text, [h, id]);

  await step('a new user is created, logged in and connected', async () => {
    await newUserLogsIn(tools, home, 'Eva Strand', userFolderName);
    await connected(tools, analyserLog);
    await settled(tools, analyserLog);
  });

  let settings = 0;
  await step('Setup > Settings: Analysis Flow 80 and Averaging Limit 45 are typed', async () => {
    settings = await openSettings(page, tools);
    await ctl(settings, kAnalysisFlow).locator('input').fill('80');
    await ctl(settings, kAveragingLimit).locator('input').fill('45');
    await until('the title to say the entry is modified', (h) =>
      window.orvaneState.state.windows.find((w) => w.h === h)?.text.includes('[Modified]'), settings);
  });

  await step('a name typed past what the file keeps stops at the edit\'s limit', async () => {
    await ctl(settings, kRenameEntry).click();
    const rename = await windowNamed('Rename Dialog');
    const input = ctl(rename, 406).locator('input');
    await input.fill('');
    const long = 'Photosynthesis of the upper canopy leaves';
    await input.pressSequentially(long);
    const kept = long.slice(0, kNameChars);
    await until('the program to hold the name as far as it goes', ([h, kept]) =>
      window.orvaneState.state.windows.find((w) => w.h === h)?.children
        .find((c) => c.id === 406)?.text === kept, [rename, kept]);
    const shown = await input.inputValue();
    check(shown === kept, `the page shows "${shown}", what the program keeps`);
    await ctl(rename, 2).click();  // "Cancel"
    await until('the rename to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), rename);
  });

  await step('the recording options open and close: the typed values stay', async () => {
    await ctl(settings, kRecordingOptions).click();
    const options = await windowNamed('Select Recording Options');
    await ctl(options, 314).click();  // "&OK"
    await until('the recording options to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), options);
    check(await textOf(settings, kAnalysisFlow) === '80', 'Analysis Flow still reads 80');
    check(await textOf(settings, kAveragingLimit) === '45', 'Averaging Limit still reads 45');
    const title = await page.evaluate((h) =>
      window.orvaneState.state.windows.find((w) => w.h === h)?.text, settings);
    check(title.includes('[Modified]'), `the title "${title}" says the entry is not saved yet`);
    console.log('screenshot: ' + await screenshot(page, 'settingsedits-back.png'));
  });

  await step('OK, Yes to saving: the analyser gets the edited values and the file keeps them', async () => {
    const before = analyserLog().length;
    await ctl(settings, kOK).click();
    await answerBox('Save Changes to Parameters?', 'Yes');
    await until('the settings to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), settings);
    const sent = await untilHere('block 1 at the analyser', () =>
      analyserLog().slice(before).find((e) => e.in && e.in.startsWith('1,')));
    const values = sent.in.trim().split(',');
    check(values[2] === '45' && values[3] === '80',
      `block 1 "${sent.in.trim()}" has the averaging limit 45 and the analysis flow 80`);
    const prm = path.join(home, 'Users', userFolderName, 'Settings', `${userFolderName}.prm`);
    const bytes = fs.readFileSync(prm);
    const averaging = bytes.readInt16LE(kEntry + kOffAVBit);
    const flow = bytes.readInt16LE(kEntry + kOffSampleFlow);
    check(averaging === 45 && flow === 80,
      `the parameters file holds averaging ${averaging} and analysis flow ${flow}`);
  });
});
