// A soil-chamber user on orvane --simulate: a new user picks the soil
// respiration chamber as the accessory, the chamber control replaces the
// graph, and one measurement runs from Start through the flush, Ready and the
// equilibration to the results, with soil respiration above 0. The simulated
// analyser runs quickly (--sim-rate) so that the cycle lasts seconds.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, openBrowser, screenshot, shots, startProgram, tempHome} from './harness.mjs';

const program = path.join(build, 'app', 'orvane');
const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
const limitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || 150000);
const kChamber = 1024;
const kStart = 1002;
const kReady = 1003;
// Dialogs the program may show on its own while the chamber settles in; a
// person closes them.
const strayDialogs = ['LED Light Unit Tuning Results', 'Last Error'];

let proc = null;
let page = null;
let current = 'start';
function stop(why, code) {
  console.log(why);
  if (proc && proc.exitCode === null) proc.kill('SIGKILL');
  process.exit(code);
}
setTimeout(() => stop(`FAIL soil browser test: longer than ${limitMs} ms, at step "${current}"`, 1),
  limitMs).unref();
if (!fs.existsSync(program)) {
  stop((strict ? 'FAIL' : 'SKIP') + ` soil browser test: ${program} is not built`, strict ? 1 : 0);
}
for (const f of ['soil-failed.png', 'soil-failed.json', 'soil-failed-analyser.log']) {
  fs.rmSync(path.join(shots, f), {force: true});
}

const home = tempHome('soil');
const scratch = tempHome('soil-run');
const simLog = path.join(scratch, 'analyser.log');
const requests = () => (fs.existsSync(simLog) ? fs.readFileSync(simLog, 'utf8') : '')
  .split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l)).filter((e) => e.in).map((e) => e.in);

async function step(name, fn) {
  current = name;
  const t0 = Date.now();
  await fn();
  console.log(`ok: ${name} (${Date.now() - t0} ms)`);
}

// The program's state as the page has it.
const state = () => page.evaluate(() => window.orvaneState?.state);
const chamberOf = (s) => s?.windows[0]?.children.find((c) => c.id === kChamber);
const texts = (svg) => [...(svg || '').matchAll(/>([^<>]*)<\/text>/g)].map((m) => m[1]
  .replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&'));

// Waits until fn(state) gives something truthy; closes stray dialogs meanwhile.
async function until(what, fn, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state();
    const value = s && fn(s);
    if (value) return value;
    const stray = s?.windows.find((w) => strayDialogs.some((c) => w.text.startsWith(c)));
    if (stray) {
      const ok = stray.children.find((c) => c.id === 1 || c.id === 308);
      // It may have gone by itself meanwhile.
      if (ok) await control(stray.h, ok.id).dispatchEvent('click', {}, {timeout: 1000}).catch(() => {});
    }
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
const windowNamed = (caption, timeoutMs) => until(`the window "${caption}"`,
  (s) => s.windows.find((w) => w.text.startsWith(caption))?.h, timeoutMs);
const control = (h, ...ids) => page.locator(`.frame[data-h="${h}"] > .client ` +
  ids.map((id) => `> .ctl[data-id="${id}"]`).join(' '));
// Presses a button of the main window until done(state) holds. The page
// redraws with every analyser line, and the program may open a dialog of its
// own in front of the window just then: the press is dispatched to the
// button (no pointer that could miss it), and tried again after the dialog
// is closed.
async function press(what, done, ...ids) {
  for (let attempt = 0; attempt < 8; ++attempt) {
    await until(`nothing in front of ${what}`, (s) => s.windows.length === 1, 30000);
    await control(...ids).dispatchEvent('click', {}, {timeout: 2000}).catch(() => {});
    const pressed = await until(`${what} to act`, done, 3000).catch(() => false);
    if (pressed) return;
  }
  throw new Error(`${what} did not act`);
}
async function chooseWhenFree(menu, item) {
  for (let attempt = 0; attempt < 10; ++attempt) {
    await until(`nothing in front of the ${menu} menu`, (s) => s.windows.length === 1, 40000);
    try {
      await page.locator('.menubar .title', {hasText: menu}).click({timeout: 2000});
      await page.locator('.menu .item:not(.grayed)', {hasText: item}).click({timeout: 2000});
      return;
    } catch (e) {
      await page.keyboard.press('Escape').catch(() => {});
    }
  }
  throw new Error(`could not choose ${menu} / ${item}`);
}
async function answer(textPart, button) {
  const box = page.locator('.box', {has: page.locator('.text', {hasText: textPart})});
  await box.waitFor({timeout: 15000});
  // The program may open a dialog of its own over the box meanwhile.
  await box.locator('button', {hasText: button}).dispatchEvent('click');
  await box.waitFor({state: 'detached', timeout: 5000});
}

let started;
try {
  started = await startProgram(program,
    ['--home', home, '--simulate', '--sim-log', simLog, '--sim-rate', '150'],
    {env: {XDG_RUNTIME_DIR: scratch}});
} catch (e) {
  stop((strict ? 'FAIL' : 'SKIP') + ' soil browser test: orvane does not serve the page (' +
    e.message.split('\n')[0] + ')', strict ? 1 : 0);
}
proc = started.proc;
const browser = await openBrowser();
let failed = null;
try {
  page = await browser.newPage({viewport: {width: 1280, height: 860}});
  page.setDefaultTimeout(15000);
  await page.goto(started.url);
  let main = 0;

  await step('a new user logs in and the analyser connects', async () => {
    const h = await windowNamed('New User');
    await control(h, 250).locator('input').fill('Sam Soil');
    await control(h, 326).click();
    await answer(path.join(home, 'Users', 'SamSoil'), 'OK');
    await control(await windowNamed('Preferences for: Sam Soil'), 1).click();
    main = await windowNamed('Pelno QVT');
    await until('data mode', (s) => texts(s.windows[0].children.find((c) => c.id === 1021)?.svg)
      .includes('Data Mode'), 40000);
  });

  await step('the soil respiration chamber becomes the accessory', async () => {
    await chooseWhenFree('Setup', 'Settings');
    const settings = await windowNamed('Settings - ');
    // A choice from the accessory list, as the browser makes it.
    await control(settings, 422).locator('input').evaluate((input) => {
      input.value = 'GKQ-1 Soil Respiration Chamber';
      input.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText', bubbles: true}));
    });
    await until('the chamber chosen', (s) => s.windows.find((w) => w.h === settings)?.children
      .find((c) => c.id === 422)?.text === 'GKQ-1 Soil Respiration Chamber');
    await control(settings, 326).dispatchEvent('click');  // "&OK"
    await answer('Save Changes to Parameters?', 'Yes');
    await until('the chamber control in place of the graph, asking to start away from the soil',
      (s) => {
        const c = chamberOf(s);
        return c && c.visible && c.children.some((b) => b.id === kStart && b.enabled) &&
          texts(c.svg).includes('Remove from soil. Press "Start" to begin.');
      }, 30000);
    check(true, 'the chamber control replaced the graph');
  });

  await step('Start: the flush raises the analyser\'s alarm line', async () => {
    const before = requests().length;
    await press('Start', (s) => texts(chamberOf(s).svg)
      .some((t) => t.startsWith('Hold Chamber in air to flush [')), main, kChamber, kStart);
    const sent = requests().slice(before);
    check(sent.indexOf('A') >= 0 && sent.indexOf('1') > sent.indexOf('A'),
      `the analyser got "A" and the queued "1" (${JSON.stringify(sent)})`);
  });

  await step('Ready after the flush, then equilibration and sampling', async () => {
    await until('Ready', (s) => chamberOf(s).children.some((b) => b.id === kReady && b.enabled), 30000);
    check(requests().includes('2'), 'the flush\'s end lowered the alarm line ("2")');
    await press('Ready', (s) => texts(chamberOf(s).svg)
      .some((t) => t.startsWith('Equilibrating [') || t.includes(' s [')), main, kChamber, kReady);
  });

  await step('the results show soil respiration above 0', async () => {
    const results = await windowNamed('Measurement Results', 60000);
    const text = (await state()).windows.find((w) => w.h === results).children
      .find((c) => c.id === 215).text;
    const sr = Number(/Soil Respiration\t= (-?[\d.]+)/.exec(text)?.[1]);
    check(sr > 0, `Sr ${sr} g/m²/h:\n    ${text.trim().split('\r\n').join('\n    ')}`);
    console.log('screenshot: ' + await screenshot(page, 'soil-results.png'));
    await control(results, 211).dispatchEvent('click');  // "&Cancel"
    await until('the chamber ready for the next measurement', (s) =>
      texts(chamberOf(s).svg).includes('Remove from soil. Press "Start" to begin.') &&
      chamberOf(s).children.some((b) => b.id === kStart && b.enabled));
    console.log('screenshot: ' + await screenshot(page, 'soil-main.png'));
  });
} catch (e) {
  failed = e;
} finally {
  if (failed && page) {
    await screenshot(page, 'soil-failed.png').then((f) => console.log('screenshot: ' + f), () => {});
    const s = await state().catch(() => null);
    if (s) fs.writeFileSync(path.join(shots, 'soil-failed.json'), JSON.stringify(s, null, 1));
    if (fs.existsSync(simLog)) fs.copyFileSync(simLog, path.join(shots, 'soil-failed-analyser.log'));
  }
  await browser.close();
  if (proc.exitCode === null) proc.kill('SIGTERM');
  await exited(proc, 3000);
}
if (failed) {
  const message = failed.message.split('\n').filter((l) => !/^\s*(- |\d+ ×|\x1b)/.test(l));
  console.log(`FAIL soil browser test at step "${current}": ${message.slice(0, 4).join('\n')}`);
  console.log('--- orvane said:\n' + started.output().slice(-3000));
  process.exit(1);
}
console.log('PASS soil browser test');
