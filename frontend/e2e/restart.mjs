// The page's address outlives the program: a person's page stays open while
// the program is ended from its menu (the page says so), started again (the
// same address, the same page working again, without a reload), then cut off
// (killed: the page says it is not answering) and started again once more.
// orvane keeps its port and token in its application folder; this test
// gives it a free port there (never the default one a person's program
// uses) and starts it without --port.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, freePort, openBrowser, screenshot, shots, startProgram, tempHome,
  layoutHolds, waitMs} from './harness.mjs';
import {analyserLog, connected, newUserLogsIn, pageTools} from './session.mjs';

const name = 'restart';
const program = path.join(build, 'app', 'orvane');
const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
const limitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || 150000);
let proc = null;
let current = 'start';
const stop = (why, code) => {
  console.log(why);
  if (proc && proc.exitCode === null) proc.kill('SIGKILL');
  process.exit(code);
};
setTimeout(() => stop(`FAIL ${name} browser test: longer than ${limitMs} ms, at step "${current}"`, 1),
  limitMs).unref();
if (!fs.existsSync(program)) {
  stop(`${strict ? 'FAIL' : 'SKIP'} ${name} browser test: ${program} is not built`, strict ? 1 : 0);
}

const home = tempHome(name);
const scratch = tempHome(name + '-run');
const simLog = path.join(scratch, 'analyser.log');
const port = await freePort();
fs.writeFileSync(path.join(home, 'page-address'), `port ${port}\n`, {mode: 0o600});
const start = async () => {
  const started = await startProgram(program, ['--home', home, '--simulate', '--sim-log', simLog],
    {env: {XDG_RUNTIME_DIR: scratch}, freePort: false});
  proc = started.proc;
  return started;
};

const browser = await openBrowser();
let page = null;
let failed = null;
const step = async (stepName, fn) => {
  current = stepName;
  const t0 = Date.now();
  await fn();
  await layoutHolds(page);
  console.log(`ok: ${stepName} (${Date.now() - t0} ms)`);
};
try {
  const first = await start();
  // The port it was given, or (taken meanwhile) the free one it chose and keeps.
  const served = Number(new URL(first.url).port);
  check(served === port || first.output().includes(`port ${port} is taken`),
    `the program serves on the port it keeps (${served})`);
  check(fs.readFileSync(path.join(home, 'page-address'), 'utf8') ===
    `port ${served}\ntoken ${new URL(first.url).searchParams.get('token')}\n`,
    'and keeps it with its token in the application folder');
  check((fs.statSync(path.join(home, 'page-address')).mode & 0o777) === 0o600,
    'readable by its owner only');
  page = await browser.newPage({viewport: {width: 1280, height: 860}});
  page.setDefaultTimeout(waitMs);
  await page.goto(first.url);
  const tools = pageTools(page);
  const {until, answerBox} = tools;
  const runOf = () => page.evaluate(() => window.orvaneState.state.run);
  const banner = (text) => until(`the page to say "${text}"`, (text) => {
    const b = document.getElementById('banner');
    return !b.hidden && b.textContent === text;
  }, text);
  // The page shows a run other than `old` and works: the person opens the
  // disconnect question through it and answers it.
  const worksAgain = async (old) => {
    await until('the page to show the new run', (old) =>
      window.orvaneState.state.run !== old && document.getElementById('banner').hidden, old);
    check(page.url() === first.url, 'the page kept its address');
    await connected(tools, () => analyserLog(simLog));
    await page.locator('.menubar .title', {hasText: 'Connections'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
    await answerBox('Close connection to PELNO', 'No');
    check(true, 'the page\'s actions reach the new run');
  };

  await step('a new user logs in and is online', async () => {
    await newUserLogsIn(tools, home, 'Rhea Vance', 'RheaVance');
    await connected(tools, () => analyserLog(simLog));
  });

  let run = await runOf();
  await step('File > Exit ends the program and the page says so', async () => {
    await page.locator('.menubar .title', {hasText: 'File'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Exit'}).click();
    check(await exited(proc) === 0, 'the program ended');
    await banner('Orvane has ended. Close this page.');
  });

  await step('started again, it serves the same address and the open page works again', async () => {
    const again = await start();
    check(again.url === first.url, 'the same address, token included');
    await worksAgain(run);
  });

  run = await runOf();
  await step('killed, the page says it is not answering; started again, it works again', async () => {
    proc.kill('SIGKILL');
    await exited(proc, 5000);
    await banner('Orvane is not answering (the program may have ended); trying again\u2026');
    const again = await start();
    check(again.url === first.url, 'the same address again');
    await worksAgain(run);
  });
} catch (e) {
  failed = e;
} finally {
  if (failed && page) {
    await screenshot(page, `${name}-failed.png`).then((f) => console.log('screenshot: ' + f), () => {});
    const state = await page.evaluate(() => window.orvaneState?.state).catch(() => null);
    if (state) fs.writeFileSync(path.join(shots, `${name}-failed.json`), JSON.stringify(state, null, 1));
  }
  await browser.close();
  if (proc && proc.exitCode === null) proc.kill('SIGTERM');
  if (proc) await exited(proc, 3000);
}
if (failed) {
  console.log(`FAIL ${name} browser test at step "${current}": ${failed.message.split('\n').slice(0, 4).join('\n')}`);
  process.exit(1);
}
console.log(`PASS ${name} browser test`);
