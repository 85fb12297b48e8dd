// The page's own layout checks (harness.mjs) on windows made for them: the
// real page (web/) draws states written here, with no program behind it, and
// the checks must find exactly the faults planted in each window (controls
// over one another, on a group's caption, outside their window, page or
// painted control; tabs past their control; painted texts over one another
// or under a control; a caption cut) and nothing in what a window means to
// overlap (a group box and its controls, a frame, a tab control and its pages,
// a control that draws nothing, a hidden one, a label beside its field).
import fs from 'node:fs';
import path from 'node:path';
import {check, openBrowser, takeLayoutFaults, waitMs} from './harness.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const web = path.resolve(here, '../web');
const fonts = '/usr/share/fonts/truetype/liberation2';
const origin = 'http://orvane.test';
const limit = Number(process.env.ORVANE_E2E_LIMIT_MS || 60000);
setTimeout(() => {
  console.log(`FAIL layout checks browser test: longer than ${limit} ms`);
  process.exit(1);
}, limit).unref();

// ---- windows as the program describes them ----
let nextHandle = 10;
const control = (kind, id, rect, more = {}) => ({h: nextHandle++, id, kind, text: '', rect, visible: true,
  enabled: true, tabstop: false, focus: false, children: [], ...more});
const push = (id, text, rect, more) => control('button', id, rect, {text, button: 'push', checked: 0, pushed: false, ...more});
const checkBox = (id, text, rect) => control('button', id, rect, {text, button: 'check', checked: 0, pushed: false});
const group = (id, text, rect) => control('button', id, rect, {text, button: 'group', checked: 0, pushed: false});
const label = (id, text, rect, more) => control('static', id, rect, {text, align: 'left', border: false, ...more});
const edit = (id, rect) => control('edit', id, rect, {readonly: false, multiline: false, password: false,
  number: false, limit: 0});
const font = {face: 'MS Sans Serif', size: 11, line: 13, bold: false, fixed: false};
const page = (id, rect, children) => control('dialog', id, rect, {children, font});
const tabs = (id, rect, texts, width, children) => control('tab', id, rect, {tabs: texts,
  tabRects: texts.map((t, i) => [2 + i * width, 2, width, 18]), sel: 0, children});
// A picture of texts, each [text, x, y (baseline), width], in 13 px type.
const svg = ([, , width, height], texts) => `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" ` +
  `height="${height}" viewBox="0 0 ${width} ${height}">\n` +
  texts.map(([text, x, y, length, height]) => (text === '#fill'
    ? `<rect x="${x}" y="${y}" width="${length}" height="${height}" fill="#d4d0c8"/>`
    : `<text x="${x}" y="${y}" font-family="Liberation Sans, sans-serif" ` +
    `font-size="13px" fill="#000000" textLength="${length}" lengthAdjust="spacingAndGlyphs" ` +
    `xml:space="preserve">${text}</text>`)).join('\n') + '\n</svg>\n';
const painted = (id, rect, texts, children = []) => control('custom', id, rect, {svg: svg(rect, texts), children});
const windowOf = (caption, rect, children, more = {}) => ({h: nextHandle++, id: 900, kind: 'dialog', text: caption,
  rect, visible: true, enabled: true, tabstop: false, focus: false, sysmenu: true, font, children, ...more});

// Each window with the faults the checks must report in it, no more.
const cases = [
  {caption: 'Meant', expect: [], children: [
    label(-1, 'Name', [10, 10, 40, 13]),
    edit(11, [50, 8, 100, 20]),
    // Buttons side by side that touch.
    push(1, 'OK', [10, 200, 60, 22]),
    push(2, 'Cancel', [70, 200, 60, 22]),
    // A hidden one over them, an empty label over the field.
    push(3, 'Hidden', [20, 200, 80, 22], {visible: false}),
    label(-1, '', [45, 8, 60, 20]),
    // A group box with its controls inside, under its caption.
    group(20, 'Axis', [160, 5, 150, 70]),
    checkBox(21, 'Auto', [170, 22, 80, 13]),
    edit(22, [170, 40, 60, 20]),
    // A frame around a button.
    label(-1, '', [160, 90, 150, 40], {border: true}),
    push(23, 'Apply', [170, 100, 60, 22]),
    // A tab control with its page and a label over the page's place.
    tabs(30, [10, 40, 140, 150], ['One', 'Two'], 50, [page(31, [2, 24, 136, 120], [push(32, 'Go', [5, 5, 40, 20])])]),
    label(33, 'On the page', [20, 120, 100, 13]),
    // A painted control: rows apart, a text drawn twice in its place, a
    // button it hosts beside its texts and its face under it, a text that a
    // panel painted later covers and the panel's own text over it.
    painted(40, [160, 140, 200, 90], [['PAR', 5, 15, 30], ['1200', 60, 15, 30], ['Pn', 5, 31, 20],
      ['Pn', 5, 31, 20], ['->', 160, 16, 14], ['0:00', 5, 60, 30], ['#fill', 0, 45, 100, 30],
      ['Results:', 5, 62, 50]], [push(41, '->', [150, 2, 40, 20])]),
  ]},
  {caption: 'Over', expect: [/control 1 \(overlap\) "OK": control 2 \(button "Cancel"\) lies over it/], children: [
    push(1, 'OK', [10, 10, 60, 22]),
    push(2, 'Cancel', [50, 10, 60, 22]),
  ]},
  {caption: 'Group', expect: [
    /control 20 \(overlap\) "Axis": control 22 \(check box "Across"\) lies over it/,
    /control 20 \(group\) "Axis": control 21 \(edit\) lies on its caption/,
    /control 30 \(group\) "A caption much longer than its box": (text|caption beyond its box)/,
  ], children: [
    group(20, 'Axis', [10, 5, 150, 70]),
    edit(21, [20, 6, 60, 16]),
    checkBox(22, 'Across', [20, 65, 80, 13]),
    group(30, 'A caption much longer than its box', [10, 100, 60, 40]),
  ]},
  {caption: 'Outside', expect: [
    /control 1 \(outside\) "Past": partly outside its window/,
    /control 2 \(outside\) "Below": wholly outside its window/,
    /control 32 in 31 in 30 \(outside\) "Off": partly outside its dialog/,
    /control 30 \(tab\) "Three": wholly outside its tab control, with no scroll arrows/,
    /control 30 \(tab\) "Two": partly outside its tab control, with no scroll arrows/,
    /control 42 in 40 \(outside\) "Out": partly outside its custom/,
  ], children: [
    push(1, 'Past', [280, 10, 60, 22]),
    push(2, 'Below', [10, 260, 60, 22]),
    tabs(30, [10, 40, 140, 150], ['One', 'Two', 'Three'], 90, [page(31, [2, 24, 136, 120], [push(32, 'Off', [100, 5, 60, 20])])]),
    painted(40, [160, 40, 120, 90], [['Text', 5, 15, 30]], [push(42, 'Out', [90, 60, 60, 20])]),
  ], rect: [0, 0, 320, 240]},
  {caption: 'Arrows', expect: [], children: [
    {...tabs(30, [10, 10, 140, 150], ['One', 'Two', 'Three'], 90, []), tabArrows: [100, 2, 36, 18],
      tabScroll: [false, true]},
  ]},
  {caption: 'Painted', expect: [
    /control 40 \(painted\) "Fl\[1\] = 414": drawn over "MODLed"/,
    /control 40 \(painted\) "Pn": drawn over "@ 19:38:46"/,
    /control 40 \(painted\) "0\.42": under control 41 \(button "->"\)/,
  ], children: [
    painted(40, [10, 10, 300, 200], [['Pn', 5, 100, 20], ['@ 19:38:46', 10, 104, 70], ['Fl[1] = 414', 5, 160, 70],
      ['MODLed', 8, 165, 50], ['0.42', 100, 15, 30]], [push(41, '->', [110, 2, 40, 20])]),
  ]},
  {caption: 'Dialog paint', expect: [
    /control \? \(painted\) "Title": drawn over "RH \(200\)"/,
    /control \? \(painted\) "Hidden text": under control 1 \(button "OK"\)/,
  ], children: [push(1, 'OK', [10, 100, 60, 22])],
  svg: svg([0, 0, 300, 200], [['Title', 100, 20, 40], ['RH (200)', 120, 22, 60], ['Hidden text', 12, 115, 80]])},
];

if (!fs.existsSync(path.join(web, 'app.js'))) {
  console.log(`FAIL layout checks browser test: no page in ${web}`);
  process.exit(1);
}
const browser = await openBrowser();
const failures = [];
try {
  const context = await browser.newContext({viewport: {width: 900, height: 700}});
  const tab = await context.newPage();
  tab.setDefaultTimeout(waitMs);
  // The page's files as the program serves them; no program answers.
  await tab.route(`${origin}/**`, (route) => {
    const url = new URL(route.request().url());
    const file = url.pathname === '/' ? 'index.html' : url.pathname.slice(1);
    const types = {html: 'text/html', js: 'text/javascript', css: 'text/css', svg: 'image/svg+xml', ttf: 'font/ttf'};
    const fontFile = {'fonts/sans.ttf': 'LiberationSans-Regular.ttf', 'fonts/sans-bold.ttf': 'LiberationSans-Bold.ttf',
      'fonts/mono.ttf': 'LiberationMono-Regular.ttf'}[file];
    const from = fontFile ? path.join(fonts, fontFile) : path.join(web, file);
    if (!/^[\w./-]+$/.test(file) || file.includes('..') || !fs.existsSync(from)) return route.fulfill({status: 404});
    return route.fulfill({status: 200, contentType: types[path.extname(from).slice(1)] || 'text/plain',
      body: fs.readFileSync(from)});
  });
  await tab.goto(`${origin}/`);
  await tab.waitForFunction(() => typeof onStream === 'function');
  let version = 0;
  for (const c of cases) {
    const w = windowOf(c.caption, c.rect || [0, 0, 380, 260], c.children, c.svg ? {svg: c.svg} : {});
    const state = {run: 'checks', title: 'Orvane', windows: [w], files: [], boxes: [], popups: [], notes: [],
      tones: [], awake: false, focus: 0};
    await tab.evaluate(([s, v]) => onStream({kind: 'state', state: s, version: v}), [state, ++version]);
    await tab.waitForFunction((caption) => document.querySelector('#windows .frame .caption span')?.textContent === caption,
      c.caption);
    const found = await takeLayoutFaults(tab);
    const unmatched = found.filter((f) => !c.expect.some((e) => e.test(f)));
    const missing = c.expect.filter((e) => !found.some((f) => e.test(f)));
    for (const f of unmatched) failures.push(`window "${c.caption}": not planted, yet found: ${f}`);
    for (const e of missing) failures.push(`window "${c.caption}": planted, not found: ${e}`);
    if (!unmatched.length && !missing.length) {
      check(true, `window "${c.caption}": ${c.expect.length ? 'found ' + found.length + ' planted faults' : 'nothing found'}`);
    }
  }
} catch (e) {
  failures.push(`the windows could not be gone through: ${e.message.split('\n')[0]}`);
} finally {
  await browser.close();
}
if (failures.length) {
  console.log(`FAIL layout checks: ${failures.length} faults\n  ${failures.join('\n  ')}`);
  process.exit(1);
}
console.log('PASS layout checks');
