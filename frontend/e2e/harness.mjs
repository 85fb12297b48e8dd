// Starts a program that serves the page, finds the address it prints, and
// opens it in Debian's Chromium. Everything stays on 127.0.0.1.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

export const build = process.env.ORVANE_BUILD || path.resolve('build');
// Screenshots and what a failed test leaves; a run of its own has its own.
export const shots = process.env.ORVANE_E2E_OUT || path.join(build, 'e2e');
// Programs still running are listed here, one file a process id, so that
// run.sh can end what a test that was itself killed left behind.
const runningDir = process.env.ORVANE_E2E_RUNNING || '';
// How long a test waits for one state (a window, a text, the program's
// start or end) before it fails: long, because a loaded machine may hold a
// program or the browser back for many seconds. A scenario that hangs is
// ended by its own limit as a whole.
export const waitMs = Number(process.env.ORVANE_E2E_WAIT_MS || 60000);

const homes = [];
const programs = new Set();
process.on('exit', () => {
  // Whatever happened, no program outlives its test.
  for (const proc of programs) {
    if (proc.exitCode === null && proc.signalCode === null) proc.kill('SIGKILL');
    forget(proc);
  }
  for (const home of homes) fs.rmSync(home, {recursive: true, force: true});
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    console.log(`stopped by ${signal}`);
    process.exit(1);
  });
}

function forget(proc) {
  programs.delete(proc);
  if (runningDir && proc.pid) fs.rmSync(path.join(runningDir, String(proc.pid)), {force: true});
}

// A folder that goes when the test ends.
export function tempHome(name) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), `orvane-${name}-`));
  homes.push(home);
  return home;
}

// Resolves with {proc, url, output} once the program printed its address.
// env adds variables to the program's environment. Unless args name a port
// (or freePort is false), the program takes a free one: a test never takes
// the port a person's program keeps, nor another test's.
export function startProgram(program, args, {timeoutMs = waitMs, env = {}, freePort = true} = {}) {
  if (freePort && !args.includes('--port')) args = [...args, '--port', '0'];
  return new Promise((resolve, reject) => {
    const proc = spawn(program, args, {stdio: ['ignore', 'pipe', 'pipe'], env: {...process.env, ...env}});
    programs.add(proc);
    if (runningDir && proc.pid) {
      fs.mkdirSync(runningDir, {recursive: true});
      fs.writeFileSync(path.join(runningDir, String(proc.pid)), program + '\n');
    }
    let out = '';
    let err = '';
    const output = () => out + err;
    const timer = setTimeout(() => {
      proc.kill('SIGKILL');
      reject(new Error(`no address printed within ${timeoutMs} ms\n${output()}`));
    }, timeoutMs);
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/(http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32})/);
      if (m) { clearTimeout(timer); resolve({proc, url: m[1], output}); }
    });
    proc.stderr.on('data', (d) => { err += d; });
    proc.on('exit', (code, signal) => {
      clearTimeout(timer);
      forget(proc);
      reject(new Error(`${program} ended (${code ?? signal}) before printing its address\n${output()}`));
    });
  });
}

// The program's exit code, or 'killed' when it had to be killed after
// timeoutMs.
export function exited(proc, timeoutMs = waitMs) {
  if (proc.exitCode !== null) return Promise.resolve(proc.exitCode);
  if (proc.signalCode !== null) return Promise.resolve(proc.signalCode);
  return new Promise((resolve) => {
    const timer = setTimeout(() => { proc.kill('SIGKILL'); resolve('killed'); }, timeoutMs);
    proc.on('exit', (code, signal) => { clearTimeout(timer); resolve(code ?? signal); });
  });
}

export async function openBrowser() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    timeout: waitMs,
    // No background traffic: this machine's network is closed.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  // Every page a scenario opens is looked at whenever it checks something;
  // closing the browser reports what was found wrong.
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async (...args) => {
    const page = await newPage(...args);
    watched.add(page);
    page.on('close', () => watched.delete(page));
    return page;
  };
  const close = browser.close.bind(browser);
  browser.close = async (...args) => {
    await pageChecks;
    await close(...args);
    if (reportPageFaults()) throw new Error('failed: the page drew what the program hid');
  };
  return browser;
}

// The pages checked at each check(), and what those checks found (each fault
// once, where it was first seen).
const watched = new Set();
let pageChecks = Promise.resolve();
const pageFaults = new Map();
process.on('exit', () => {
  if (reportPageFaults()) process.exitCode = 1;
});
function reportPageFaults() {
  if (!pageFaults.size) return false;
  const faults = [...pageFaults.values()];
  pageFaults.clear();
  console.log(`FAIL the page: ${faults.length} faults\n  ${faults.join('\n  ')}`);
  process.exitCode = 1;
  return true;
}

// Controls the program marks hidden that have a box on the page, in every
// window the page shows now: the dialog's caption and the control's id (a
// path of ids within hosted controls and pages).
export function hiddenControlsDrawn(page) {
  return page.evaluate(() => {
    const found = [];
    const look = (caption, w, path) => {
      for (const c of w.children || []) {
        const at = path.concat(c.id);
        if (!c.visible) {
          const node = document.querySelector(`.ctl[data-h="${c.h}"]`);
          if (node && node.getClientRects().length > 0) {
            found.push(`hidden control drawn: dialog "${caption}", control ${at.join('/')} (${c.kind})`);
          }
          continue;  // what it holds is hidden with it
        }
        look(caption, c, at);
      }
    };
    for (const w of window.orvaneState?.state?.windows || []) look(w.text, w, []);
    return found;
  });
}

// Fails, naming each control, when a control the program hid is drawn.
export async function checkHiddenControls(page, where) {
  const found = await hiddenControlsDrawn(page);
  if (found.length) throw new PageFault(found, where);
}

class PageFault extends Error {
  constructor(found, where) {
    super(`failed at "${where}": ${found.join('; ')}`);
    this.found = found;
    this.where = where;
  }
}

// What the page must keep at every step of every scenario, whatever it does.
export async function checkPage(page, where) {
  await checkHiddenControls(page, where);
}

export async function screenshot(page, name) {
  fs.mkdirSync(shots, {recursive: true});
  const file = path.join(shots, name);
  // The page redraws as the program changes (a new menu state makes a new
  // frame): shoot the window's place, found again if it was just replaced.
  let box = null;
  for (let i = 0; i < 20 && !box; ++i) {
    box = await page.locator('#windows .frame').first().boundingBox({timeout: 1000}).catch(() => null);
    if (!box) await new Promise((r) => setTimeout(r, 50));
  }
  await page.screenshot(box ? {path: file, clip: box} : {path: file});
  return file;
}

export function check(condition, what) {
  if (!condition) throw new Error('failed: ' + what);
  console.log('ok: ' + what);
  // The pages as they are now: what is found is reported when the browser
  // closes (a page that is closing or loading is not a fault).
  for (const page of watched) {
    pageChecks = pageChecks.then(() => checkPage(page, what)).catch((e) => {
      if (!(e instanceof PageFault)) return;
      for (const f of e.found) if (!pageFaults.has(f)) pageFaults.set(f, `${f} (at "${e.where}")`);
    });
  }
}

// A browser scenario on one of the front end's demo programs
// (frontend/orvane_NAME_demo): bounded as a whole, skipped where the program
// is not built (failed in CI). Starts it on a new home folder and opens its
// page; close() closes the browser and ends the program if it still runs.
export async function openDemo(name, title, {viewport, limitMs = 50000}) {
  const program = path.join(build, 'frontend', `orvane_${name}_demo`);
  const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
  const limit = Number(process.env.ORVANE_E2E_LIMIT_MS || limitMs);
  let proc = null;
  const stop = (why, code) => {
    console.log(why);
    if (proc && proc.exitCode === null) proc.kill('SIGKILL');
    process.exit(code);
  };
  setTimeout(() => stop(`FAIL ${title} browser test: longer than ${limit} ms`, 1), limit).unref();
  if (!fs.existsSync(program)) {
    stop(`${strict ? 'FAIL' : 'SKIP'} ${title} browser test: ${program} is not built`, strict ? 1 : 0);
  }
  const started = await startProgram(program, ['--home', tempHome(name)]);
  proc = started.proc;
  const browser = await openBrowser();
  const close = async () => {
    await browser.close();
    if (proc.exitCode === null) proc.kill('SIGKILL');
  };
  try {
    const page = await browser.newPage({viewport});
    page.setDefaultTimeout(waitMs);
    await page.goto(started.url);
    return {proc, page, close};
  } catch (e) {
    await close();
    throw e;
  }
}
