// The PC's power in the page: while the program is connected to the
// simulated analyser the page holds a screen wake lock, asked for at the
// connection and released at the disconnection; the program killed while
// connected, the page lets the lock go at once (nothing it holds for the
// program outlives it), and asks for it again once the program is started
// again and connected; while a batch response's
// level prompt is open the program's reminder plays through Web Audio,
// 350 Hz for 150 ms every 5 s, and stops when the prompt is answered. Spies
// on navigator.wakeLock and on AudioContext's oscillators record what the
// page asked for.
import fs from 'node:fs';
import path from 'node:path';
import {check} from './harness.mjs';
import {connected, newUserLogsIn, powerEntries, runScenario, untilHere, wakeLockSpy} from './session.mjs';

// Installed after the wake-lock spy, before the page's own scripts run.
function toneSpy() {
  const log = (entry) => window.powerLog.push({...entry, at: performance.now()});
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    const osc = create.call(this);
    const start = osc.start.bind(osc);
    const stop = osc.stop.bind(osc);
    let startedAt = 0;
    osc.start = (when = 0) => { startedAt = when; start(when); };
    osc.stop = (when = 0) => {
      log({kind: 'tone', hz: osc.frequency.value, seconds: when - startedAt});
      stop(when);
    };
    return osc;
  };
}

// The settings files of a batch response, written from their formats: a
// response file with one automatic response of one level, and a batch
// response file whose first level runs it with its prompt shown.
const responseId = 4242;
function fileHead(minor) {
  const b = Buffer.alloc(16);
  b.writeInt32LE(1, 0);      // major
  b.writeInt32LE(minor, 4);
  b.writeInt32LE(1, 8);      // platform
  return b;
}
function wide(b, at, chars, text) {
  b.fill(0, at, at + 2 * chars);
  b.write(text, at, 2 * (chars - 1), 'utf16le');
}
function responseFile() {
  const index = Buffer.alloc(8);
  index.writeInt32LE(0, 0);
  index.writeInt32LE(responseId, 4);
  const r = Buffer.alloc(932);
  r.writeInt32LE(0, 0);             // index
  r.writeInt32LE(responseId, 4);
  r.writeInt32LE(1, 8);             // records per level
  r.writeFloatLE(10, 12);           // record interval
  r.writeFloatLE(120, 16);          // zero settle time
  r.writeInt32LE(1, 20);            // automatic
  r.writeInt32LE(1, 24);            // CO2 control type
  r.writeInt32LE(1, 28);            // H2O control type
  r.writeInt32LE(0, 32);            // ambient light
  r.writeInt32LE(0, 36);            // PAR not entered
  r.writeInt32LE(0, 40);            // no temperature control
  r.writeInt32LE(0, 44);            // no steady Pn
  r.writeFloatLE(0.5, 48);
  wide(r, 52, 30, 'Prompted');
  wide(r, 112, 50, 'One level');
  for (let k = 0; k < 30; ++k) {
    const at = 212 + 24 * k;
    r.writeFloatLE(388, at);
    r.writeFloatLE(50, at + 4);
    r.writeFloatLE(25, at + 8);
    r.writeFloatLE(0, at + 12);
    r.writeFloatLE(45, at + 16);
    r.writeFloatLE(k === 0 ? 1 : 0, at + 20);
  }
  return Buffer.concat([fileHead(1), index, r]);
}
function batchFile(rspPath) {
  const head = Buffer.alloc(292);
  head.writeInt32LE(777, 0);        // id
  head.writeInt32LE(1, 8);
  wide(head, 12, 40, 'Prompted batch');
  wide(head, 92, 100, 'A prompt before its level');
  const levels = Array.from({length: 10}, (_, k) => {
    const l = Buffer.alloc(1580);
    l.writeInt32LE(k === 0 ? 1 : 0, 0);     // enabled
    l.writeInt32LE(k === 0 ? 0 : 100, 4);   // response index (100: none)
    l.writeInt32LE(k === 0 ? responseId : 0, 8);
    if (k === 0) {
      wide(l, 12, 260, rspPath);
      wide(l, 532, 50, 'Prompted');
    }
    l.writeInt32LE(100, 632);               // no treatment
    l.writeInt32LE(k === 0 ? 1 : 0, 1264);  // show the prompt
    if (k === 0) wide(l, 1268, 40, 'Change the leaf');
    l.writeInt32LE(1, 1352);                // force a zero
    l.writeInt32LE(1, 1364);                // treatment item state
    return l;
  });
  return Buffer.concat([fileHead(0), head, ...levels]);
}

await runScenario('power', {beforeOpen: async (page) => {
  await page.addInitScript(wakeLockSpy);
  await page.addInitScript(toneSpy);
}, restartable: true},
  async ({page, tools, home, step, analyserLog, program}) => {
    const {until, windowNamed, ctl, answerBox} = tools;
    const settings = path.join(home, 'Users', 'IdaBerg', 'Settings');
    await step('a new user logs in and is online', async () => {
      await newUserLogsIn(tools, home, 'Ida Berg', 'IdaBerg');
      await windowNamed('Pelno QVT');
      await connected(tools, analyserLog);
    });
    await step('the page asked for a screen wake lock at the connection', async () => {
      await until('the wake lock', () => window.powerLog.some((e) => e.kind === 'request'));
      const requests = await powerEntries(page, 'request');
      check(requests.length === 1 && requests[0].type === 'screen', 'one screen wake lock is held');
      check((await powerEntries(page, 'release')).length === 0, 'it is not released while connected');
    });

    const run = await page.evaluate(() => window.orvaneState.state.run);
    await step('killed while connected, the program leaves no wake lock behind', async () => {
      const killedAt = await page.evaluate(() => performance.now());
      check(await program.end('SIGKILL') === 'SIGKILL', 'the program was killed');
      // The stream's end tells the page at once; a few seconds at most.
      await until('the wake lock released', () => window.powerLog.some((e) => e.kind === 'release'),
        null, 10000);
      const released = (await powerEntries(page, 'release'))[0].at - killedAt;
      check(true, `the lock was released ${Math.round(released)} ms after the kill`);
      await until('the page to say the program is not answering', () =>
        document.getElementById('banner').textContent.startsWith('Orvane is not answering'));
      check((await powerEntries(page, 'request')).length === 1, 'and not asked for again meanwhile');
    });

    await step('started again and connected, the page asks for the lock again', async () => {
      await program.start();
      await until('the page to show the new run', (old) =>
        window.orvaneState.state.run !== old && document.getElementById('banner').hidden, run);
      await connected(tools, analyserLog);
      await until('the wake lock asked for again', () =>
        window.powerLog.filter((e) => e.kind === 'request').length === 2);
      check((await powerEntries(page, 'release')).length === 1, 'the new lock is held');
    });

    await step('a batch response with a level prompt is chosen in the recording options', async () => {
      const rsp = path.join(settings, 'prompted.rsp');
      fs.writeFileSync(rsp, responseFile());
      fs.writeFileSync(path.join(settings, 'prompted.rsb'), batchFile(rsp));
      await page.locator('.menubar .title', {hasText: 'Recording'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
      const options = await windowNamed('Select Recording Options');
      await ctl(options, 207).locator('input').click();  // "&Batch Response"
      const editor = await windowNamed('Batch Response Editor');
      await page.locator(`.frame[data-h="${editor}"] .menubar .title`, {hasText: 'File'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'Open...'}).click();
      const chooser = page.locator('.chooser');
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('prompted.rsb');
      await chooser.locator('button', {hasText: 'Open'}).click();
      await until('the editor to show the file', (h) =>
        window.orvaneState.state.windows.find((w) => w.h === h)?.text.includes('prompted.rsb'), editor);
      await ctl(editor, 332).click();  // "&OK"
      await until('the editor to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), editor);
      await ctl(options, 314).click();  // "&OK"
      await answerBox('Save changes to Recording Options?', 'Yes');
    });

    // The program's tones on the state, newer than the last before the prompt.
    let before = 0;
    const programTones = () => page.evaluate((after) =>
      (window.orvaneState.state.tones || []).filter((t) => t.id > after), before);
    await step('the recording starts and its first level\'s prompt is shown', async () => {
      const chooser = page.locator('.chooser', {hasText: 'Select data file...'});
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('batch1');
      await chooser.locator('button', {hasText: 'Save'}).click();
      before = await page.evaluate(() =>
        Math.max(0, ...(window.orvaneState.state.tones || []).map((t) => t.id)));
      await answerBox('batch1.dat', 'Yes');
      const prompt = await windowNamed('Select Treatment or Edit Comment');
      await until('the prompt to show the level and its text', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        return w && JSON.stringify(w).includes('Change the leaf');
      }, prompt);
    });

    await step('while it is open a 350 Hz tone of 150 ms sounds every 5 s', async () => {
      await until('three tones', () => window.powerLog.filter((e) => e.kind === 'tone').length >= 3);
      const tones = await powerEntries(page, 'tone');
      check(tones.every((t) => t.hz === 350), 'the tone is 350 Hz');
      check(tones.every((t) => Math.abs(t.seconds - 0.15) < 1e-6), 'it lasts 150 ms');
      // Their spacing on the program's clock, as the states carry it: the
      // page hears them as late as the states reach it. The timer keeps its
      // 5 s grid: a loaded machine may make one tone late, and the next then
      // comes that much sooner.
      const sounded = await until('the program\'s three tones on the state', (after) => {
        const t = (window.orvaneState.state.tones || []).filter((x) => x.id > after);
        return t.length >= 3 && t;
      }, before);
      const gaps = sounded.slice(1).map((t, k) => t.at - sounded[k].at);
      check(sounded.every((t) => t.hz === 350 && t.ms === 150), 'the program asked for 350 Hz, 150 ms');
      check(gaps.every((g) => Math.abs(g - 5000) < 1000), `the tones come 5 s apart (${gaps.join(', ')} ms)`);
    });

    await step('answering the prompt ends the tones', async () => {
      const prompt = await windowNamed('Select Treatment or Edit Comment');
      await ctl(prompt, 1).click();  // "&OK"
      await until('the prompt to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), prompt);
      const answeredAt = await page.evaluate(() => performance.now());
      const heard = (await powerEntries(page, 'tone')).length;
      // Six seconds of the analyser's clock: a tone due every 5 s would
      // have sounded by then.
      const from = analyserLog().length;
      await untilHere('6 s of measurements after the answer', () => {
        const times = analyserLog().slice(from).filter((e) => e.out && e.out.startsWith(' M'))
          .map((e) => e.t);
        return times.length >= 2 && times[times.length - 1] - times[0] >= 6000;
      });
      // The state that closed the prompt carried every tone before it.
      const tones = await powerEntries(page, 'tone');
      check(tones.length === heard && !tones.some((t) => t.at > answeredAt),
        `no tone after the prompt was answered (${tones.length - heard})`);
      // The state keeps the program's last four tones.
      const kept = (await programTones()).length;
      check(kept === Math.min(heard, 4), `the page played each of the program's tones once (${kept} kept)`);
    });

    await step('the recording stops and the disconnection releases the wake lock', async () => {
      const main = await windowNamed('Pelno QVT');
      await ctl(main, 1026, 1003).click();  // "St&op"
      await answerBox('Stop Recording?', 'Yes');
      await until('the recording control to go', () =>
        !window.orvaneState.state.windows[0].children.find((c) => c.id === 1026).visible);
      await page.locator('.menubar .title', {hasText: 'Connections'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
      await answerBox('Close connection to PELNO', 'Yes');
      await until('the wake lock released', () =>
        window.powerLog.filter((e) => e.kind === 'release').length === 2);
      check((await powerEntries(page, 'request')).length === 2, 'nothing more was asked for');
    });
  });
