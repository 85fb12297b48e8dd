// What the fluorescence scenarios share: orvane started more than once on
// one application folder, a KFL file with one definition and a user's set
// that has the module as its add-on with that file.
import fs from 'node:fs';
import path from 'node:path';
import {build, exited, openBrowser, screenshot, shots, startProgram, tempHome, waitMs} from './harness.mjs';
import {analyserLog, beginIntoNewFile, newUserLogsIn, pageTools, seeControlTexts, settled, untilHere}
  from './session.mjs';

// One scenario's runs of orvane --simulate on one application folder (home)
// with its own lock folder (scratch). start(args, onPage) starts the program
// and opens a page on it (run.page, run.tools); end() closes both; finish
// (error) ends the scenario, passed or failed; newUser(name, folder) makes
// a user on a run of its own. A scenario that outlasts its limit (limitMs,
// for a scenario that must wait out the analyser's settles) fails; where
// orvane is not built it skips, or fails in CI.
export async function moduleScenario(name, title, {limitMs: ownLimitMs = 110000} = {}) {
  const program = path.join(build, 'app', 'orvane');
  const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
  const limitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || ownLimitMs);
  const run = {home: tempHome(name), scratch: tempHome(name + '-run'), page: null, tools: null,
    proc: null, output: () => ''};
  const stop = (why, code) => {
    console.log(why);
    if (run.proc && run.proc.exitCode === null) run.proc.kill('SIGKILL');
    process.exit(code);
  };
  setTimeout(() => stop(`FAIL ${title} browser test: longer than ${limitMs} ms`, 1), limitMs).unref();
  if (!fs.existsSync(program)) {
    stop(`${strict ? 'FAIL' : 'SKIP'} ${title} browser test: ${program} is not built`, strict ? 1 : 0);
  }
  const browser = await openBrowser();
  run.start = async (args = [], onPage = async () => {}) => {
    const log = args.includes('--sim-log') ? [] : ['--sim-log', path.join(run.scratch, 'analyser.log')];
    const started = await startProgram(program, ['--home', run.home, '--simulate', ...log, ...args],
      {env: {XDG_RUNTIME_DIR: run.scratch}});
    run.proc = started.proc;
    run.output = started.output;
    run.page = await browser.newPage({viewport: {width: 1280, height: 860}});
    run.page.setDefaultTimeout(waitMs);
    await run.page.goto(started.url);
    await onPage(run.page);
    run.tools = pageTools(run.page);
    return run.tools;
  };
  run.end = async () => {
    await run.page.close();
    run.proc.kill('SIGTERM');
    // Ended on its own: the next run reads what it saved.
    await exited(run.proc);
  };
  // A first run on which a new user logs in; the next start logs that user
  // in by itself.
  run.newUser = async (userName, userFolder) => {
    const first = await run.start();
    await newUserLogsIn(first, run.home, userName, userFolder);
    await first.windowNamed('Pelno QVT');
    await run.end();
  };
  run.finish = async (failed) => {
    if (failed && run.page) {
      await screenshot(run.page, `${name}-failed.png`).catch(() => {});
      // The program's windows as the page last had them, and what the
      // analyser heard and said, for the post-mortem.
      const state = await run.page.evaluate(() => window.orvaneState?.state).catch(() => null);
      if (state) fs.writeFileSync(path.join(shots, `${name}-failed.json`), JSON.stringify(state, null, 1));
      const log = path.join(run.scratch, 'analyser.log');
      if (fs.existsSync(log)) fs.copyFileSync(log, path.join(shots, `${name}-failed.analyser.log`));
    }
    await browser.close();
    if (run.proc && run.proc.exitCode === null) run.proc.kill('SIGKILL');
    if (failed) {
      stop(`FAIL ${title} browser test: ${failed.message}\nthe program said:\n` +
        run.output().slice(-3000), 1);
    }
    console.log(`${title} browser test passed`);
  };
  return run;
}

// A KFL file with one definition (index 0): the usual light unit settings
// and graph range; without darkSeconds no adaptation, with it a dark
// adaptation of that many seconds before a recording, Fv/Fm after it and a
// recovery of 5 s. The editor asks for at least a minute; a scenario on a
// real-time analyser cannot wait that long.
export function kflFile(id, {darkSeconds = 0} = {}) {
  const r = Buffer.alloc(296);
  r.writeInt32LE(0, 0);
  r.writeInt32LE(id, 4);
  r.write('Field KFL', 8, 'utf16le');
  r.writeInt16LE(50, 158);  // gain
  r.writeInt16LE(3, 160);  // modulation level
  r.writeInt16LE(1, 162);  // modulating beam on
  r.writeInt16LE(darkSeconds ? 1 : 0, 164);  // adaptation type
  const calc = [[20, 0, 0, 5], [20, 0, 0, 5], [25, 5100, 7, 5], [25, 5100, 7, 5], [100, 0, 0, 7]];
  calc.forEach((set, k) => set.forEach((v, j) => r.writeInt16LE(v, 166 + 8 * k + 2 * j)));
  r.writeInt32LE(4000, 212);  // fluorescence maximum
  r.writeInt32LE(1, 220);  // average shown
  r.writeInt32LE(100, 232);
  r.writeFloatLE(0.85, 240);
  r.writeInt32LE(1000, 248);
  r.writeInt32LE(darkSeconds ? 1 : 0, 256);  // adapt before the recording
  r.writeInt32LE(darkSeconds || 1800, 264);
  r.writeInt32LE(darkSeconds ? 5 : 30, 268);  // recovery, seconds
  r.writeInt32LE(darkSeconds ? 2 : 100, 272);  // after the adaptation: Fv/Fm
  r.writeInt32LE(1, 276);  // Fs on record
  r.writeInt32LE(100, 280);
  r.writeInt32LE(100, 284);
  r.writeInt32LE(6, 288);
  r.writeInt16LE(3, 292);
  const head = Buffer.alloc(24);
  [1, 1, 1, 0, 0, id].forEach((v, k) => head.writeInt32LE(v, 4 * k));
  return Buffer.concat([head, r]);
}

// The user's set (its folder name) gets the module as its add-on, with a
// KFL file of the given id beside it (darkSeconds as for kflFile); with led,
// the set's probe is a cuvette with an LED light unit, which the analyser
// tunes.
export function giveTheModule(home, userFolder, id, {led = false, darkSeconds = 0} = {}) {
  const settings = path.join(home, 'Users', userFolder, 'Settings');
  const kfl = path.join(settings, `${userFolder}.kfl`);
  fs.writeFileSync(kfl, kflFile(id, {darkSeconds}));
  const prm = path.join(settings, `${userFolder}.prm`);
  const set = fs.readFileSync(prm);
  set.writeInt32LE(1, 24 + 572);
  set.writeInt32LE(0, 24 + 576);
  set.writeInt32LE(id, 24 + 580);
  set.fill(0, 24 + 584, 24 + 584 + 520);
  set.write(kfl, 24 + 584, 'utf16le');
  if (led) {
    set.writeInt16LE(1, 24 + 172);  // probe type: a cuvette, which the analyser finds
    set.writeInt32LE(1, 24 + 192 + 32);  // its base type
    set.writeInt32LE(1, 24 + 192 + 204);  // light type: the standard LED unit
    set.writeInt16LE(1, 24 + 186);  // the set lights the leaf with it
  }
  fs.writeFileSync(prm, set);
}

// The user's first set records timed, with this settle time: the options
// dialog asks for at least 45 s, which a scenario on a real-time analyser
// cannot wait twice.
export function timedWithSettle(home, userFolder, seconds) {
  const file = path.join(home, 'Users', userFolder, 'Settings', `${userFolder}.set`);
  const set = fs.readFileSync(file);
  set.writeInt32LE(2, 24 + 1752);  // timed
  set.writeInt32LE(seconds, 24 + 1768);
  fs.writeFileSync(file, set);
}

// A response file (.rsp) with one response: its levels ([CO2, PAR] each,
// H2O 50, 25 °C, all enabled, each settling `settle` s), `perLevel` records
// a level `interval` s apart after a zero settle of 45 s (the least a
// response takes), automatic or manual; the light unit is the analyser's
// LED with the sensor's PAR, as the module wants it.
export function responseFile(id, {name, description, automatic, perLevel, interval, settle, levels}) {
  const r = Buffer.alloc(932);
  r.writeInt32LE(0, 0);  // index
  r.writeInt32LE(id, 4);
  r.writeInt32LE(perLevel, 8);
  r.writeFloatLE(interval, 12);
  r.writeFloatLE(45, 16);  // zero settle time
  r.writeInt32LE(automatic ? 1 : 0, 20);
  r.writeInt32LE(1, 24);  // CO2 control type
  r.writeInt32LE(1, 28);  // H2O control type
  r.writeInt32LE(1, 32);  // the light unit
  r.writeInt32LE(0, 36);  // the sensor's PAR
  r.writeInt32LE(25, 40);  // entered temperatures
  r.writeInt32LE(0, 44);
  r.writeFloatLE(0.5, 48);
  r.write(name, 52, 'utf16le');
  r.write(description, 112, 'utf16le');
  for (let k = 0; k < 30; ++k) {
    const level = k < levels.length ? [levels[k][0], 50, 25, levels[k][1], settle, 1] :
      [388, 50, 25, 1000, 45, 0];
    level.forEach((v, j) => r.writeFloatLE(v, 212 + 24 * k + 4 * j));
  }
  const head = Buffer.alloc(24);
  [1, 1, 1, 0, 0, id].forEach((v, k) => head.writeInt32LE(v, 4 * k));
  return Buffer.concat([head, r]);
}

// A batch-response file (.rsb) whose levels each run the response `rspId`
// of the file `rsp`, as often as its repeat count in `repeats` says (0 or
// 1: once); each level settles by itself, without a forced zero.
export function batchFile(id, rsp, rspId, repeats) {
  const head = Buffer.alloc(16 + 292);
  [1, 0, 1, 0].forEach((v, k) => head.writeInt32LE(v, 4 * k));
  head.writeInt32LE(id, 16);
  head.writeInt32LE(1, 16 + 8);
  head.write('Two levels', 16 + 12, 'utf16le');
  const levels = Array.from({length: 10}, (_, k) => {
    const l = Buffer.alloc(1580);
    l.writeInt32LE(100, 4);  // no response
    l.writeInt32LE(100, 632);  // no treatment
    l.writeInt32LE(1, 1352);  // forced zero
    l.writeInt32LE(1, 1364);
    if (k < repeats.length) {
      l.writeInt32LE(1, 0);  // enabled
      l.writeInt32LE(0, 4);
      l.writeInt32LE(rspId, 8);
      l.write(rsp, 12, 'utf16le');
      l.writeInt32LE(1, 1348);  // settles by itself
      l.writeInt32LE(0, 1352);  // no forced zero
      l.writeInt32LE(repeats[k], 1356);
    }
    return l;
  });
  return Buffer.concat([head, ...levels]);
}

// The user's first set records the programme `type` (3 a response curve,
// 10 a batch response) of the file `file` (the response `id` of a response
// file, or a batch-response file).
export function recordsProgramme(home, userFolder, {type, file, id}) {
  const path_ = path.join(home, 'Users', userFolder, 'Settings', `${userFolder}.set`);
  const set = fs.readFileSync(path_);
  set.writeInt32LE(0, 24 + 688);
  set.writeInt32LE(id, 24 + 692);
  set.fill(0, 24 + 696, 24 + 696 + 520);
  set.write(file, 24 + 696, 'utf16le');
  set.writeInt32LE(type, 24 + 1752);
  fs.writeFileSync(path_, set);
}

// The control ids the module's recording scenarios look at.
export const kGlimmet = 1031;
export const kRecording = 1026;
const kStart = 1011;

// A run of the program on which the user's set records with the module:
// the login tunes the module (its LED light unit), the program settles in
// data mode, Recording > Begin takes the set's programme (its radio button
// `programme`, named `label`) into the new data file `file`, and once the
// analyser's last zero is long enough ago the recording control offers
// Start. Every text the module's and the recording control show is
// collected (seeControlTexts). Returns the page's tools, the main window
// and untilEnabled(what, id) for a button of the recording control.
export async function beginWithTheModule(run, {programme, label, file}) {
  const tools = await run.start();
  const {until, windowNamed} = tools;
  const page = run.page;
  const log = () => analyserLog(path.join(run.scratch, 'analyser.log'));
  await seeControlTexts(page, [kGlimmet, kRecording]);
  const main = await windowNamed('Pelno QVT');
  await until('the module to be tuned', (id) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    const svg = find(window.orvaneState.state.windows[0])?.svg || '';
    return window.seenTexts[id].has('Tune[3:3]') && !svg.includes('>Tune[');
  }, kGlimmet, 90000);
  await settled(tools, log);
  await beginIntoNewFile(page, tools, {programme, label, file});
  const untilEnabled = (what, id) => until(what, ([r, b]) => {
    const c = window.orvaneState.state.windows[0].children.find((x) => x.id === r);
    const x = c && c.visible && c.children.find((y) => y.id === b);
    return !!x && x.visible && x.enabled;
  }, [kRecording, id]);
  await untilHere('14 measurements since the analyser\'s last zero', () => {
    const all = log();
    const zero = all.findLastIndex((e) => e.out && /^ [ZY]/.test(e.out));
    return all.slice(zero + 1).filter((e) => e.out && e.out.startsWith(' M')).length >= 15;
  });
  // Start, as a person presses it: once more when the press came while the
  // program held it back for a moment (the analyser's answer to a level's
  // parameters is no measurement, so the button waits for the next).
  const pressStart = async () => {
    for (let tries = 1; ; ++tries) {
      await untilEnabled('Start', kStart);
      const mark = tools.sent();
      await tools.ctl(main, kRecording, kStart).click();
      await tools.untilActed('the Start press', mark);
      const taken = await page.evaluate(([r, b]) => {
        const c = window.orvaneState.state.windows[0].children.find((x) => x.id === r);
        const x = c && c.children.find((y) => y.id === b);
        return !x || !x.visible;
      }, [kRecording, kStart]);
      if (taken) return;
      if (tries === 3) throw new Error('failed: the Start press is not taken');
    }
  };
  await untilEnabled('Start', kStart);
  return {tools, main, untilEnabled, log, pressStart};
}

// The kinds of the data file's lines a module recording is checked by: a
// level's line (";ResponseLevel=0"), a batch level's (";BatchResponseLevel=1\t2\t0"),
// a record, the module's result after it.
export function lineKinds(lines) {
  return lines.map((l) => (l.startsWith(';ResponseLevel=') ? l.slice(0, 16) :
    l.startsWith(';BatchResponseLevel=') ? l : /^\d/.test(l) ? 'record' :
      l.startsWith(';KFLCalcResults=') ? 'module' : '')).filter((k) => k);
}

// The lines of a data file as they stand now (none before it exists).
export function dataLinesOf(file) {
  return fs.existsSync(file) ? fs.readFileSync(file, 'latin1').split('\r\n').filter((l) => l !== '') : [];
}
