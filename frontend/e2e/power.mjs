// The PC's power in the page: while the program is connected to the
// simulated analyser the page holds a screen wake lock, asked for at the
// connection and released at the disconnection; a reminder plays its tone
// through Web Audio at the program's frequency and length, every 5 s. Spies
// on navigator.wakeLock and on AudioContext's oscillators record what the
// page asked for.
import path from 'node:path';
import {build, check, openBrowser, startProgram, tempHome, waitMs} from './harness.mjs';
import {connected, newUserLogsIn, runScenario} from './session.mjs';

// Installed before the page's own scripts run.
function spies() {
  window.powerLog = [];
  const log = (entry) => window.powerLog.push({...entry, at: performance.now()});
  const wakeLock = {
    request: async (type) => {
      log({kind: 'request', type});
      const sentinel = new EventTarget();
      sentinel.released = false;
      sentinel.type = type;
      sentinel.release = async () => {
        if (sentinel.released) return;
        sentinel.released = true;
        log({kind: 'release', type});
        sentinel.dispatchEvent(new Event('release'));
      };
      return sentinel;
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', {configurable: true, get: () => wakeLock});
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

const entries = (page, kind) => page.evaluate((k) => window.powerLog.filter((e) => e.kind === k), kind);

await runScenario('power', {beforeOpen: (page) => page.addInitScript(spies)},
  async ({page, tools, home, step, analyserLog}) => {
    const {until, windowNamed, answerBox} = tools;
    await step('a new user logs in and is online', async () => {
      await newUserLogsIn(tools, home, 'Ida Berg', 'IdaBerg');
      await windowNamed('Pelno QVT');
      await connected(tools, analyserLog);
    });
    await step('the page asked for a screen wake lock at the connection', async () => {
      await until('the wake lock', () => window.powerLog.some((e) => e.kind === 'request'));
      const requests = await entries(page, 'request');
      check(requests.length === 1 && requests[0].type === 'screen', 'one screen wake lock is held');
      check((await entries(page, 'release')).length === 0, 'it is not released while connected');
    });
    await step('the disconnection releases it', async () => {
      await page.locator('.menubar .title', {hasText: 'Connections'}).click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
      await answerBox('Close connection to PELNO', 'Yes');
      await until('the wake lock released', () => window.powerLog.some((e) => e.kind === 'release'));
      check((await entries(page, 'request')).length === 1, 'nothing more was asked for');
    });
  });

// The tone: the demo's reminder sounds as the batch level prompt does, 350 Hz
// for 150 ms every 5 s, heard once the person has clicked in the page.
const {proc, url} = await startProgram(path.join(build, 'frontend', 'orvane_web_demo'),
  ['--home', tempHome('power-demo')]);
const browser = await openBrowser();
try {
  const page = await browser.newPage({viewport: {width: 1000, height: 700}});
  page.setDefaultTimeout(waitMs);
  await page.addInitScript(spies);
  await page.goto(url);
  const main = page.locator('#windows .frame').first();
  await main.locator('.caption', {hasText: 'Orvane'}).waitFor();
  await main.locator('.menubar .title').click();
  await page.locator('.menu .item', {hasText: 'Remind'}).click();
  await page.waitForFunction(() => window.powerLog.filter((e) => e.kind === 'tone').length >= 2,
    null, {timeout: waitMs, polling: 50});
  const tones = await entries(page, 'tone');
  check(tones.every((t) => t.hz === 350), 'the tone is 350 Hz');
  check(tones.every((t) => Math.abs(t.seconds - 0.15) < 1e-6), 'it lasts 150 ms');
  // A timer never fires early; a loaded machine may make it late.
  check(tones[1].at - tones[0].at >= 4900, 'the tones come 5 s apart');
  await main.locator('.menubar .title').click();
  await page.locator('.menu .item', {hasText: 'Remind'}).click();
} finally {
  await browser.close();
  proc.kill('SIGTERM');
}
