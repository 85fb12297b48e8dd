// A batch response of two levels with the fluorescence module (no
// adaptation) on the simulated analyser and module: the first batch level is
// taken twice (a repeat), the second once, each an automatic response of one
// level that settles by itself. The user's set records the batch; the login
// tunes the module. After Start every batch level and its repeat takes its
// record with the module's measurement after it, without a further press,
// and the recording ends with "Batch Response Completed.". The data file
// holds each batch level's line, its level's line and the record, followed
// by the module's lines.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {batchFile, beginWithTheModule, dataLinesOf, giveTheModule, kRecording, lineKinds, moduleScenario,
  recordsProgramme, responseFile} from './fluorsetup.mjs';

const userFolder = 'SaraLind';
const kBatchResponse = 207;

const run = await moduleScenario('kflbatch', 'kflbatch', {limitMs: 300000});
const {home} = run;
const dataFile = path.join(home, 'Users', userFolder, 'Tabrixs', 'batch.dat');

let failed = null;
try {
  await run.newUser('Sara Lind', userFolder);
  giveTheModule(home, userFolder, 4646, {led: true});
  const settings = path.join(home, 'Users', userFolder, 'Settings');
  const rsp = path.join(settings, 'onelevel.rsp');
  fs.writeFileSync(rsp, responseFile(5353, {name: 'One level', description: 'Automatic, with the module',
    automatic: true, perLevel: 1, interval: 2, settle: 10, levels: [[500, 300]]}));
  const rsb = path.join(settings, 'twolevels.rsb');
  fs.writeFileSync(rsb, batchFile(6363, rsp, 5353, [2, 0]));
  recordsProgramme(home, userFolder, {type: 10, file: rsb, id: 0});

  const {tools, pressStart} = await beginWithTheModule(run,
    {programme: kBatchResponse, label: 'Batch Response Curves', file: 'batch'});
  const {answerBox} = tools;
  await pressStart();
  const started = Date.now();
  // The repeat of the first batch level, on the control's level line.
  await tools.untilControlDraws('the repeat', kRecording, 'BL1 [2-2] of 2 (RL 1-1)', 120000);
  console.log('screenshot: ' + await screenshot(run.page, 'kflbatch-repeat.png'));

  // Every batch level and the repeat, to the end, without a further press.
  await answerBox('Batch Response Completed.', 'OK', 200000);
  console.log(`  from Start to the end: ${Math.round((Date.now() - started) / 1000)} s`);
  await tools.until('the recording control to go', (id) =>
    !window.orvaneState.state.windows[0].children.find((c) => c.id === id).visible, kRecording);
  const kinds = lineKinds(dataLinesOf(dataFile));
  const level = [';ResponseLevel=0', 'record', 'module'];
  check(JSON.stringify(kinds) === JSON.stringify([';BatchResponseLevel=1\t2\t0', ...level,
    ';BatchResponseLevel=1\t2\t1', ...level, ';BatchResponseLevel=2\t0\t0', ...level]),
  `the data file: ${kinds.join(', ')}`);
  console.log(`  data file: ${dataFile}`);
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
