// A timed recording with the fluorescence module's dark adaptation on the
// simulated analyser and module. The user's set has a cuvette with an LED
// light unit, records timed with a short settle time, and has the module
// with a KFL definition that adapts the leaf for 10 s in the dark before the
// recording; the login tunes the module. While the leaf adapts, the live
// values' PAR field says "DA" and no record is taken; then the analyser's
// records follow, each with the module's lines after it (Fv/Fm after the
// first, Fs after the others), and the data file holds the ";KFLAdapt="
// line before them.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {giveTheModule, moduleScenario, timedWithSettle} from './fluorsetup.mjs';
import {analyserLog, beginIntoNewFile, seeControlTexts, settled, untilHere} from './session.mjs';

const kLiveData = 1022;
const kLivePanelSize = 1000;
const kGlimmet = 1031;
const kRecording = 1026;
const kTimed = 203;
const kStop = 1003;
const kDarkSeconds = 10;

const run = await moduleScenario('kfladapt', 'kfladapt');
const {home} = run;
const dataFile = path.join(home, 'Users', 'KimPark', 'Tabrixs', 'darkleaf.dat');
const dataLines = () => (fs.existsSync(dataFile) ?
  fs.readFileSync(dataFile, 'latin1').split('\r\n').filter((l) => l !== '') : []);
const records = () => dataLines().filter((l) => /^\d/.test(l));

let failed = null;
try {
  await run.newUser('Kim Park', 'KimPark');
  // The module must be tuned before a recording: with the cuvette's LED
  // light unit the login tunes it.
  giveTheModule(home, 'KimPark', 4242, {led: true, darkSeconds: kDarkSeconds});
  // The zero at the adaptation's start and the light back after it each
  // settle the leaf.
  timedWithSettle(home, 'KimPark', 8);

  const {until, windowNamed, ctl, answerBox} = await run.start();
  const page = run.page;
  // Every text the live values and the module's control showed, also
  // between two looks.
  await seeControlTexts(page, [kLiveData, kGlimmet]);
  const seen = (id, re) => page.evaluate(([i, source]) =>
    [...window.seenTexts[i]].filter((t) => new RegExp(source).test(t)), [id, re.source]);

  const main = await windowNamed('Pelno QVT');
  await ctl(main, kLiveData, kLivePanelSize).click();
  await until('the live panel to open', ([id, size]) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    return find(window.orvaneState.state.windows[0]).children.some((c) => c.id === size && c.text === '-');
  }, [kLiveData, kLivePanelSize]);
  await until('the module to be tuned', (id) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    const svg = find(window.orvaneState.state.windows[0])?.svg || '';
    return window.seenTexts[id].has('Tune[3:3]') && !svg.includes('>Tune[');
  }, kGlimmet, 90000);
  check(!(await seen(kGlimmet, /Failed/)).length, 'the module\'s tuning did not fail');
  // The recording begins once the program has taken the tunings' lines and
  // is in data mode with nothing asked.
  await settled(run.tools, () => analyserLog(path.join(run.scratch, 'analyser.log')));

  // The set's timed recording.
  await beginIntoNewFile(page, run.tools, {programme: kTimed, label: 'Timed', file: 'darkleaf'});

  // The adaptation: "DA" in the PAR field, no record yet.
  await until('"DA" in the PAR field', (id) =>
    [...window.seenTexts[id]].some((t) => t.includes('[DA]')), kLiveData);
  console.log('screenshot: ' + await screenshot(page, 'kfladapt-adapting.png'));
  const head = await untilHere('the ";KFLAdapt=" line in the data file', () =>
    dataLines().find((l) => l.startsWith(';KFLAdapt=')));
  check(head.startsWith(`;KFLAdapt=1\t${kDarkSeconds}\t5\t`), `the adaptation line: ${JSON.stringify(head)}`);
  check(records().length === 0, 'no record during the adaptation');

  // The adaptation ends with the Fv/Fm record; after the recovery the
  // records follow at their interval.
  await untilHere('three records', () => records().length >= 3);
  await until('the PAR field without "DA"', (id) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    return !(find(window.orvaneState.state.windows[0])?.svg || '').includes('[DA]');
  }, kLiveData);
  console.log('screenshot: ' + await screenshot(page, 'kfladapt-recording.png'));

  await ctl(main, kRecording, kStop).click();
  await answerBox('Stop Recording?', 'Yes');
  await until('the recording control to go', (id) =>
    !window.orvaneState.state.windows[0].children.find((c) => c.id === id).visible, kRecording);

  // Each analyser record is followed by the module's lines: the first, at
  // the adaptation's end, by its Fv/Fm result (type 2), the others by Fs
  // (type 1).
  const lines = dataLines();
  const at = records().map((r) => lines.indexOf(r));
  check(at.length >= 3, `${at.length} records`);
  for (let k = 0; k < 2; ++k) {
    const after = lines.slice(at[k] + 1, at[k + 1]);
    const type = k === 0 ? 2 : 1;
    check(after[0]?.startsWith(`;KFLCalcResults=${type}\t`) &&
      after.some((l) => l.startsWith(`;KFLCalcParam=${type}\t`)),
    `the module's lines after record ${k + 1}: ${JSON.stringify(after.slice(0, 2))}`);
  }
  check(lines.indexOf(head) < at[0], 'the adaptation line before the records');
  console.log(`  data file: ${dataFile} (${lines.length} lines)`);
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
