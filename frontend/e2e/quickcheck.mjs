// The quick check as a scientist meets it: a key-press recording is to be
// appended to a data file of twelve sessions, three of them empty, in the
// user's Tabrixs folder. The program counts the file's sessions ("Checking
// Session Count.."), shows its report, and asks to remove the empty ones;
// after OK the file holds the nine sessions with data, and the recording adds
// the tenth. Screenshots of the check go into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, openBrowser, shots, startProgram, tempHome} from './harness.mjs';

const program = path.join(build, 'app', 'orvane');
const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
const scenarioLimitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || 180000);
const userName = 'Anna Smith';

let proc = null;
let page = null;
let current = 'start';
function stop(why, code) {
  console.log(why);
  if (proc && proc.exitCode === null) proc.kill('SIGKILL');
  process.exit(code);
}
setTimeout(() => stop(`FAIL quick check browser test: the scenario took longer than ` +
  `${scenarioLimitMs} ms, at step "${current}"`, 1), scenarioLimitMs).unref();
if (!fs.existsSync(program)) {
  stop((strict ? 'FAIL' : 'SKIP') + ` quick check browser test: ${program} is not built`, strict ? 1 : 0);
}
fs.mkdirSync(shots, {recursive: true});
for (const f of ['quickcheck-failed.png', 'quickcheck-failed.json']) {
  fs.rmSync(path.join(shots, f), {force: true});
}

// The data file as recordings wrote it: sessions 2, 6 and 11 hold no record.
const empty = new Set([2, 6, 11]);
function session(n, records) {
  let s = `${n === 1 ? ';[SESSIONTIME]=' : ';[NEWSESSION]='}3\t14\t2024\t9\t${n}\r\n;[HEADER]\r\n` +
    ';General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n;[CURRENTDATA]\r\n' +
    ';MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN\tCI\tATMP\tSC\r\n';
  for (let r = 1; r <= records; ++r) {
    s += `3\t14\t9\t${n}\t${r}\t4\t${350 + r}.50\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10` +
      '\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n';
  }
  return s;
}
let dataBytes = ';[FILEHEAD]=1\t2\t1\t0\r\n';
for (let n = 1; n <= 12; ++n) dataBytes += session(n, empty.has(n) ? 0 : 2);

// Waits in the page until fn(arg) holds for the program's state.
async function until(what, fn, arg, timeoutMs = 10000) {
  try {
    const handle = await page.waitForFunction(fn, arg, {timeout: timeoutMs, polling: 50});
    return await handle.jsonValue();
  } catch (e) {
    throw new Error(`waited ${timeoutMs} ms for ${what}: ${e.message.split('\n')[0]}`);
  }
}
// The window whose caption begins with caption, as the page has it.
function windowNamed(caption, timeoutMs = 10000) {
  return until(`the window "${caption}"`, (text) =>
    window.orvaneState?.state.windows.find((x) => x.text.startsWith(text)) || null,
  caption, timeoutMs);
}
function ctl(h, ...ids) {
  return page.locator(`.frame[data-h="${h}"] > .client ` +
    ids.map((id) => `> .ctl[data-id="${id}"]`).join(' '));
}
async function answerBox(textPart, answer) {
  const box = page.locator('.box', {has: page.locator('.text', {hasText: textPart})});
  await box.waitFor({timeout: 10000});
  await box.locator('button', {hasText: answer}).click();
  await box.waitFor({state: 'detached', timeout: 5000});
}
async function step(name, fn) {
  current = name;
  const t0 = Date.now();
  await fn();
  console.log(`ok: ${name} (${Date.now() - t0} ms)`);
}
const childText = (w, id) => w.children.find((c) => c.id === id)?.text;

const home = tempHome('quickcheck');
const scratch = tempHome('quickcheck-run');
const dataFile = path.join(home, 'Users', 'AnnaSmith', 'Tabrixs', 'leaf1.dat');
const sessionsOf = (text) => text.split(/(?=;\[(?:SESSIONTIME|NEWSESSION)\]=)/).slice(1);
const recordsOf = (text) => text.split('\r\n').filter((l) => l && !l.startsWith(';'));

let started;
try {
  started = await startProgram(program, ['--home', home, '--simulate'], {env: {XDG_RUNTIME_DIR: scratch}});
} catch (e) {
  stop((strict ? 'FAIL' : 'SKIP') + ' quick check browser test: orvane does not serve the page (' +
    e.message.split('\n')[0] + ')', strict ? 1 : 0);
}
proc = started.proc;
const browser = await openBrowser();
let failed = null;
try {
  page = await browser.newPage({viewport: {width: 1280, height: 860}});
  page.setDefaultTimeout(10000);
  await page.goto(started.url);

  await step('a new user is created, logged in and connected', async () => {
    const user = (await windowNamed('New User')).h;
    await ctl(user, 250).locator('input').fill(userName);
    await ctl(user, 326).click();
    await answerBox(path.join(home, 'Users', 'AnnaSmith'), 'OK');
    await ctl((await windowNamed('Preferences for: ' + userName)).h, 1).click();
    await windowNamed('Pelno QVT');
    await until('the status strip to say "Data Mode"', () => {
      const strip = window.orvaneState.state.windows[0]?.children.find((c) => c.id === 1021);
      return strip && strip.visible && (strip.svg || '').includes('>Data Mode<');
    }, null, 30000);
    // Once online the program may tune the light source and show the results.
    const tuning = await windowNamed('LED Light Unit Tuning Results', 20000).catch(() => null);
    if (tuning) {
      await ctl(tuning.h, 1).click();
      await until('the tuning results to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), tuning.h);
    }
  });

  await step('a data file of twelve sessions, three empty, waits in the Tabrixs folder', async () => {
    fs.mkdirSync(path.dirname(dataFile), {recursive: true});
    fs.writeFileSync(dataFile, dataBytes, 'latin1');
    check(sessionsOf(dataBytes).length === 12, 'twelve sessions on disk');
  });

  await step('a key-press recording into it starts the quick check', async () => {
    await page.locator('.menubar .title', {hasText: 'Recording'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
    const options = (await windowNamed('Select Recording Options')).h;
    await ctl(options, 317).locator('select').selectOption({label: 'Append to Data File'});
    await until('"Append to Data File" to be chosen', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 317 && c.sel === 0);
    }, options);
    await ctl(options, 314).click();  // "&OK"
    await answerBox('Save changes to Recording Options?', 'Yes');
    const chooser = page.locator('.chooser', {hasText: 'Select data file...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('leaf1');
    await chooser.locator('button', {hasText: 'Save'}).click();

    await windowNamed('Please select action to perform...');
    // The check's dialog and, over it, its question, as the page has them now.
    const [checking, action] = await page.evaluate(() => ['Checking Session Count..',
      'Please select action to perform...'].map((c) => window.orvaneState.state.windows.find((w) => w.text === c)));
    const report = childText(checking, 1076);
    check(report.includes('Session  1\t03/14/2024 09:01:00\tRecords = 2\r\n') &&
      report.includes('Session  2\t03/14/2024 09:02:00\tRecords = 0\r\n') &&
      report.endsWith('\t12 Sessions [3 Empty]\r\n'), 'the check shows its report of the sessions');
    check(childText(action, 1082) === "Removing 'empty' Sessions from the file will allow more " +
      "data to be saved into it.\r\nDelete them from the file?", 'it asks to remove the empty sessions');
    check(childText(action, 1083).startsWith(`Data File : '${dataFile}'`), 'it names the data file');
    const list = action.children.find((c) => c.id === 1084);
    check(list.rows.length === 15 && list.rows[0].cells.join('|') ===
      'Session  1|03/14/2024 09:01:00|Records = 2', 'the report is a table, a row a session');
    await page.locator('#layers .frame', {hasText: 'Please select action to perform...'}).waitFor();
    await page.screenshot({path: path.join(shots, 'quickcheck-action.png')});
    console.log('screenshot: ' + path.join(shots, 'quickcheck-action.png'));
    await ctl(action.h, 2053).click();  // "&OK"
    await answerBox('leaf1.dat', 'Yes');  // append to it
  });

  await step('the file holds the nine sessions with data, then the new one', async () => {
    const cleaned = fs.readFileSync(dataFile, 'latin1');
    const sessions = sessionsOf(cleaned);
    check(sessions.length >= 9 && sessions.slice(0, 9).every((s) => recordsOf(s).length === 2),
      'the empty sessions are gone, the others kept');
    check(!fs.existsSync(dataFile + '~.tmp'), 'no temporary copy is left');
    await until('the recording control to show its record button', () => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible && c.enabled);
    }, null, 15000);
    const main = await page.evaluate(() => window.orvaneState.state.windows[0].h);
    await ctl(main, 1026, 1002).click();
    const end = Date.now() + 10000;
    while (recordsOf(fs.readFileSync(dataFile, 'latin1')).length < 19 && Date.now() < end) {
      await new Promise((r) => setTimeout(r, 100));
    }
    await ctl(main, 1026, 1003).click();  // "St&op"
    await answerBox('Stop Recording?', 'Yes');
    const final = fs.readFileSync(dataFile, 'latin1');
    const all = sessionsOf(final);
    check(all.length === 10, `ten sessions: nine kept and the new one (${all.length})`);
    check(final.startsWith(';[FILEHEAD]=1\t2\t1\t0\r\n;[SESSIONTIME]=3\t14\t2024\t9\t1\r\n'),
      'the head, then the first session');
    check(recordsOf(all[9]).length === 1, 'the new session holds the record taken');
    check(all.slice(0, 9).map((s) => s.split('\t')[4].split('\r')[0]).join(',') === '1,3,4,5,7,8,9,10,12',
      'the sessions with data, in their order');
  });
} catch (e) {
  failed = e;
} finally {
  if (failed && page) {
    await page.screenshot({path: path.join(shots, 'quickcheck-failed.png')}).catch(() => {});
    const state = await page.evaluate(() => window.orvaneState?.state).catch(() => null);
    if (state) fs.writeFileSync(path.join(shots, 'quickcheck-failed.json'), JSON.stringify(state, null, 1));
  }
  await browser.close();
  if (proc.exitCode === null) proc.kill('SIGTERM');
  await exited(proc, 3000);
}
if (failed) {
  console.log(`FAIL quick check browser test at step "${current}": ${failed.message.split('\n').slice(0, 4).join('\n')}`);
  console.log('--- orvane said:\n' + started.output().slice(-4000));
  process.exit(1);
}
console.log('PASS quick check browser test');
