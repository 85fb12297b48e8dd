// The program ended by the system: SIGTERM (as at shutdown) in the middle of
// a timed recording ends it as File > Exit does, without a question. The
// recording stops with every record the page counted in the data file, the
// file ending on a whole line; the analyser is let go and leaves no empty
// connection log; the page says that the program has ended; the exit status
// is 0, within a few seconds. A second signal while it ends ends it at once.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, startProgram, tempHome} from './harness.mjs';
import {connected, newUserLogsIn, runScenario} from './session.mjs';

const kRecording = 1026;
const kTimed = 203;
const kOptionsOk = 314;
const kTimedOk = 314;
const kSettleBoundMs = 180000;
const kStart = 1011;
// What "a few seconds" allows on a loaded machine; a program that waited for
// a question would never end.
const kEndWithinMs = 10000;

// A second signal while the program ends ends it at once: two signals sent
// together reach it before its orderly end is through.
{
  const program = path.join(build, 'app', 'orvane');
  const home = tempHome('signals-twice');
  const scratch = tempHome('signals-twice-run');
  const {proc} = await startProgram(program, ['--home', home, '--simulate'],
    {env: {XDG_RUNTIME_DIR: scratch}});
  proc.kill('SIGTERM');
  proc.kill('SIGINT');
  const code = await exited(proc, kEndWithinMs);
  check(code === 128 + 15 || code === 128 + 2,
    `a second signal while ending ends the program at once (status ${code})`);
  console.log('ok: a second signal ends it at once');
}

await runScenario('signals', {}, async ({page, tools, home, step, proc, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const dataFile = path.join(home, 'Users', 'LenaHolt', 'Tabrixs', 'signalled.dat');
  const data = () => (fs.existsSync(dataFile) ? fs.readFileSync(dataFile, 'latin1') : '');
  const records = () => data().split('\r\n').filter((l) => /^\d/.test(l));
  // The number of records the recording control shows ("<treatment> [n]").
  const counted = () => page.evaluate((id) => {
    const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === id);
    const m = /\[(\d+)\]</.exec(rec?.svg || '');
    return rec?.visible && m ? Number(m[1]) : -1;
  }, kRecording);

  await step('a new user logs in and is online', async () => {
    await newUserLogsIn(tools, home, 'Lena Holt', 'LenaHolt');
    await connected(tools, analyserLog);
  });

  await step('a timed recording runs', async () => {
    await page.locator('.menubar .title', {hasText: 'Recording'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
    const options = await windowNamed('Select Recording Options');
    // Choosing Timed opens its options: the set's own are taken.
    await ctl(options, kTimed).locator('input').click();
    const timed = await windowNamed('Timed Recording Options');
    await ctl(timed, kTimedOk).click();
    await until('the timed options to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), timed);
    await until('"Timed" to be chosen', ([h, id]) => window.orvaneState.state.windows
      .find((w) => w.h === h)?.children.some((c) => c.id === id && c.checked === 1), [options, kTimed]);
    await ctl(options, kOptionsOk).click();
    await answerBox('Save changes to Recording Options?', 'Yes');
    const chooser = page.locator('.chooser', {hasText: 'Select data file...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('signalled');
    await chooser.locator('button', {hasText: 'Save'}).click();
    await answerBox('signalled.dat', 'Yes');
    const main = await windowNamed('Pelno QVT');
    await until('the recording control to offer Start', ([id, start]) => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === id);
      return rec && rec.visible && rec.children.some((c) => c.id === start && c.visible && c.enabled);
    }, [kRecording, kStart]);
    await ctl(main, kRecording, kStart).click();
    // After the set's settle (45 s, the shortest there is) a record every
    // 1.6 s.
    await until('the page to count two records', (id) => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === id);
      const m = /\[(\d+)\]</.exec(rec?.svg || '');
      return m && Number(m[1]) >= 2;
    }, kRecording, kSettleBoundMs);
  });

  await step('SIGTERM ends the program as Exit does, without a question', async () => {
    const seen = await counted();
    const t0 = Date.now();
    proc.kill('SIGTERM');
    const code = await exited(proc, kEndWithinMs);
    const tookMs = Date.now() - t0;
    check(code === 0, `the program ended with status 0 (${code}, after ${tookMs} ms)`);
    await until('the page to say that the program has ended', () => {
      const b = document.getElementById('banner');
      return !b.hidden && b.textContent === 'Orvane has ended. Close this page.';
    });
    const kept = records();
    check(seen >= 2 && kept.length >= seen,
      `every record the page counted is in the data file (${seen} counted, ${kept.length} kept)`);
    check(data().endsWith('\r\n'), 'the data file ends on a whole line (CR LF)');
    const logs = fs.readdirSync(home).filter((f) => /^PLN2_.*\.log$/.test(f));
    const empty = logs.filter((f) => fs.statSync(path.join(home, f)).size === 0);
    check(empty.length === 0, `no empty connection log is left (${logs.length} logs)`);
  });
});
