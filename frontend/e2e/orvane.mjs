// orvane itself, as a newcomer uses it: on a new application folder with the
// simulated analyser, create a user and log in, see the main window fill the
// page with live values, the graph and the status strip, send new control
// values, record by key press, and find the data file on disk. Prints how
// long an analyser line takes to reach the page. A screenshot of the main
// window goes into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, openBrowser, screenshot, shots, startProgram, tempHome} from './harness.mjs';

const program = path.join(build, 'app', 'orvane');
// In CI (and when asked) a test that cannot run fails instead of skipping.
const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
const scenarioLimitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || 180000);
const userName = 'Anna Smith';
const userFolderName = 'AnnaSmith';

let proc = null;
let output = () => '';
let current = 'start';
let page = null;
function stop(why, code) {
  console.log(why);
  if (proc && proc.exitCode === null) proc.kill('SIGKILL');
  process.exit(code);
}
function skip(why) {
  stop((strict ? 'FAIL' : 'SKIP') + ' orvane browser test: ' + why, strict ? 1 : 0);
}
// Every wait below has its own bound; this one is for the whole scenario.
setTimeout(() => stop(`FAIL orvane browser test: the scenario took longer than ${scenarioLimitMs} ms, ` +
  `at step "${current}"`, 1), scenarioLimitMs).unref();

if (!fs.existsSync(program)) skip(`${program} is not built`);
// The post-mortem files of an earlier run would mislead.
for (const f of ['orvane-failed.png', 'orvane-failed.json', 'orvane-failed-analyser.log']) {
  fs.rmSync(path.join(shots, f), {force: true});
}

const home = tempHome('app');
const scratch = tempHome('run');
const simLog = path.join(scratch, 'analyser.log');

// What the simulated analyser received ("in") and sent ("out"), in order.
function analyserLog() {
  if (!fs.existsSync(simLog)) return [];
  return fs.readFileSync(simLog, 'utf8').split('\n').filter((l) => l.trim())
    .map((l) => JSON.parse(l));
}

// Waits in the page until fn(arg) holds for the program's state; a clear
// message when it does not within timeoutMs.
async function until(what, fn, arg, timeoutMs = 10000) {
  try {
    const handle = await page.waitForFunction(fn, arg, {timeout: timeoutMs, polling: 50});
    return await handle.jsonValue();
  } catch (e) {
    throw new Error(`waited ${timeoutMs} ms for ${what}: ${e.message.split('\n')[0]}`);
  }
}

// Waits in node until fn() returns something truthy.
async function untilHere(what, fn, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function step(name, fn) {
  current = name;
  const t0 = Date.now();
  await fn();
  console.log(`ok: ${name} (${Date.now() - t0} ms)`);
}

// The handle of the window whose caption matches, once it is on the page.
function windowNamed(caption, timeoutMs = 10000) {
  return until(`the window "${caption}"`, (text) => {
    const w = window.orvaneState?.state.windows.find((x) => x.text.startsWith(text));
    return w ? w.h : 0;
  }, caption, timeoutMs);
}
// A control of a window (children of hosted controls by a path of ids).
function ctl(h, ...ids) {
  return page.locator(`.frame[data-h="${h}"] > .client ` +
    ids.map((id) => `> .ctl[data-id="${id}"]`).join(' '));
}
async function answerBox(textPart, answer, timeoutMs = 10000) {
  const box = page.locator('.box', {has: page.locator('.text', {hasText: textPart})});
  try {
    await box.waitFor({timeout: timeoutMs});
  } catch (e) {
    throw new Error(`waited ${timeoutMs} ms for the message box "${textPart}"`);
  }
  await box.locator('button', {hasText: answer}).click();
  await box.waitFor({state: 'detached', timeout: 5000});
}
// Texts drawn in a hosted control's picture.
function texts(svg) {
  return [...(svg || '').matchAll(/>([^<>]*)<\/text>/g)].map((m) => m[1]);
}
async function controlTexts(id) {
  const svg = await page.evaluate((id) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    return find(window.orvaneState.state.windows[0])?.svg;
  }, id);
  return texts(svg);
}

// The fixed columns of an M line: its time as the live panel shows it, and
// the reference CO2.
function measurementOf(line) {
  const body = line.slice(2);
  const field = (at, n) => body.slice(at, at + n);
  return {
    time: `${field(2, 2)}/${field(0, 2)} ${field(4, 2)}:${field(6, 2)}:${field(8, 2)}`,
    co2: (Number(field(12, 5)) / 10).toFixed(1),
  };
}

let started;
try {
  started = await startProgram(program, ['--home', home, '--simulate', '--sim-log', simLog],
    // Its own lock folder: an orvane that a person runs does not stop this one.
    {env: {XDG_RUNTIME_DIR: scratch}});
} catch (e) {
  skip('orvane does not serve the page (' + e.message.split('\n')[0] + ')');
}
proc = started.proc;
output = started.output;
const browser = await openBrowser();
let failed = null;
try {
  page = await browser.newPage({viewport: {width: 1280, height: 860}});
  page.setDefaultTimeout(10000);
  // Every state the page receives, with the time it arrived and the texts
  // of the live panel, to time the analyser's lines.
  await page.addInitScript(() => {
    window.arrivals = [];
    let value;
    Object.defineProperty(window, 'orvaneState', {
      get: () => value,
      set: (v) => {
        value = v;
        const find = (w) => (w.id === 1022 ? w : (w.children || []).map(find).find((x) => x));
        const main = v.state.windows[0];
        const panel = main && find(main);
        if (panel && panel.svg) window.arrivals.push({at: Date.now(), svg: panel.svg});
      },
    });
  });
  await page.goto(started.url);

  await step('a new user is created and logged in', async () => {
    const h = await windowNamed('New User');
    await ctl(h, 250).locator('input').fill(userName);
    await ctl(h, 326).click();
    await answerBox(path.join(home, 'Users', userFolderName), 'OK');
    const prefs = await windowNamed('Preferences for: ' + userName);
    await ctl(prefs, 1).click();
    check(fs.existsSync(path.join(home, 'Users', userFolderName)), 'the user\'s folder is on disk');
  });

  let main = 0;
  await step('the main window fills the page', async () => {
    main = await windowNamed('Pelno QVT');
    const {rect, room, scroll} = await page.evaluate(() => ({
      rect: window.orvaneState.state.windows[0].rect,
      room: document.querySelector('#windows .frame .client').getBoundingClientRect(),
      scroll: document.documentElement.scrollHeight > window.innerHeight ||
        document.documentElement.scrollWidth > window.innerWidth,
    }));
    check(rect[2] > 1200 && rect[3] > 750, `the main window takes the page's room (${rect[2]} x ${rect[3]})`);
    check(Math.round(room.width) === rect[2] && Math.round(room.height) === rect[3],
      'the page draws it at that size');
    check(!scroll, 'without scroll bars');
    await until('the graph laid out across the window', (width) => {
      const g = window.orvaneState.state.windows[0].children.find((c) => c.id === 1002);
      return g && g.visible && g.rect[2] === width;
    }, rect[2]);
    // A smaller page: the window and its layout follow, and back.
    for (const viewport of [{width: 1100, height: 760}, {width: 1280, height: 860}]) {
      await page.setViewportSize(viewport);
      await until(`the main window to fill a page of ${viewport.width} x ${viewport.height}`, () => {
        const w = window.orvaneState.state.windows[0];
        const g = w.children.find((c) => c.id === 1002);
        const strip = w.children.find((c) => c.id === 1021);
        const f = document.querySelector('#windows .frame').getBoundingClientRect();
        const pad = parseFloat(getComputedStyle(document.getElementById('desk')).paddingRight);
        return Math.round(innerWidth - f.right) === pad && Math.round(innerHeight - f.bottom) === pad &&
          g.rect[2] === w.rect[2] && strip.rect[1] + strip.rect[3] === w.rect[3];
      });
    }
    check(true, 'the layout follows the page\'s size');
  });

  await step('the program connects to the simulated analyser and tunes its LEDs', async () => {
    await until('the status strip to say "Data Mode"', () => {
      const strip = window.orvaneState.state.windows[0].children.find((c) => c.id === 1021);
      return strip && strip.visible && (strip.svg || '').includes('>Data Mode<');
    }, null, 30000);
    // Once online the program tunes the light source and shows the results.
    const tuning = await windowNamed('LED Light Unit Tuning Results', 30000);
    await ctl(tuning, 1).click();
    await until('the tuning results to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), tuning);
  });

  await step('live values, the graph and the status strip update', async () => {
    await ctl(main, 1022, 1000).click();  // the live panel's "+"
    await until('the live panel to open', () => {
      const find = (w) => (w.id === 1022 ? w : (w.children || []).map(find).find((x) => x));
      const panel = find(window.orvaneState.state.windows[0]);
      return panel.children.some((c) => c.id === 1000 && c.text === '-');
    });
    const graphBefore = await page.evaluate(() =>
      window.orvaneState.state.windows[0].children.find((c) => c.id === 1002).svg);
    const seen = new Set();
    await untilHere('three different CO2 values on the live panel, each one the analyser sent', async () => {
      const sent = analyserLog().filter((e) => e.out && e.out.startsWith(' M'))
        .map((e) => measurementOf(e.out).co2);
      const shown = await controlTexts(1022);
      for (const co2 of sent) if (shown.includes(co2)) seen.add(co2);
      return seen.size >= 3;
    }, 20000);
    console.log(`  CO2 values seen: ${[...seen].join(', ')}`);
    await until('the graph to draw new values', (before) =>
      window.orvaneState.state.windows[0].children.find((c) => c.id === 1002).svg !== before,
    graphBefore);
    const strip = await controlTexts(1021);
    check(strip.some((t) => t.includes('System OK')), `the status strip shows the analyser's status (${strip[0]})`);
  });

  await step('a line from the analyser reaches the page quickly', async () => {
    // Each M line carries its time; the page's live panel shows it. The
    // analyser's log and the page share the machine's clock.
    const timed = async () => {
      const arrivals = await page.evaluate(() => window.arrivals);
      const delays = [];
      for (const e of analyserLog()) {
        if (!e.out || !e.out.startsWith(' M')) continue;
        const {time} = measurementOf(e.out);
        const shown = arrivals.find((a) => a.at >= e.t - 5 && a.svg.includes('>' + time + '<'));
        if (shown) delays.push(Math.max(0, shown.at - e.t));
      }
      return delays;
    };
    const delays = await untilHere('five analyser lines timed to the page', async () => {
      const d = await timed();
      return d.length >= 5 && d;
    }, 20000);
    delays.sort((a, b) => a - b);
    check(true, `${delays.length} analyser lines timed to the page`);
    const median = delays[Math.floor(delays.length / 2)];
    // Printed against the goal, not judged on it: a loaded machine or a
    // sanitizer build must not fail the test.
    console.log(`  analyser line to page: median ${median} ms, max ${delays[delays.length - 1]} ms ` +
      `over ${delays.length} lines (goal 100 ms)`);
    check(median < 2000, 'the page keeps up with the analyser');
  });

  await step('new control values reach the analyser', async () => {
    const before = analyserLog().length;
    const lastBlock4 = await untilHere('the analyser to report its control values (block 4)', () =>
      analyserLog().filter((e) => e.out && e.out.startsWith(' B4,')).pop());
    const [, leaf, flow, , h2o, temp, par, co2Type, h2oType] = lastBlock4.out.trim().slice(1).split(',');
    const fmt0 = (v) => Math.round(Number(v)).toString();
    const expected = `4,${Number(leaf).toFixed(2)},${fmt0(flow)},600,${fmt0(h2o)},${fmt0(temp)},` +
      `${fmt0(par)},${Number(co2Type)},${Number(h2oType)}\r`;
    // The live panel's context menu.
    await ctl(main, 1022).locator(':scope > img').click({button: 'right', position: {x: 40, y: 15}});
    await page.locator('.menu .item', {hasText: 'Control Values'}).click();
    const values = await windowNamed('Pelno Control Values');
    await ctl(values, 201).locator('input').fill('600');
    await page.waitForFunction((h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 201 && c.text === '600');
    }, values);
    await ctl(values, 221).click();
    await until('the control values dialog to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), values);
    const got = await untilHere(`the analyser to receive ${JSON.stringify(expected)}`, () =>
      analyserLog().slice(before).find((e) => e.in && e.in.startsWith('4,')), 15000);
    check(got.in === expected, `the analyser received exactly ${JSON.stringify(got.in)}`);
  });

  const dataFile = path.join(home, 'Users', userFolderName, 'Tabrixs', 'leaf1.dat');
  const dataLines = () => (fs.existsSync(dataFile) ?
    fs.readFileSync(dataFile, 'latin1').split('\r\n').filter((l) => l !== '') : []);
  const records = () => dataLines().filter((l) => !l.startsWith(';'));

  // Waits until a measurement line that the analyser sent after the log's
  // first `from` entries has reached the page: the program is back in data
  // mode after an exchange of parameter lines.
  async function measuringAgain(from) {
    const line = await untilHere('the analyser to send a measurement line', () =>
      analyserLog().slice(from).find((e) => e.out && e.out.startsWith(' M')));
    const {time} = measurementOf(line.out);
    await until(`the live panel to show the line of ${time}`, (t) =>
      window.arrivals.some((a) => a.svg.includes('>' + t + '<')), time);
  }

  await step('a key-press recording starts from the Recording menu', async () => {
    await measuringAgain(analyserLog().length);
    await page.locator('.menubar .title', {hasText: 'Recording'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
    const options = await windowNamed('Select Recording Options');
    await until('"Key Press" to be chosen', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 202 && c.checked === 1);
    }, options);
    await ctl(options, 314).click();  // "&OK"
    const chooser = page.locator('.chooser', {hasText: 'Select data file...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('leaf1');
    await chooser.locator('button', {hasText: 'Save'}).click();
    await answerBox('leaf1.dat', 'Yes');
    await until('the recording control to show its record button', () => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible);
    });
    const head = await untilHere('the data file with its head and header lines', () => {
      const lines = dataLines();
      return lines.some((l) => l.startsWith(';SystemSettings=')) && lines;
    });
    check(head[0].startsWith(';[FILEHEAD]=') && head.some((l) => l.startsWith(';[CURRENTDATA]')),
      `the data file ${dataFile} has its head and ${head.length} header lines`);
  });

  await step('two records by key press', async () => {
    const before = analyserLog().length;
    for (let n = 1; n <= 2; ++n) {
      // The record button takes one record a line: it is enabled again when
      // the next line arrived.
      await until('the record button to be enabled', () => {
        const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
        return rec.children.some((c) => c.id === 1002 && c.visible && c.enabled);
      }, null, 10000);
      await ctl(main, 1026, 1002).click();
      await untilHere(`record ${n} in the data file`, () => records().length >= n);
    }
    const alarms = await untilHere('an alarm pulse ("R") to the analyser for each record', () => {
      const r = analyserLog().slice(before).filter((e) => e.in === 'R');
      return r.length >= 2 && r;
    });
    check(alarms.length === 2, 'the analyser heard one alarm pulse a record');
    console.log('screenshot: ' + await screenshot(page, 'orvane-main.png'));
  });

  await step('the recording stops and the data file holds both records', async () => {
    await ctl(main, 1026, 1003).click();  // "St&op"
    await answerBox('Stop Recording?', 'Yes');
    await until('the recording control to go', () =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === 1026).visible);
    const lines = dataLines();
    const recs = records();
    check(recs.length === 2, `two record lines:\n    ${recs.join('\n    ')}`);
    const columns = lines.find((l) => l.startsWith(';MTH\t'));
    check(columns && lines.indexOf(columns) < lines.indexOf(recs[0]), 'the column line before the records');
    for (const r of recs) {
      const fields = r.split('\t');
      check(fields.length >= 22 && /^\d+$/.test(fields[0]), `a record of ${fields.length} fields`);
    }
    console.log(`  data file: ${dataFile} (${lines.length} lines)`);
  });

} catch (e) {
  failed = e;
} finally {
  if (failed && page) {
    await screenshot(page, 'orvane-failed.png').then((f) => console.log('screenshot: ' + f), () => {});
    // The program's windows as the page last had them, for the post-mortem.
    const state = await page.evaluate(() => window.orvaneState?.state).catch(() => null);
    if (state) {
      const file = path.join(shots, 'orvane-failed.json');
      fs.writeFileSync(file, JSON.stringify(state, null, 1));
      console.log('state: ' + file);
    }
    if (fs.existsSync(simLog)) {
      fs.copyFileSync(simLog, path.join(shots, 'orvane-failed-analyser.log'));
    }
  }
  await browser.close();
  if (proc.exitCode === null) proc.kill('SIGTERM');
  await exited(proc, 3000);
}
if (failed) {
  // Playwright's call logs are long; the first lines say what was waited for.
  const message = failed.message.split('\n').filter((l) => !/^\s*(- |\d+ ×|\x1b)/.test(l));
  console.log(`FAIL orvane browser test at step "${current}": ${message.slice(0, 4).join('\n')}`);
  console.log('--- orvane said:\n' + output().slice(-4000));
  process.exit(1);
}
console.log('PASS orvane browser test');
