// The page's screen wake lock follows the connection to the analyser, not
// the port: with a port that opens but no analyser behind it (the simulator
// stopped, as an analyser switched off at the end of its cable) the program
// waits, gives up with "Unable to Connect to PELNO on COM 1", and the page
// never asks for the lock. With the analyser on, Retry connects, and the lock
// is asked for once the analyser is online; the analyser killed, the
// connection is lost and the lock let go; a new analyser and Retry, and the
// lock is taken again once it is online. The analyser is a simulator of its
// own process, on COM 1 through a link the test points at its terminal; a
// spy on navigator.wakeLock records what the page asked for and what the
// status strip said at that moment.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {build, check, tempHome} from './harness.mjs';
import {analyserLog, connected, newUserLogsIn, powerEntries, runScenario, wakeLockSpy} from './session.mjs';

const kStrip = 1021;
const kRetry = 282;
const simProgram = path.join(build, 'tools', 'analyser-sim', 'analyser-sim');
const scratch = tempHome('wakelock-analyser');
const com1 = path.join(scratch, 'com1');
const analysers = [];
process.on('exit', () => analysers.forEach((p) => p.exitCode === null && p.kill('SIGKILL')));

// A new simulated analyser on a terminal of its own, COM 1 pointed at it;
// its log is its own.
async function startAnalyser() {
  const log = path.join(scratch, `analyser-${analysers.length + 1}.log`);
  const proc = spawn(simProgram, ['--live', '--report-blocks', '--log', log],
    {stdio: ['ignore', 'pipe', 'pipe']});
  analysers.push(proc);
  const device = await new Promise((resolve, reject) => {
    let out = '';
    proc.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(out.split('\n')[0].trim());
    });
    proc.on('exit', (code) => reject(new Error(`${simProgram} ended (${code})`)));
  });
  fs.rmSync(com1 + '.new', {force: true});
  fs.symlinkSync(device, com1 + '.new');
  fs.renameSync(com1 + '.new', com1);
  return {proc, log: () => analyserLog(log)};
}

// No analyser answers: the simulator is stopped before the program opens
// its port.
let analyser = await startAnalyser();
analyser.proc.kill('SIGSTOP');
process.env.ORVANE_COM1 = com1;

await runScenario('wakelock', {beforeOpen: (page) => page.addInitScript(wakeLockSpy, kStrip)},
  async ({page, tools, home, step}) => {
    const {until, windowNamed, ctl} = tools;
    // The connection confirmation, once it says its text.
    const confirmation = async (text) => {
      const h = await windowNamed('Communications Error');
      await until(`the confirmation to say "${text}"`, ([h, text]) =>
        JSON.stringify(window.orvaneState.state.windows.find((w) => w.h === h) || {}).includes(text),
      [h, text]);
      return h;
    };
    const retry = async (h) => {
      await ctl(h, kRetry).click();
      await until('the confirmation to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), h);
    };

    let dialog = 0;
    await step('no analyser answers: the program waits, gives up, and asks for no lock', async () => {
      await newUserLogsIn(tools, home, 'Ines Roth', 'InesRoth');
      await windowNamed('Pelno QVT');
      await until('the strip to say that it waits for the analyser', (id) =>
        (window.orvaneState.state.windows[0].children.find((c) => c.id === id)?.svg || '')
          .includes('Waiting for PELNO to connect'), kStrip);
      dialog = await confirmation('Unable to Connect to PELNO on COM 1');
      check((await powerEntries(page, 'request')).length === 0,
        'the page never asked for the wake lock while no analyser answered');
    });

    await step('an analyser on the port and Retry: the lock is taken once it is online', async () => {
      analyser.proc.kill('SIGKILL');
      analyser = await startAnalyser();
      await retry(dialog);
      await connected(tools, analyser.log);
      await until('the wake lock', () => window.powerLog.some((e) => e.kind === 'request'));
      const requests = await powerEntries(page, 'request');
      check(requests.length === 1 && requests[0].type === 'screen', 'one screen wake lock is asked for');
      const said = requests[0].strip.join(' ');
      check(!said.includes('Waiting for PELNO to connect') && !said.includes('Checking Conection'),
        `it was asked for once the analyser was online (the strip said "${said}")`);
      check((await powerEntries(page, 'release')).length === 0, 'it is held while connected');
    });

    await step('the analyser killed: the connection is lost and the lock let go', async () => {
      analyser.proc.kill('SIGKILL');
      await until('the wake lock released', () => window.powerLog.some((e) => e.kind === 'release'));
      dialog = await windowNamed('Communications Error');
      check((await powerEntries(page, 'request')).length === 1, 'nothing more was asked for');
    });

    await step('a new analyser and Retry: the lock is taken again once it is online', async () => {
      analyser = await startAnalyser();
      await retry(dialog);
      await connected(tools, analyser.log);
      await until('the wake lock asked for again', () =>
        window.powerLog.filter((e) => e.kind === 'request').length === 2);
      const requests = await powerEntries(page, 'request');
      const said = requests[1].strip.join(' ');
      check(!said.includes('Waiting for PELNO to connect') && !said.includes('Checking Conection'),
        `again once the analyser was online (the strip said "${said}")`);
      check((await powerEntries(page, 'release')).length === 1, 'the new lock is held');
    });
  });
// The last analyser goes with the test.
for (const p of analysers) p.kill('SIGKILL');
