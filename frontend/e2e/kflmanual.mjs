// A manual response curve of two levels with the fluorescence module (no
// adaptation) on the simulated analyser and module. The user's set records
// the curve; the login tunes the module. After Start and the level's settle
// the level takes its one record, the module's lines after it; then it says
// "Level 1 Records completed." and waits, its level buttons there, taking no
// record that nobody asked for. ">" reaches level 2, which goes the same way,
// and Stop ends the curve: the data file holds each level's line, its record
// and the module's lines.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {giveTheModule, moduleScenario} from './fluorsetup.mjs';
import {analyserLog, beginIntoNewFile, seeControlTexts, settled, untilHere} from './session.mjs';

const userFolder = 'AnaRuiz';
const kGlimmet = 1031;
const kRecording = 1026;
const kStart = 1011;
const kStop = 1003;
const kPrevLevel = 1005;
const kLevelSelector = 1007;
const kNextLevel = 1008;
const kResponseCurve = 205;

// A response file with one manual response of two enabled levels, one
// record each after the zero settle time (45 s, the least a response takes).
function manualCurveFile(id) {
  const r = Buffer.alloc(932);
  r.writeInt32LE(0, 0);  // index
  r.writeInt32LE(id, 4);
  r.writeInt32LE(1, 8);  // records per level
  r.writeFloatLE(10, 12);  // record interval
  r.writeFloatLE(45, 16);  // zero settle time
  r.writeInt32LE(0, 20);  // manual
  r.writeInt32LE(1, 24);  // CO2 control type
  r.writeInt32LE(1, 28);  // H2O control type
  r.writeInt32LE(1, 32);  // the light unit
  r.writeInt32LE(0, 36);  // the sensor's PAR
  r.writeInt32LE(25, 40);  // entered temperatures
  r.writeInt32LE(0, 44);
  r.writeFloatLE(0.5, 48);
  r.write('Two levels', 52, 'utf16le');
  r.write('Manual, with the module', 112, 'utf16le');
  for (let k = 0; k < 30; ++k) {
    const level = k < 2 ? [400 + 100 * k, 50, 25, 200 + 100 * k, 45, 1] : [388, 50, 25, 1000, 45, 0];
    level.forEach((v, j) => r.writeFloatLE(v, 212 + 24 * k + 4 * j));
  }
  const head = Buffer.alloc(24);
  [1, 1, 1, 0, 0, id].forEach((v, k) => head.writeInt32LE(v, 4 * k));
  return Buffer.concat([head, r]);
}

// The user's first set records that curve.
function recordTheCurve(home, id) {
  const settings = path.join(home, 'Users', userFolder, 'Settings');
  const rsp = path.join(settings, 'twolevels.rsp');
  fs.writeFileSync(rsp, manualCurveFile(id));
  const file = path.join(settings, `${userFolder}.set`);
  const set = fs.readFileSync(file);
  set.writeInt32LE(0, 24 + 688);
  set.writeInt32LE(id, 24 + 692);
  set.fill(0, 24 + 696, 24 + 696 + 520);
  set.write(rsp, 24 + 696, 'utf16le');
  set.writeInt32LE(3, 24 + 1752);  // response curve
  fs.writeFileSync(file, set);
}

const run = await moduleScenario('kflmanual', 'kflmanual', {limitMs: 300000});
const {home} = run;
const dataFile = path.join(home, 'Users', userFolder, 'Tabrixs', 'curve.dat');
const dataLines = () => (fs.existsSync(dataFile) ?
  fs.readFileSync(dataFile, 'latin1').split('\r\n').filter((l) => l !== '') : []);
const records = () => dataLines().filter((l) => /^\d/.test(l));
const log = () => analyserLog(path.join(run.scratch, 'analyser.log'));
const measurements = () => log().filter((e) => e.out && e.out.startsWith(' M')).length;

let failed = null;
try {
  await run.newUser('Ana Ruiz', userFolder);
  // The module must be tuned before a recording: with the cuvette's LED
  // light unit the login tunes it.
  giveTheModule(home, userFolder, 4343, {led: true});
  recordTheCurve(home, 5151);

  const {until, windowNamed, ctl, answerBox} = await run.start();
  const page = run.page;
  await seeControlTexts(page, [kGlimmet, kRecording]);
  const seen = (id, text) => page.evaluate(([i, t]) => window.seenTexts[i].has(t), [id, text]);
  const main = await windowNamed('Pelno QVT');
  await until('the module to be tuned', (id) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    const svg = find(window.orvaneState.state.windows[0])?.svg || '';
    return window.seenTexts[id].has('Tune[3:3]') && !svg.includes('>Tune[');
  }, kGlimmet, 90000);
  await settled(run.tools, log);

  // The set's response curve into a new data file.
  await beginIntoNewFile(page, run.tools, {programme: kResponseCurve, label: 'Response Curve', file: 'curve'});

  // A button of the recording control, as the page has it.
  const button = (id) => page.evaluate(([r, b]) => {
    const c = window.orvaneState.state.windows[0].children.find((x) => x.id === r);
    return c && c.children.find((x) => x.id === b);
  }, [kRecording, id]);
  const untilEnabled = (what, id) => until(what, ([r, b]) => {
    const c = window.orvaneState.state.windows[0].children.find((x) => x.id === r);
    const x = c && c.visible && c.children.find((y) => y.id === b);
    return !!x && x.visible && x.enabled;
  }, [kRecording, id]);

  // Start once the analyser's last zero is long enough ago.
  await untilHere('14 measurements since the analyser\'s last zero', () => {
    const all = log();
    const zero = all.findLastIndex((e) => e.out && /^ [ZY]/.test(e.out));
    return all.slice(zero + 1).filter((e) => e.out && e.out.startsWith(' M')).length >= 15;
  });
  await untilEnabled('Start', kStart);
  await ctl(main, kRecording, kStart).click();

  for (const level of [1, 2]) {
    // The level's settle, then its one record and the module's lines.
    await untilHere(`the record of level ${level}`, () => records().length >= level, 90000);
    await untilHere(`the module's lines after the record of level ${level}`, () => {
      const lines = dataLines();
      return lines.slice(lines.indexOf(records()[level - 1]) + 1)
        .some((l) => l.startsWith(';KFLCalcResults=1\t'));
    });
    const completed = `Level ${level} Records completed.`;
    await until(`"${completed}"`, ([id, text]) => window.seenTexts[id].has(text), [kRecording, completed]);
    for (const id of [kPrevLevel, kLevelSelector, kNextLevel]) {
      await untilEnabled(`the level button ${id}`, id);
    }
    // (The picture's text escapes its quotes.)
    check(await seen(kRecording, '&quot;Multi&quot; or &quot;Single&quot; to Record'),
      `level ${level}: "Multi" or "Single" to Record`);
    if (level === 1) {
      console.log('screenshot: ' + await screenshot(page, 'kflmanual-level1.png'));
      // The level waits: eight more lines of the analyser (longer than the
      // module's record and wait) bring no record.
      const from = measurements();
      await untilHere('eight more measurements', () => measurements() >= from + 8);
      check(records().length === 1, `level 1: one record, none that nobody asked for ` +
        `(${records().length} records)`);
      check((await button(kNextLevel)).enabled, 'the next level can be chosen');
      await ctl(main, kRecording, kNextLevel).click();
      await answerBox('Apply Response Level 2?', 'Yes');
    }
  }

  // Stop ends the curve.
  await ctl(main, kRecording, kStop).click();
  await answerBox('Stop Recording?', 'Yes');
  await until('the recording control to go', (id) =>
    !window.orvaneState.state.windows[0].children.find((c) => c.id === id).visible, kRecording);
  const kinds = dataLines().map((l) => (l.startsWith(';ResponseLevel=') ? l.slice(0, 16) :
    /^\d/.test(l) ? 'record' : l.startsWith(';KFLCalcResults=') ? 'module' : ''))
    .filter((k) => k);
  check(JSON.stringify(kinds) === JSON.stringify([';ResponseLevel=0', 'record', 'module',
    ';ResponseLevel=1', 'record', 'module']), `the data file: ${kinds.join(', ')}`);
  console.log(`  data file: ${dataFile}`);
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
