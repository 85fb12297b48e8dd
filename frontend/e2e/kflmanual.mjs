// A manual response curve of two levels with the fluorescence module (no
// adaptation) on the simulated analyser and module. The user's set records
// the curve; the login tunes the module. After Start and the level's settle
// the level takes its one record, the module's lines after it; then it says
// "Level 1 Records completed." and waits, its level buttons there, taking no
// record that nobody asked for. While the module measures after a record
// ("KFL Working") Multi is never offered (a block started then would be
// lost); once the level waits, Multi takes the level's block, one more record
// with the module's lines after it. ">" reaches level 2, which goes as level
// 1 did, and Stop ends the curve: the data file holds each level's line, its
// records and the module's lines after each.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {beginWithTheModule, dataLinesOf, giveTheModule, kRecording, lineKinds, moduleScenario, recordsProgramme,
  responseFile} from './fluorsetup.mjs';
import {untilHere} from './session.mjs';

const userFolder = 'AnaRuiz';
const kMulti = 1001;
const kStop = 1003;
const kPrevLevel = 1005;
const kLevelSelector = 1007;
const kNextLevel = 1008;
const kResponseCurve = 205;

// A response file with one manual response of two enabled levels, one
// record each after the zero settle time (45 s, the least a response takes).
const manualCurveFile = (id) => responseFile(id, {name: 'Two levels', description: 'Manual, with the module',
  automatic: false, perLevel: 1, interval: 10, settle: 45, levels: [[400, 200], [500, 300]]});

// The user's first set records that curve.
function recordTheCurve(home, id) {
  const rsp = path.join(home, 'Users', userFolder, 'Settings', 'twolevels.rsp');
  fs.writeFileSync(rsp, manualCurveFile(id));
  recordsProgramme(home, userFolder, {type: 3, file: rsp, id});
}

const run = await moduleScenario('kflmanual', 'kflmanual', {limitMs: 300000});
const {home} = run;
const dataFile = path.join(home, 'Users', userFolder, 'Tabrixs', 'curve.dat');
const dataLines = () => dataLinesOf(dataFile);
const records = () => dataLines().filter((l) => /^\d/.test(l));

let failed = null;
try {
  await run.newUser('Ana Ruiz', userFolder);
  // The module must be tuned before a recording: with the cuvette's LED
  // light unit the login tunes it.
  giveTheModule(home, userFolder, 4343, {led: true});
  recordTheCurve(home, 5151);

  const {tools, main, untilEnabled, log, pressStart} = await beginWithTheModule(run,
    {programme: kResponseCurve, label: 'Response Curve', file: 'curve'});
  const {until, ctl, answerBox} = tools;
  const page = run.page;
  const seen = (id, text) => page.evaluate(([i, t]) => window.seenTexts[i].has(t), [id, text]);
  const measurements = () => log().filter((e) => e.out && e.out.startsWith(' M')).length;

  // A button of the recording control, as the page has it.
  const button = (id) => page.evaluate(([r, b]) => {
    const c = window.orvaneState.state.windows[0].children.find((x) => x.id === r);
    return c && c.children.find((x) => x.id === b);
  }, [kRecording, id]);

  // From now on, every state of the page in which the recording control says
  // "KFL Working" is looked at: Multi must not be offered in any of them.
  await page.evaluate(([r, m]) => {
    window.moduleWorking = 0;
    window.multiWhileWorking = 0;
    const d = Object.getOwnPropertyDescriptor(window, 'orvaneState');
    Object.defineProperty(window, 'orvaneState', {
      configurable: true,
      get: d.get,
      set: (v) => {
        d.set(v);
        const c = v?.state.windows[0]?.children.find((x) => x.id === r);
        if (!c || !(c.svg || '').includes('>KFL Working<')) return;
        ++window.moduleWorking;
        const b = (c.children || []).find((x) => x.id === m);
        if (b && b.visible && b.enabled) ++window.multiWhileWorking;
      },
    });
  }, [kRecording, kMulti]);
  await pressStart();

  // The records of the level so far, each followed by the module's lines.
  const recordedWithModule = (n) => {
    const lines = dataLines();
    const recs = records();
    return recs.length >= n && lines.slice(lines.indexOf(recs[n - 1]) + 1)
      .some((l) => l.startsWith(';KFLCalcResults=1\t'));
  };
  // "Level n Records completed." on the control now.
  const untilCompleted = (level) => tools.untilControlDraws(`"Level ${level} Records completed."`,
    kRecording, `Level ${level} Records completed.`);
  for (const level of [1, 2]) {
    // The level's settle, then its one record and the module's lines.
    const recorded = level === 1 ? 1 : 3;
    await untilHere(`the record of level ${level}`, () => records().length >= recorded, 90000);
    await untilHere(`the module's lines after the record of level ${level}`, () => recordedWithModule(recorded));
    await untilCompleted(level);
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
      // Multi takes the level's block: its one record, the module's lines
      // after it, and the level waits again.
      await untilEnabled('Multi', kMulti);
      await ctl(main, kRecording, kMulti).click();
      await untilHere('the record of the block', () => recordedWithModule(2), 60000);
      await untilCompleted(1);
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
  const kinds = lineKinds(dataLines());
  check(JSON.stringify(kinds) === JSON.stringify([';ResponseLevel=0', 'record', 'module', 'record', 'module',
    ';ResponseLevel=1', 'record', 'module']), `the data file: ${kinds.join(', ')}`);
  const working = await page.evaluate(() => [window.moduleWorking, window.multiWhileWorking]);
  check(working[0] > 0 && working[1] === 0,
    `Multi never offered while the module works (${working[1]} of ${working[0]} states)`);
  console.log(`  data file: ${dataFile}`);
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
