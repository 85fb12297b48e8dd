// How much processor orvane takes while it waits for the analyser: started
// with --simulate on a new application folder, a new user logs in through a
// page and the program connects; then the process's CPU time (every thread,
// from /proc) is read over SECONDS with no page open, and again with one page
// on the main window's live panel. Targets: under 0.5 % and under 2 % of one
// core. It also prints what the page receives a minute on the live panel
// (state and changes, in characters): target under 100 KB. Driven by
// bench/idle, which finds the build and playwright-core.
import fs from 'node:fs';
import path from 'node:path';
import {openBrowser, startProgram, tempHome} from '../frontend/e2e/harness.mjs';
import {connected, newUserLogsIn, pageTools, analyserLog} from '../frontend/e2e/session.mjs';

const build = process.env.ORVANE_BUILD;
const seconds = Number(process.env.ORVANE_IDLE_SECONDS || 60);
const program = path.join(build, 'app', 'orvane');
const ticksPerSecond = Number(process.env.ORVANE_CLK_TCK || 100);

// User and system time of the whole process, in seconds.
function cpuSeconds(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  // The fields after the command name, which may hold spaces, in brackets.
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

// Context switches of each thread (each one a wake-up), by thread id.
function wakeUps(pid) {
  const byThread = new Map();
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/task/${tid}/status`, 'utf8');
      let n = 0;
      for (const m of status.matchAll(/^(?:non)?voluntary_ctxt_switches:\s+(\d+)$/gm)) {
        n += Number(m[1]);
      }
      byThread.set(tid, n);
    } catch (e) { /* the thread ended */ }
  }
  return byThread;
}

async function measure(pid, what, target) {
  const cpu0 = cpuSeconds(pid);
  const wake0 = wakeUps(pid);
  const t0 = performance.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const wall = (performance.now() - t0) / 1000;
  const share = (100 * (cpuSeconds(pid) - cpu0)) / wall;
  const wake1 = wakeUps(pid);
  let wakes = 0;
  const busy = [];
  for (const [tid, n] of wake1) {
    const rate = (n - (wake0.get(tid) || 0)) / wall;
    wakes += rate;
    if (rate >= 0.5) busy.push(`thread ${tid}: ${rate.toFixed(1)}/s`);
  }
  const verdict = share < target ? 'ok' : 'OVER';
  console.log(`${what.padEnd(24)} ${share.toFixed(2).padStart(6)} % of a core ` +
    `(target < ${target} %: ${verdict}), ${wakes.toFixed(1)} wake-ups/s over ${wall.toFixed(0)} s`);
  if (process.env.ORVANE_IDLE_THREADS) console.log('  ' + busy.join(', '));
  return share < target;
}

const home = tempHome('idle');
const scratch = tempHome('idle-run');
const simLog = path.join(scratch, 'analyser.log');
const {proc, url} = await startProgram(program, ['--home', home, '--simulate', '--sim-log', simLog],
  {env: {XDG_RUNTIME_DIR: scratch}});
const browser = await openBrowser();
let ok = false;
try {
  let page = await browser.newPage({viewport: {width: 1280, height: 860}});
  await page.goto(url);
  let tools = pageTools(page);
  await newUserLogsIn(tools, home, 'Idle Bench', 'IdleBench');
  await connected(tools, () => analyserLog(simLog));
  console.log('connected to the simulated analyser');
  await page.close();
  // The page's stream ends with it; let the program settle.
  await new Promise((r) => setTimeout(r, 3000));
  const quiet = await measure(proc.pid, 'no page', 0.5);

  page = await browser.newPage({viewport: {width: 1280, height: 860}});
  await page.goto(url);
  tools = pageTools(page);
  await tools.until('the main window with live values', () => {
    const main = window.orvaneState?.state.windows[0];
    const strip = main && (main.children || []).find((c) => c.id === 1021);
    return strip && (strip.svg || '').includes('>Data Mode<');
  }, null, 30000);
  await new Promise((r) => setTimeout(r, 3000));
  const look = () => page.evaluate(() => ({version: window.orvaneState.version,
    received: window.orvaneState.received, at: performance.now()}));
  const before = await look();
  const watched = await measure(proc.pid, 'one page, live panel', 2);
  const after = await look();
  const minutes = (after.at - before.at) / 60000;
  const changes = (after.version - before.version) / (minutes * 60);
  const perMinute = (after.received - before.received) / minutes;
  const small = perMinute < 100 * 1024;
  console.log(`the page was told of ${changes.toFixed(1)} changes/s and received ` +
    `${(perMinute / 1024).toFixed(1)} KB a minute (target < 100 KB: ${small ? 'ok' : 'OVER'})`);
  ok = quiet && watched && small;
} finally {
  await browser.close();
  proc.kill('SIGTERM');
}
process.exit(ok ? 0 : 1);
