// Starts a program that serves the page, finds the address it prints, and
// opens it in Debian's Chromium. Everything stays on 127.0.0.1.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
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
process.on('exit', (code) => {
  // A cut that no step looked at since still fails the test.
  if (textCuts.length > textCutsTaken) {
    console.log(`FAIL texts cut on the page:\n  ${textCuts.slice(textCutsTaken).join('\n  ')}`);
    if (!code) process.exitCode = 1;
  }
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

// A port nothing listens on, below the range the system hands out for
// outgoing connections (so no connection takes it between two runs).
export async function freePort() {
  for (;;) {
    const port = 20000 + Math.floor(Math.random() * 12000);
    const free = await new Promise((resolve) => {
      const server = net.createServer();
      server.once('error', () => resolve(false));
      server.listen(port, '127.0.0.1', () => server.close(() => resolve(true)));
    });
    if (free) return port;
  }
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

// scrollbars: the scroll bars drawn and taking their room, as a person's
// browser has them (a headless browser hides them unless told).
export async function openBrowser({scrollbars = false} = {}) {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    timeout: waitMs,
    ignoreDefaultArgs: scrollbars ? ['--hide-scrollbars'] : [],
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
  // Every page of every scenario has its texts checked as it goes (browser.newPage
  // makes its context through newContext).
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    await watchTextFit(context);
    return context;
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

// Text fit: every text the page shows must fit its box, as the window
// holds it. The page looks after every change it draws (at most every 200 ms,
// once the program's font is loaded) and reports each text cut, once, by
// window caption, control id and text. check() and textsFit() fail on any
// cut reported since. A box is measured as the window clips it: its client
// box plus one pixel (the browser rounds the text's fractional width up).
// Where the window itself cuts, the page does too and nothing is reported:
// - an edit scrolls its text, and a drop-down list or list box shows what
//   its width holds;
// - a list view's or grid's cell ends in "..." where its column is narrower;
// - a push button's line may pass into its edges (it is centred over them);
// - a static shows the lines of its own (CR LF) that its height holds: only
//   those are measured.
// Painted pictures are checked from their SVG: a text must lie inside the
// picture and inside the clip it was drawn with (a clip less than 2 pixels
// wide shows nothing of it, as in the window, and is not counted).
const textCuts = [];
let textCutsTaken = 0;

function textFitInPage() {
  const faults = [];
  const cut = (frame, node, what, text, detail) => {
    const caption = frame.querySelector(':scope > .caption > span')?.textContent || '';
    const path = [];
    for (let n = node.closest('.ctl'); n && frame.contains(n); n = n.parentElement.closest('.ctl')) {
      path.push(n.dataset.id);
    }
    faults.push({key: `${caption}|${path.join('/')}|${what}|${text}`,
      text: `window "${caption}", control ${path.join(' in ') || '?'} (${what}) ` +
        `${JSON.stringify(text)}: ${detail}`});
  };
  const shown = (node) => node.getClientRects().length > 0 && !node.closest('.hidden') &&
    (!node.checkVisibility || node.checkVisibility({visibilityProperty: true}));
  // The whole lines of its own (CR LF) that a static's height holds, alone:
  // measured outside the page's windows, so that the look changes nothing.
  const firstLines = (node) => {
    const style = getComputedStyle(node);
    const line = parseFloat(style.lineHeight) || node.clientHeight;
    const lines = node.textContent.split(/\r?\n/);
    const keep = Math.max(1, Math.floor((node.clientHeight + 1) / line));
    if (lines.length <= keep) return node;
    const probe = document.createElement('div');
    probe.textContent = lines.slice(0, keep).join('\n');
    Object.assign(probe.style, {position: 'absolute', visibility: 'hidden', left: '0', top: '0',
      font: style.font, whiteSpace: style.whiteSpace, boxSizing: 'content-box', overflow: 'hidden',
      width: node.clientWidth + 'px', height: node.clientHeight + 'px', fontKerning: 'none'});
    document.documentElement.append(probe);
    const measured = {scrollWidth: probe.scrollWidth, scrollHeight: probe.scrollHeight,
      clientWidth: probe.clientWidth, clientHeight: probe.clientHeight, textContent: node.textContent};
    probe.remove();
    return measured;
  };
  const overflows = (frame, node, holder, what) => {
    if (what === 'static') holder = firstLines(node);
    const wide = holder.scrollWidth > holder.clientWidth + 1;
    // A push button centres its one line over its whole height, edges
    // included, as the window draws it: a small button's line may pass
    // into its edges.
    const room = what === 'button' ? node.offsetHeight : holder.clientHeight;
    const tall = holder.scrollHeight > room + 1;
    if (wide || tall) {
      cut(frame, node, what, holder.textContent, `text ${holder.scrollWidth} x ${holder.scrollHeight} ` +
        `in ${holder.clientWidth} x ${holder.clientHeight}`);
    }
  };
  for (const frame of document.querySelectorAll('.frame')) {
    for (const node of frame.querySelectorAll('.ctl')) {
      if (!shown(node)) continue;
      if (node.matches('.static, button.ctl, label.check, label.radio')) {
        overflows(frame, node, node, node.matches('.static') ? 'static' : node.tagName === 'BUTTON' ? 'button' :
          node.classList.contains('check') ? 'check box' : 'radio button');
      } else if (node.matches('fieldset.ctl')) {
        const legend = node.querySelector(':scope > legend');
        if (!legend) continue;
        overflows(frame, node, legend, 'group');
        const l = legend.getBoundingClientRect();
        const b = node.getBoundingClientRect();
        if (l.right > b.right + 1 || l.left < b.left - 1) {
          cut(frame, node, 'group', legend.textContent, 'caption beyond its box');
        }
      } else if (node.matches('.tab')) {
        const box = node.getBoundingClientRect();
        for (const b of node.querySelectorAll(':scope > .tabs > button')) {
          const r = b.getBoundingClientRect();
          if (b.scrollWidth > b.clientWidth + 1 || b.scrollHeight > b.clientHeight + 1) {
            cut(frame, node, 'tab', b.textContent, `text ${b.scrollWidth} x ${b.scrollHeight} in ` +
              `${b.clientWidth} x ${b.clientHeight}`);
          } else if (r.left < box.right - 1 && r.right > box.right + 1) {
            cut(frame, node, 'tab', b.textContent, 'the tab runs past its control');
          }
        }
      } else if (node.matches('.custom')) {
        const img = node.querySelector(':scope > img');
        const src = img?.getAttribute('src') || '';
        const at = src.indexOf(',');
        if (at < 0 || !src.startsWith('data:image/svg+xml')) continue;
        const svg = new DOMParser().parseFromString(decodeURIComponent(src.slice(at + 1)), 'image/svg+xml');
        const root = svg.documentElement;
        const width = Number(root.getAttribute('width'));
        const clips = new Map();
        for (const c of svg.querySelectorAll('clipPath')) {
          const r = c.querySelector('rect');
          if (r) clips.set(c.id, ['x', 'y', 'width', 'height'].map((k) => Number(r.getAttribute(k))));
        }
        for (const t of svg.querySelectorAll('text[textLength]')) {
          const text = t.textContent;
          if (!text.trim()) continue;
          const x = Number(t.getAttribute('x'));
          const right = x + Number(t.getAttribute('textLength'));
          let [left, end] = [0, width];
          const g = t.parentElement?.getAttribute('clip-path')?.match(/#([^)]+)\)/);
          const clip = g && clips.get(g[1]);
          if (clip) [left, end] = [Math.max(left, clip[0]), Math.min(end, clip[0] + clip[2])];
          // A cell with no room (a chart's step beyond its right edge) shows nothing.
          if (end - left < 2) continue;
          // The text's ink, not its advance, must stay inside: half a pixel either way.
          if (x < left - 1 || right > end + 1) {
            cut(frame, node, 'painted', text, `drawn ${Math.round(x)}..${Math.round(right)} ` +
              `in ${Math.round(left)}..${Math.round(end)}`);
          }
        }
      }
    }
  }
  return faults;
}

// The page's part: looks after each change it draws.
function watchInPage(check) {
  let pending = false;
  let last = 0;
  const seen = new Set();
  const run = () => {
    pending = false;
    if (document.fonts.status !== 'loaded') { later(); return; }
    last = Date.now();
    for (const f of check()) {
      if (seen.has(f.key)) continue;
      seen.add(f.key);
      window.orvaneTextCut?.(f.text);
    }
  };
  const later = () => {
    if (pending) return;
    pending = true;
    setTimeout(() => requestAnimationFrame(run), Math.max(0, 200 - (Date.now() - last)));
  };
  const start = () => {
    new MutationObserver(later).observe(document.body, {subtree: true, childList: true,
      characterData: true, attributes: true, attributeFilter: ['class', 'style', 'src']});
    later();
  };
  if (document.body) start();
  else document.addEventListener('DOMContentLoaded', start);
}

async function watchTextFit(context) {
  await context.exposeBinding('orvaneTextCut', (source, text) => {
    if (!textCuts.includes(text)) textCuts.push(text);
  });
  await context.addInitScript(`window.orvaneTextFit = ${textFitInPage.toString()};
    (${watchInPage.toString()})(window.orvaneTextFit);`);
}

// Throws on the texts cut since the last look; with a page, looks at it now
// first (after it has drawn its last change).
export async function textsFit(page) {
  if (page && !page.isClosed()) {
    const now = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
      resolve(!window.orvaneTextFit ? null : document.fonts.status === 'loaded' ? window.orvaneTextFit() : []))))
      .catch(() => []);
    // A page of the program without the check would pass unseen.
    if (now === null && page.url().startsWith('http')) {
      throw new Error('failed: the text-fit check is not installed on ' + page.url());
    }
    for (const f of now || []) if (!textCuts.includes(f.text)) textCuts.push(f.text);
  }
  const cuts = textCuts.slice(textCutsTaken);
  textCutsTaken = textCuts.length;
  if (cuts.length) throw new Error(`failed: texts cut on the page:\n  ${cuts.join('\n  ')}`);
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
  if (textCuts.length > textCutsTaken) {
    const cuts = textCuts.slice(textCutsTaken);
    textCutsTaken = textCuts.length;
    throw new Error(`failed: texts cut on the page:\n  ${cuts.join('\n  ')}`);
  }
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
