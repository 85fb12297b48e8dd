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
  // A fault that no step looked at since still fails the test.
  if (layoutFaults.length > layoutFaultsTaken) {
    console.log(`FAIL texts cut or overlapping on the page:\n  ${layoutFaults.slice(layoutFaultsTaken).join('\n  ')}`);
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
  // Every page of every scenario has its layout checked as it goes
  // (browser.newPage makes its context through newContext).
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    await watchLayout(context);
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

const layoutFaults = [];
let layoutFaultsTaken = 0;

// The page's own checks of what it draws. The page looks after every change
// it draws (at most every 200 ms, once the program's font is loaded) and
// reports each fault once, by window caption, control ids and text;
// check() and layoutHolds() fail on any fault reported since. Three kinds:
//
// Text fit: every text the page shows must fit its box, as the window holds
// it. A box is measured as the window clips it: its client box plus one
// pixel (the browser rounds the text's fractional width up). Where the
// window itself cuts, the page does too and nothing is reported:
// - an edit scrolls its text, and a drop-down list or list box shows what
//   its width holds;
// - a list view's or grid's cell ends in "..." where its column is narrower;
// - a push button's line may pass into its edges (it is centred over them);
// - a static shows the lines of its own (CR LF) that its height holds: only
//   those are measured.
// Painted pictures are checked from their SVG: a text must lie inside the
// picture and inside the clip it was drawn with (a clip less than 2 pixels
// wide shows nothing of it, as in the window, and is not counted).
//
// Overlap: the controls of one window (the children of a dialog, of a page,
// of a painted control) lie apart, and so do the texts of a painted picture,
// which no control of its window covers either. Two boxes overlap when each
// reaches more than a pixel into the other both ways; a control's box is the
// one the page draws (a combo box closed). What a window means to overlap:
// - a group box, or a frame (a bordered static without text), and the
//   controls it encloses whole, as long as none lies on the group's caption;
// - a tab control and the controls of its pages, wholly below its tabs;
// - a control that draws nothing: a static without text or border, a
//   painted control without a picture, a group box under a painted text;
// - a text painted again at its own place with its own words, or covered
//   whole by a fill painted after it (a panel over a graph).
// A painted text is measured as it is drawn: from its x over the length the
// program gave it, from three quarters of its font size above its baseline
// (the capitals' tops) to its baseline, or its descent below where a letter
// goes down there, within its clip.
//
// Outside: every control lies within its parent (a dialog's client area, a
// page, a painted control, a tab control), and
// every tab within its tab control's strip, unless the control shows scroll
// arrows that reach the tabs past its edge.
function layoutInPage() {
  const faults = [];
  const slack = 1;
  const captionOf = (frame) => frame.querySelector(':scope > .caption > span')?.textContent || '';
  const pathOf = (frame, node) => {
    const path = [];
    for (let n = node.closest('.ctl'); n && frame.contains(n); n = n.parentElement.closest('.ctl')) {
      path.push(n.dataset.id);
    }
    return path;
  };
  const report = (frame, node, what, text, detail, other = '') => {
    const caption = captionOf(frame);
    const path = pathOf(frame, node);
    faults.push({key: `${caption}|${path.join('/')}|${what}|${text}|${other}`,
      text: `window "${caption}", control ${path.join(' in ') || '?'} (${what}) ` +
        `${JSON.stringify(text)}: ${detail}`});
  };
  const cut = (frame, node, what, text, detail) => report(frame, node, what, text, detail);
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

  // Boxes: {l, t, r, b} in the page's pixels.
  const boxOf = (node) => {
    const r = node.getBoundingClientRect();
    return {l: r.left, t: r.top, r: r.right, b: r.bottom};
  };
  // Inside the node's border, where its children lie.
  const innerOf = (node) => {
    const r = node.getBoundingClientRect();
    const l = r.left + node.clientLeft;
    const t = r.top + node.clientTop;
    return {l, t, r: l + node.clientWidth, b: t + node.clientHeight};
  };
  const meet = (a, b) => Math.min(a.r, b.r) - Math.max(a.l, b.l) > slack &&
    Math.min(a.b, b.b) - Math.max(a.t, b.t) > slack;
  const within = (a, b) => a.l >= b.l - slack && a.t >= b.t - slack && a.r <= b.r + slack && a.b <= b.b + slack;
  const shift = (a, dx, dy) => ({l: a.l + dx, t: a.t + dy, r: a.r + dx, b: a.b + dy});
  const cross = (a, b) => ({l: Math.max(a.l, b.l), t: Math.max(a.t, b.t), r: Math.min(a.r, b.r),
    b: Math.min(a.b, b.b)});
  const size = (a) => `${Math.round(a.r - a.l)} x ${Math.round(a.b - a.t)} px`;

  const kinds = ['button', 'static', 'edit', 'combobox', 'listbox', 'listview', 'tab', 'spin', 'slider',
    'progress', 'treeview', 'grid', 'custom', 'dialog', 'window'];
  const kindOf = (node) => {
    if (node.matches('fieldset')) return 'group';
    if (node.matches('label.check')) return 'check box';
    if (node.matches('label.radio')) return 'radio button';
    return kinds.find((k) => node.classList.contains(k)) || 'control';
  };
  const textOf = (node) => {
    const own = node.matches('fieldset') ? node.querySelector(':scope > legend')?.textContent
      : node.matches('.static, button.ctl, label.check, label.radio') ? node.textContent : '';
    const text = (own || '').replace(/\s+/g, ' ').trim();
    return text.length > 40 ? text.slice(0, 37) + '...' : text;
  };
  const named = (node) => {
    const text = textOf(node);
    return `control ${node.dataset.id} (${kindOf(node)}${text ? ' ' + JSON.stringify(text) : ''})`;
  };
  const isFrame = (node) => node.matches('.static.border') && !node.textContent.trim();
  const drawsNothing = (node) => (node.matches('.static') && !node.textContent.trim() &&
    !node.classList.contains('border')) || node.matches('.custom.blank');
  // What a window lays over another control on purpose, by its caption and
  // the controls' ids; the texts of the control under stay clear of those
  // over it all the same.
  const intendedOverlaps = [
    // The main window's live and recording panels lie in the graph's header
    // row, within the graph's rectangle.
    {window: /^Pelno QVT/, over: ['1022', '1026'], under: '1002'},
  ];
  // Controls placed partly outside their parent on purpose, by the ids of
  // the control and its parent and by how far at most: the sliders of the
  // fluorescence results window (in its dialog and in the information
  // window) and of the session graph centre their thumb
  // exactly over the graph's ends, so that their track's end passes the
  // window's edge by a few pixels, which the window clips (the thumb stays
  // inside).
  const intendedOutside = [
    {control: '2024', parent: '275', by: 13},
    {control: '2024', parent: '1072', by: 13},
    {control: '20002', parent: '1071', by: 13},
    {control: '20002', parent: '1070', by: 13},
  ];
  const controlsIn = (container) => [...container.children].filter((n) => n.classList.contains('ctl') && shown(n));

  // A painted picture as drawn: its size and its texts, each with the box of
  // its ink within its clip (null where nothing of it shows). Read again only
  // when the picture changes.
  const pictures = window.orvanePictures || (window.orvanePictures = new WeakMap());
  const pictureOf = (img) => {
    const src = img?.getAttribute('src') || '';
    const kept = pictures.get(img);
    if (kept && kept.src === src) return kept.picture;
    let picture = null;
    const at = src.indexOf(',');
    if (at >= 0 && src.startsWith('data:image/svg+xml')) {
      const svg = new DOMParser().parseFromString(decodeURIComponent(src.slice(at + 1)), 'image/svg+xml');
      const root = svg.documentElement;
      const width = Number(root.getAttribute('width'));
      const height = Number(root.getAttribute('height'));
      const clips = new Map();
      for (const c of svg.querySelectorAll('clipPath')) {
        const r = c.querySelector('rect');
        if (r) clips.set(c.id, ['x', 'y', 'width', 'height'].map((k) => Number(r.getAttribute(k))));
      }
      // Fills drawn after a text cover it where they lie over it whole (a
      // panel drawn over a graph): such a text shows nothing.
      const fills = [];
      const order = new Map();
      for (const e of svg.querySelectorAll('rect, path, text')) {
        order.set(e, order.size);
        if (e.closest('clipPath, marker') || e.tagName === 'text') continue;
        const fill = e.getAttribute('fill');
        if (!fill || fill === 'none' || e.getAttribute('fill-opacity') === '0') continue;
        if (e.tagName === 'rect') {
          const [x, y, w, h] = ['x', 'y', 'width', 'height'].map((k) => Number(e.getAttribute(k)));
          fills.push({at: order.get(e), box: {l: x, t: y, r: x + w, b: y + h}});
        } else {
          for (const m of (e.getAttribute('d') || '').matchAll(/M(-?[\d.]+),(-?[\d.]+)h(-?[\d.]+)v(-?[\d.]+)h-?[\d.]+z/g)) {
            const [x, y, w, h] = m.slice(1).map(Number);
            fills.push({at: order.get(e), box: {l: Math.min(x, x + w), t: Math.min(y, y + h),
              r: Math.max(x, x + w), b: Math.max(y, y + h)}});
          }
        }
      }
      const covered = (t, ink) => fills.some((f) => f.at > order.get(t) && within(ink, f.box));
      const texts = [];
      for (const t of svg.querySelectorAll('text[textLength]')) {
        const text = t.textContent;
        if (!text.trim()) continue;
        const x = Number(t.getAttribute('x'));
        const y = Number(t.getAttribute('y'));
        const font = parseFloat(t.getAttribute('font-size')) || 0;
        const right = x + Number(t.getAttribute('textLength'));
        let [left, end] = [0, width];
        let area = {l: 0, t: 0, r: width, b: height};
        const g = t.parentElement?.getAttribute('clip-path')?.match(/#([^)]+)\)/);
        const clip = g && clips.get(g[1]);
        if (clip) {
          [left, end] = [Math.max(left, clip[0]), Math.min(end, clip[0] + clip[2])];
          area = cross(area, {l: clip[0], t: clip[1], r: clip[0] + clip[2], b: clip[1] + clip[3]});
        }
        // Below the baseline only where a letter goes down there.
        const descent = /[gjpqyQ,;()[\]{}|@$µ_]/.test(text) ? Math.floor((font + 2) / 5) : 0;
        const ink = cross({l: x, t: y - 0.75 * font, r: right, b: y + descent}, area);
        const seen = ink.r - ink.l > slack && ink.b - ink.t > slack && !covered(t, ink) ? ink : null;
        texts.push({text, x, y, right, left, end, ink: seen, at: order.get(t)});
      }
      picture = {width, height, texts, fills};
    }
    pictures.set(img, {src, picture});
    return picture;
  };
  // Texts of one picture over one another: each pair once, the picture's
  // texts taken from the left.
  const paintedOverlaps = (frame, node, picture) => {
    const texts = picture.texts.filter((t) => t.ink).sort((a, b) => a.ink.l - b.ink.l);
    for (let i = 0; i < texts.length; ++i) {
      const a = texts[i];
      for (let j = i + 1; j < texts.length && texts[j].ink.l < a.ink.r - slack; ++j) {
        const b = texts[j];
        if (a.text === b.text && a.x === b.x && a.y === b.y) continue;
        if (meet(a.ink, b.ink)) {
          report(frame, node, 'painted', a.text, `drawn over ${JSON.stringify(b.text)} ` +
            `(${size(cross(a.ink, b.ink))} at ${Math.round(b.ink.l)}, ${Math.round(b.ink.t)})`, b.text);
        }
      }
    }
  };
  // Texts of a picture that controls lie over (their boxes in the picture's
  // pixels).
  const paintedUnder = (frame, node, picture, controls) => {
    for (const t of picture.texts) {
      if (!t.ink) continue;
      for (const c of controls) {
        // A painted control may draw the face of a control it hosts where
        // that control lies: its caption under it is the control's own.
        if (within(t.ink, c.box) && t.text === (c.node.textContent || '').trim()) continue;
        if (meet(t.ink, c.box)) {
          report(frame, node, 'painted', t.text, `under ${named(c.node)} (${size(cross(t.ink, c.box))})`,
            c.node.dataset.id);
        }
      }
    }
  };

  // The controls of one window, apart; each within the window.
  const placed = (frame, container, room) => {
    const controls = controlsIn(container).map((node) => ({node, box: boxOf(node), kind: kindOf(node)}));
    for (const c of controls) {
      const allowed = intendedOutside.find((m) => m.control === c.node.dataset.id &&
        m.parent === container.dataset.id);
      const space = allowed ? {l: room.l - allowed.by, t: room.t, r: room.r + allowed.by, b: room.b} : room;
      if (!within(c.box, space)) {
        const wholly = !meet(c.box, room);
        report(frame, c.node, 'outside', textOf(c.node), `${wholly ? 'wholly' : 'partly'} outside its ` +
          `${container.matches('.client') ? 'window' : kindOf(container)}: ${size(c.box)} at ` +
          `${Math.round(c.box.l - room.l)}, ${Math.round(c.box.t - room.t)} in ${size(room)}`);
      }
      if (c.kind === 'group') {
        const legend = c.node.querySelector(':scope > legend');
        if (legend && legend.textContent.trim()) c.caption = boxOf(legend);
      }
      if (c.kind === 'tab') c.pages = tabPages(c.node);
    }
    const drawn = controls.filter((c) => !drawsNothing(c.node));
    // Where a control holds another as the window means it to.
    const holds = (outer, inner) => within(inner.box, outer.box) &&
      (outer.kind === 'group' || isFrame(outer.node) || (outer.kind === 'tab' && within(inner.box, outer.pages)));
    const caption = captionOf(frame);
    const laidOver = (over, under) => container.matches('.client') && intendedOverlaps.some((m) =>
      m.window.test(caption) && m.over.includes(over.node.dataset.id) && m.under === under.node.dataset.id);
    for (let i = 0; i < drawn.length; ++i) {
      const a = drawn[i];
      for (let j = i + 1; j < drawn.length; ++j) {
        const b = drawn[j];
        if (!meet(a.box, b.box)) continue;
        if (holds(a, b) || holds(b, a)) continue;
        // Laid over a painted control on purpose: none of its texts under it.
        const [over, under] = laidOver(a, b) ? [a, b] : laidOver(b, a) ? [b, a] : [];
        if (over) {
          const img = under.node.querySelector(':scope > img');
          const picture = img && pictureOf(img);
          if (picture) {
            const origin = img.getBoundingClientRect();
            paintedUnder(frame, under.node, picture, [{node: over.node, box: shift(over.box, -origin.left, -origin.top)}]);
          }
          continue;
        }
        report(frame, a.node, 'overlap', textOf(a.node), `${named(b.node)} lies over it (${size(cross(a.box, b.box))})`,
          b.node.dataset.id);
      }
    }
    // A group's caption is text of its own: no control of the group lies on it.
    for (const g of drawn) {
      if (!g.caption) continue;
      for (const c of drawn) {
        if (c === g || holds(c, g)) continue;
        if (meet(g.caption, c.box)) {
          report(frame, g.node, 'group', textOf(g.node), `${named(c.node)} lies on its caption`, c.node.dataset.id);
        }
      }
    }
    return controls;
  };
  // The part of a tab control below its tabs, where its pages lie.
  const tabPages = (node) => {
    const box = innerOf(node);
    let top = box.t;
    const strip = node.querySelector(':scope > .tabs');
    if (strip) top = Math.max(top, boxOf(strip).b);
    for (const b of node.querySelectorAll(':scope > .tabs > button')) top = Math.max(top, boxOf(b).b);
    return {...box, t: top};
  };
  // Scroll arrows of a tab control: buttons of its own besides its tabs.
  const scrolls = (node) => [...node.querySelectorAll('button')].some((b) => shown(b) &&
    b.parentElement !== node.querySelector(':scope > .tabs') &&
    (b.closest('.ctl') === node || b.closest('.ctl.spin')?.parentElement === node));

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
        const strip = node.querySelector(':scope > .tabs');
        const room = strip ? boxOf(strip) : innerOf(node);
        const arrows = scrolls(node);
        for (const b of node.querySelectorAll(':scope > .tabs > button')) {
          const r = boxOf(b);
          if (b.scrollWidth > b.clientWidth + 1 || b.scrollHeight > b.clientHeight + 1) {
            cut(frame, node, 'tab', b.textContent, `text ${b.scrollWidth} x ${b.scrollHeight} in ` +
              `${b.clientWidth} x ${b.clientHeight}`);
          }
          // Across: an unselected tab sits a little lower, its foot under the
          // page's edge, as on the desktop.
          if (!arrows && (r.l < room.l - slack || r.r > room.r + slack)) {
            report(frame, node, 'tab', b.textContent, `${r.l < room.r && r.r > room.l ? 'partly' : 'wholly'} outside its ` +
              `tab control, with no scroll arrows to reach it: ${Math.round(r.l - room.l)}..` +
              `${Math.round(r.r - room.l)} in 0..${Math.round(room.r - room.l)}`);
          }
        }
      } else if (node.matches('.custom')) {
        const img = node.querySelector(':scope > img');
        const picture = img && pictureOf(img);
        if (!picture) continue;
        for (const t of picture.texts) {
          // A cell with no room (a chart's step beyond its right edge) shows nothing.
          if (t.end - t.left < 2) continue;
          // The text's ink, not its advance, must stay inside: half a pixel either way.
          if (t.x < t.left - 1 || t.right > t.end + 1) {
            cut(frame, node, 'painted', t.text, `drawn ${Math.round(t.x)}..${Math.round(t.right)} ` +
              `in ${Math.round(t.left)}..${Math.round(t.end)}`);
          }
        }
        paintedOverlaps(frame, node, picture);
      }
    }
    const client = frame.querySelector(':scope > .client');
    if (!client) continue;
    // Each window's controls: those of the dialog, of its pages and of its
    // painted controls, each set within its parent.
    const containers = [client, ...[...client.querySelectorAll('.ctl')].filter((n) => shown(n) &&
      [...n.children].some((c) => c.classList.contains('ctl')))];
    for (const container of containers) {
      // A window's room is the size the program gave it: while the person
      // drags its size grip the page sizes the client ahead of the program.
      let room = innerOf(container);
      const w = container === client &&
        (window.orvaneState?.state?.windows || []).find((x) => String(x.h) === frame.dataset.h);
      if (w) room = {...room, r: room.l + w.rect[2], b: room.t + w.rect[3]};
      const controls = placed(frame, container, room);
      // A painted control's texts under the controls it hosts; a dialog's
      // own painting under its controls.
      const img = container === client ? client.querySelector(':scope > img.paint')
        : container.matches('.custom') ? container.querySelector(':scope > img') : null;
      const picture = img && shown(img) && pictureOf(img);
      if (!picture) continue;
      const origin = img.getBoundingClientRect();
      const over = controls.filter((c) => !drawsNothing(c.node) && c.kind !== 'group' && !isFrame(c.node))
        .map((c) => ({node: c.node, box: shift(c.box, -origin.left, -origin.top)}));
      paintedUnder(frame, container, picture, over);
      if (container === client) paintedOverlaps(frame, client, picture);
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
      window.orvaneLayoutFault?.(f.text);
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

function noteFault(text) {
  if (!layoutFaults.includes(text)) layoutFaults.push(text);
}

async function watchLayout(context) {
  await context.exposeBinding('orvaneLayoutFault', (source, text) => noteFault(text));
  await context.addInitScript(`window.orvaneLayout = ${layoutInPage.toString()};
    (${watchInPage.toString()})(window.orvaneLayout);`);
}

// The faults reported since the last look; with a page, looks at it now
// first (after it has drawn its last change). Marks them seen.
export async function takeLayoutFaults(page) {
  if (page && !page.isClosed()) {
    const now = await page.evaluate(async () => {
      if (!window.orvaneLayout) return null;
      // Texts are measured in the program's font once it is there.
      await document.fonts.ready;
      await new Promise((resolve) => requestAnimationFrame(resolve));
      return window.orvaneLayout();
    }).catch(() => []);
    // A page of the program without the checks would pass unseen.
    if (now === null && page.url().startsWith('http')) {
      throw new Error('failed: the page\'s layout checks are not installed on ' + page.url());
    }
    for (const f of now || []) noteFault(f.text);
  }
  const found = layoutFaults.slice(layoutFaultsTaken);
  layoutFaultsTaken = layoutFaults.length;
  return found;
}

// Throws on the faults found since the last look (takeLayoutFaults).
export async function layoutHolds(page) {
  const found = await takeLayoutFaults(page);
  if (found.length) throw new Error(`failed: texts cut or overlapping on the page:\n  ${found.join('\n  ')}`);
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
  if (layoutFaults.length > layoutFaultsTaken) {
    const found = layoutFaults.slice(layoutFaultsTaken);
    layoutFaultsTaken = layoutFaults.length;
    throw new Error(`failed: texts cut or overlapping on the page:\n  ${found.join('\n  ')}`);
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

// A browser test on the web demo's dialog gallery (every template of
// resources/dialogs): starts it, opens its page and hands body the page,
// the gallery's frame, its list of templates ("ID  Name  \"Caption\"") and
// open(i), which opens template i and resolves with its handle. body pushes
// what it finds wrong onto failures; the gallery is closed at the end. A
// test that cannot go through the gallery fails, naming where it stopped.
export async function runGallery(title, body) {
  const program = path.join(build, 'frontend', 'orvane_web_demo');
  const {proc, url} = await startProgram(program, ['--home', tempHome('gallery'), '--gallery']);
  const browser = await openBrowser();
  const failures = [];
  try {
    const page = await browser.newPage({viewport: {width: 1280, height: 900}});
    page.setDefaultTimeout(waitMs);
    await page.goto(url);
    const galleryFrame = page.locator('#windows .frame', {hasText: 'Dialog Gallery'});
    await galleryFrame.waitFor();
    const items = await page.evaluate(() =>
      window.orvaneState.state.windows[0].children.find((c) => c.id === 1301).items);
    const open = async (i) => {
      await galleryFrame.locator('.ctl[data-id="1301"] select').selectOption(String(i));
      await page.waitForFunction((i) => window.orvaneState.state.windows[0].children
        .find((c) => c.id === 1301).sel === i, i);
      await galleryFrame.locator('.ctl[data-id="1302"]').click();
      return page.waitForFunction(() => {
        const w = window.orvaneState.state.windows[1];
        return w && document.querySelector(`#layers .frame[data-h="${w.h}"]`) ? w.h : 0;
      }).then((r) => r.jsonValue());
    };
    await body({page, galleryFrame, items, open, failures});
    await galleryFrame.locator('.ctl[data-id="2"]').click();
    check(await exited(proc) === 0, 'the gallery ends when it is closed');
  } catch (e) {
    failures.push(`the gallery could not be gone through: ${e.message.split('\n')[0]}`);
  } finally {
    await browser.close();
    if (proc.exitCode === null) proc.kill('SIGKILL');
  }
  if (failures.length) {
    console.log(`FAIL ${title}: ${failures.length} faults\n  ` + failures.join('\n  '));
    process.exit(1);
  }
  console.log(`PASS ${title}`);
}
