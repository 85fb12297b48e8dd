// Started as `nohup orvane … &` from a script leaves it: SIGHUP ignored
// (nohup), SIGINT ignored (a non-interactive shell's background job). Both
// stay ignored: the program neither blocks nor reads them, the terminal or
// the SSH session closing and a stray Ctrl+C in the script's terminal change
// nothing, the page still answers. SIGTERM then ends it as File > Exit does:
// status 0, the page told, no empty connection log.
import fs from 'node:fs';
import path from 'node:path';
import {check, exited} from './harness.mjs';
import {connected, newUserLogsIn, runScenario, settled} from './session.mjs';

// The end signals as bits of /proc/PID/status's masks.
const bit = (signo) => 1n << BigInt(signo - 1);
const SIGHUP = 1;
const SIGINT = 2;
const SIGTERM = 15;
const kEndWithinMs = 10000;
const kBatteryOk = 210;

function masks(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const mask = (name) => BigInt('0x' + new RegExp(`^${name}:\\s*([0-9a-f]+)$`, 'm').exec(status)[1]);
  return {ignored: mask('SigIgn'), blocked: mask('SigBlk'), pending: mask('ShdPnd'),
    text: /^SigIgn:.*$/m.exec(status)[0]};
}

await runScenario('nohup', {wrap: ['nohup', 'sh', '-c', 'trap "" INT; exec "$0" "$@"']},
  async ({page, tools, home, step, proc, analyserLog}) => {
    const {until, windowNamed, ctl} = tools;

    await step('the program runs with SIGHUP and SIGINT ignored, SIGTERM taken', async () => {
      const m = masks(proc.pid);
      console.log(`note: ${m.text} (orvane started under nohup, SIGINT ignored by its shell)`);
      check((m.ignored & bit(SIGHUP)) !== 0n && (m.ignored & bit(SIGINT)) !== 0n,
        'SIGHUP and SIGINT are ignored, as they were at the start');
      check((m.ignored & bit(SIGTERM)) === 0n && (m.blocked & bit(SIGTERM)) !== 0n,
        'SIGTERM is blocked, for the program to read');
      check((m.blocked & (bit(SIGHUP) | bit(SIGINT))) === 0n, 'the ignored ones are not blocked');
    });

    await step('a new user logs in and is online', async () => {
      await newUserLogsIn(tools, home, 'Maja Lind', 'MajaLind');
      await connected(tools, analyserLog);
    });

    await step('SIGHUP and SIGINT change nothing: the page still answers', async () => {
      proc.kill('SIGHUP');
      proc.kill('SIGINT');
      check((masks(proc.pid).pending & (bit(SIGHUP) | bit(SIGINT))) === 0n,
        'neither waits to be read');
      // The analyser's next lines are taken and shown...
      await settled(tools, analyserLog);
      check(proc.exitCode === null && proc.signalCode === null, 'the program still runs');
      // ...and the page's action is answered.
      await page.locator('.menubar .title', {hasText: 'View'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'Battery Status'}).click();
      const battery = await windowNamed('Battery Status');
      await until('the dialog to show the power state', (h) =>
        JSON.stringify(window.orvaneState.state.windows.find((w) => w.h === h)).includes('PC Power Status'),
      battery);
      await ctl(battery, kBatteryOk).click();
      await until('the dialog to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), battery);
      check(proc.exitCode === null && proc.signalCode === null, 'and still runs');
    });

    await step('SIGTERM ends it as Exit does, with status 0', async () => {
      const t0 = Date.now();
      proc.kill('SIGTERM');
      const code = await exited(proc, kEndWithinMs);
      check(code === 0, `the program ended with status 0 (${code}, after ${Date.now() - t0} ms)`);
      await until('the page to say that the program has ended', () => {
        const b = document.getElementById('banner');
        return !b.hidden && b.textContent === 'Orvane has ended. Close this page.';
      });
      const logs = fs.readdirSync(home).filter((f) => /^PLN2_.*\.log$/.test(f));
      const empty = logs.filter((f) => fs.statSync(path.join(home, f)).size === 0);
      check(empty.length === 0, `no empty connection log is left (${logs.length} logs)`);
    });
  });
