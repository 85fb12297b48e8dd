// A timed recording at the default record interval of 1.6 s, the simulated
// analyser's own line rate: once the settle is over, every measurement line
// the analyser sends gives one record in the data file, none skipped, until
// the person stops. The records are matched to the lines by the analyser's
// time that each carries.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {timedWithSettle} from './fluorsetup.mjs';
import {beginIntoNewFile, connected, newUserLogsIn, runScenario, untilHere} from './session.mjs';

const userFolder = 'RitaLang';
const kRecording = 1026;
const kStart = 1011;
const kStop = 1003;
const kTimed = 203;
const kRecords = 9;

await runScenario('timedrate', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const dataFile = path.join(home, 'Users', userFolder, 'Tabrixs', 'rate.dat');
  // The record lines of the data file, with the analyser's time they carry
  // (MTH DAY HR MIN SEC).
  const records = () => (fs.existsSync(dataFile) ?
    fs.readFileSync(dataFile, 'latin1').split('\r\n').filter((l) => /^\d/.test(l))
      .map((l) => l.split('\t').slice(0, 5).map(Number).join(' ')) : []);
  // The analyser's measurement lines, with their time (the body begins
  // DDMMhhmmss).
  const measurements = () => analyserLog().filter((e) => e.out && e.out.startsWith(' M'))
    .map((e) => {
      const b = e.out.slice(2);
      return [b.slice(2, 4), b.slice(0, 2), b.slice(4, 6), b.slice(6, 8), b.slice(8, 10)]
        .map(Number).join(' ');
    });

  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Rita Lang', userFolder));
  await step('the program is online with the simulated analyser', async () => {
    await windowNamed('Pelno QVT');
    await connected(tools, analyserLog);
  });
  // The user's set records timed at its default interval of 1.6 s, with a
  // settle of 3 s instead of the options' 45 s at least.
  timedWithSettle(home, userFolder, 3);

  const main = await windowNamed('Pelno QVT');
  await step('Recording > Begin: a timed recording into a new data file', async () => {
    await beginIntoNewFile(page, tools, {programme: kTimed, label: 'Timed', file: 'rate'});
  });

  await step('Start, when the analyser\'s last zero was long enough ago', async () => {
    await untilHere('14 measurements since the analyser\'s last zero', () => {
      const log = analyserLog();
      const zero = log.findLastIndex((e) => e.out && /^ [ZY]/.test(e.out));
      return log.slice(zero + 1).filter((e) => e.out && e.out.startsWith(' M')).length >= 15;
    });
    await until('Start', ([r, s]) => {
      const c = window.orvaneState.state.windows[0].children.find((x) => x.id === r);
      return c && c.visible && c.children.some((b) => b.id === s && b.visible && b.enabled);
    }, [kRecording, kStart]);
    await ctl(main, kRecording, kStart).click();
  });

  await step(`the settle, then ${kRecords} records`, async () => {
    await untilHere(`${kRecords} records in the data file`, () => records().length >= kRecords);
    console.log('screenshot: ' + await screenshot(page, 'timedrate.png'));
    await ctl(main, kRecording, kStop).click();
    await answerBox('Stop Recording?', 'Yes');
    await until('the recording control to go', (id) =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === id).visible, kRecording);
  });

  await step('one record for each line the analyser sent', async () => {
    const taken = records();
    const sent = measurements();
    const first = sent.indexOf(taken[0]);
    check(first >= 0, `the first record (${taken[0]}) is a line the analyser sent`);
    const lines = sent.slice(first, first + taken.length);
    check(JSON.stringify(lines) === JSON.stringify(taken),
      `${taken.length} records for the ${taken.length} lines from the first: ` +
      `records ${JSON.stringify(taken)}, lines ${JSON.stringify(lines)}`);
    // The records come 1.6 s apart: the seconds of consecutive ones differ
    // by 1 or 2.
    const seconds = taken.map((t) => t.split(' ').slice(2).reduce((s, v) => s * 60 + Number(v), 0));
    const gaps = seconds.slice(1).map((s, k) => s - seconds[k]);
    check(gaps.every((g) => g === 1 || g === 2), `records 1.6 s apart (${gaps.join(', ')} s)`);
  });
});
