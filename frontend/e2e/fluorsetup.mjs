// What the fluorescence scenarios share: orvane started more than once on
// one application folder, a KFL file with one definition and a user's set
// that has the module as its add-on with that file.
import fs from 'node:fs';
import path from 'node:path';
import {build, exited, openBrowser, screenshot, shots, startProgram, tempHome, waitMs} from './harness.mjs';
import {newUserLogsIn, pageTools} from './session.mjs';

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
