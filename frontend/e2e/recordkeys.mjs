// A key-press recording by the keys alone (no mouse after the page opens):
// a new user, Recording > Begin by Alt+R, B into a new file; then the
// recording control has the keyboard focus, so Alt+S takes a record at
// once (and again once the button is back); Alt+O and Enter stop it. The
// control hidden after the stop takes no key: Space, Enter and Alt+T
// neither toggle it nor open the comment and treatment dialog, and the data
// file keeps its two records.
import fs from 'node:fs';
import path from 'node:path';
import {check} from './harness.mjs';
import {beginByKeys, connected, controlName, controlsOf, newUserByKeys, pressKeys, runScenario,
  untilHere} from './session.mjs';

const kKeyPress = 202;
const kRecording = 1026;
const kSingle = 1002;

await runScenario('recordkeys', {args: ['--sim-rate', '400']}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed} = tools;
  await step('a new user by the keys, and the analyser is in data mode', async () => {
    await newUserByKeys(page, tools, home, 'Jon Hale', 'JonHale');
    await connected(tools, analyserLog);
  });
  const main = await windowNamed('Pelno QVT');
  const dataFile = path.join(home, 'Users', 'JonHale', 'Tabrixs', 'keys1.dat');
  const records = () => (fs.existsSync(dataFile) ? fs.readFileSync(dataFile, 'latin1').split('\r\n')
    .filter((l) => l !== '' && !l.startsWith(';')) : []);

  await step('Recording > Begin by the keys gives the recording control the focus', async () => {
    await beginByKeys(page, tools, main, {programme: kKeyPress, label: 'Key Press', file: 'keys1'});
    const focused = await until('a button of the recording control to have the focus', (id) => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === id);
      const b = rec && rec.visible && rec.children.find((c) => c.h === window.orvaneState.state.focus);
      return b && b.text;
    }, kRecording);
    check(true, `the recording control's "${focused}" has the focus`);
  });

  await step('Alt+S takes a record, and another once the button is back', async () => {
    for (let n = 1; n <= 2; ++n) {
      // Enabled again when the next line arrived, after the record counted.
      await until('Single to be enabled after the records so far', ([id, single, taken]) => {
        const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === id);
        return (taken === 0 || (rec.svg || '').includes(`[${taken}]<`)) &&
          rec.children.some((c) => c.id === single && c.visible && c.enabled);
      }, [kRecording, kSingle, n - 1]);
      await pressKeys(page, tools, 'Alt+KeyS');
      await untilHere(`record ${n} in the data file`, () => records().length >= n);
    }
    check(records().length === 2, 'two records by Alt+S');
  });

  await step('Alt+O and Enter stop the recording', async () => {
    await pressKeys(page, tools, 'Alt+KeyO');
    await page.locator('.box', {has: page.locator('.text', {hasText: 'Stop Recording?'})}).waitFor();
    await pressKeys(page, tools, 'Enter');
    await until('the recording control to go', (id) =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === id).visible, kRecording);
  });

  await step('the hidden recording control takes no key', async () => {
    const seen = await controlsOf(page, main);
    check(seen.focused && seen.focused.shown, 'the focus is on a shown control ' +
      `(${seen.focused ? controlName(seen.focused) : 'the window'})`);
    // Its size: Enter or Space on its size button would toggle it.
    const hidden = () => page.evaluate((id) =>
      JSON.stringify(window.orvaneState.state.windows[0].children.find((c) => c.id === id).rect), kRecording);
    const before = await hidden();
    for (const key of ['Space', 'Enter', 'Alt+KeyT']) await pressKeys(page, tools, key);
    const now = await page.evaluate(() => ({windows: window.orvaneState.state.windows.length,
      boxes: window.orvaneState.state.boxes.length}));
    check(now.windows === 1 && now.boxes === 0, 'Alt+T opened no comment dialog, and nothing asked');
    check(await hidden() === before, 'the hidden control did not change its size');
    check(records().length === 2, 'the data file keeps its two records');
  });
});
