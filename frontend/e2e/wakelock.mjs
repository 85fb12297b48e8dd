// The page's screen wake lock and the PC's own lock (the power manager's
// "idle:sleep" inhibitor) follow the connection to the analyser: with a port
// that opens but no analyser behind it (the simulator stopped, as an analyser
// switched off at the end of its cable) the program waits, and the PC is kept
// awake only while it waits as the connection begins; once it gives up with
// "Unable to Connect to PELNO on COM 1" neither lock is held while the box
// waits for the person, and the page never asked for its own. With the
// analyser on, Retry connects: the PC's lock is held again and the page's is
// asked for once the analyser is online; the analyser killed, the connection
// is lost and both are let go; a new analyser and Retry, and both are taken
// again. The analyser is a simulator of its own process, on COM 1 through a
// link the test points at its terminal; a spy on navigator.wakeLock records
// what the page asked for and what the status strip said at that moment; the
// power manager is the tests' fake logind on a bus of its own, which lists
// the locks it handed out and whether each is still held.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import {build, check, tempHome} from './harness.mjs';
import {analyserLog, connected, newUserLogsIn, powerEntries, runScenario, untilHere, wakeLockSpy}
  from './session.mjs';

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

// The power manager: the fake logind on a bus of its own, where the program
// finds the system bus. inhibitors() asks it what it handed out.
const login1Program = path.join(build, 'platform', 'testing', 'fake-login1');
check(fs.existsSync(login1Program), `the tests' power manager is built (${login1Program})`);
const login1 = spawn(login1Program, [], {stdio: ['pipe', 'pipe', 'inherit']});
process.on('exit', () => login1.exitCode === null && login1.kill('SIGTERM'));
const login1Lines = readline.createInterface({input: login1.stdout})[Symbol.asyncIterator]();
process.env.DBUS_SYSTEM_BUS_ADDRESS = (await login1Lines.next()).value;
check(!!process.env.DBUS_SYSTEM_BUS_ADDRESS, 'the power manager is on its bus');
const inhibitors = async () => {
  login1.stdin.write('inhibitors\n');
  return JSON.parse((await login1Lines.next()).value);
};
// The PC's locks the power manager handed the program (it hands one for each
// call), and how many it still holds. The browser, on the same bus, takes
// locks of its own.
const pcLocks = async () => {
  const ours = (await inhibitors()).inhibitors.filter((i) => i.who === 'Orvane');
  check(ours.every((i) => i.what === 'idle:sleep' && i.mode === 'block'),
    'every lock of the program\'s is an idle:sleep block inhibitor');
  return {calls: ours.length, held: ours.filter((i) => i.held).length};
};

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
    await step('no analyser answers: the program waits, gives up, and holds no lock', async () => {
      await newUserLogsIn(tools, home, 'Ines Roth', 'InesRoth');
      await windowNamed('Pelno QVT');
      await until('the strip to say that it waits for the analyser', (id) =>
        (window.orvaneState.state.windows[0].children.find((c) => c.id === id)?.svg || '')
          .includes('Waiting for PELNO to connect'), kStrip);
      // Taken as the port opened, as the connection began.
      await untilHere('the PC\'s lock while the program waits', async () => (await pcLocks()).held === 1);
      dialog = await confirmation('Unable to Connect to PELNO on COM 1');
      const locks = await pcLocks();
      check(locks.held === 0 && locks.calls === 1,
        `the PC's lock was let go before the box showed (${locks.held} held, ${locks.calls} asked for)`);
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
      const locks = await pcLocks();
      check(locks.held === 1 && locks.calls === 2, 'the PC\'s lock is taken again for the new attempt, once');
    });

    await step('the analyser killed: the connection is lost and the lock let go', async () => {
      analyser.proc.kill('SIGKILL');
      await until('the wake lock released', () => window.powerLog.some((e) => e.kind === 'release'));
      dialog = await windowNamed('Communications Error');
      check((await powerEntries(page, 'request')).length === 1, 'nothing more was asked for');
      check((await pcLocks()).held === 0, 'the PC\'s lock is let go with the connection');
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
      const locks = await pcLocks();
      check(locks.held === 1 && locks.calls === 3, 'and the PC\'s lock with it');
    });
  });
// The last analyser goes with the test, and the power manager with its bus.
for (const p of analysers) p.kill('SIGKILL');
login1.stdin.end();
