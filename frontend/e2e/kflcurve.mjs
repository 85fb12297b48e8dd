// An automatic response curve of two levels (CO2 and light) with the
// fluorescence module (no adaptation) on the simulated analyser and module.
// The user's set records the curve; the login tunes the module. After Start
// each level settles and takes its two records, each with the module's
// measurement after it, and the curve moves on by itself: after the second
// level it says "Response Curve Completed." and asks whether to restart. The
// data file holds each level's line, then its records, each followed by the
// module's lines.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {beginWithTheModule, dataLinesOf, giveTheModule, kRecording, lineKinds, moduleScenario, recordsProgramme,
  responseFile} from './fluorsetup.mjs';

const userFolder = 'LiWei';
const kResponseCurve = 205;

const run = await moduleScenario('kflcurve', 'kflcurve', {limitMs: 300000});
const {home} = run;
const dataFile = path.join(home, 'Users', userFolder, 'Tabrixs', 'autocurve.dat');

let failed = null;
try {
  await run.newUser('Li Wei', userFolder);
  giveTheModule(home, userFolder, 4545, {led: true});
  // Two levels, two records each 2 s apart; a level settles 10 s (the first
  // the zero settle time after the analyser's zero).
  const rsp = path.join(home, 'Users', userFolder, 'Settings', 'autocurve.rsp');
  fs.writeFileSync(rsp, responseFile(5252, {name: 'Two levels', description: 'Automatic, with the module',
    automatic: true, perLevel: 2, interval: 2, settle: 10, levels: [[400, 200], [600, 400]]}));
  recordsProgramme(home, userFolder, {type: 3, file: rsp, id: 5252});

  const {tools, pressStart} = await beginWithTheModule(run,
    {programme: kResponseCurve, label: 'Response Curve', file: 'autocurve'});
  const {answerBox} = tools;
  await pressStart();
  const started = Date.now();
  await tools.untilControlDraws('"Response Level 1"', kRecording, 'Response Level 1', 90000);
  console.log('screenshot: ' + await screenshot(run.page, 'kflcurve-level1.png'));

  // The curve runs to its end by itself.
  await answerBox('Response Curve Completed.', 'No', 150000);
  console.log(`  from Start to the end: ${Math.round((Date.now() - started) / 1000)} s`);
  await tools.until('the recording control to go', (id) =>
    !window.orvaneState.state.windows[0].children.find((c) => c.id === id).visible, kRecording);
  const seen = await run.page.evaluate((id) => [...window.seenTexts[id]], kRecording);
  check(seen.includes('Response Level 2'), 'the curve moved on to its second level');
  const kinds = lineKinds(dataLinesOf(dataFile));
  check(JSON.stringify(kinds) === JSON.stringify([';ResponseLevel=0', 'record', 'module', 'record', 'module',
    ';ResponseLevel=1', 'record', 'module', 'record', 'module']), `the data file: ${kinds.join(', ')}`);
  console.log(`  data file: ${dataFile}`);
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
