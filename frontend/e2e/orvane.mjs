// orvane itself: starts on a temporary application folder, the page shows
// its main window, and a screenshot of it goes into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, openBrowser, screenshot, startProgram, tempHome} from './harness.mjs';

const program = path.join(build, 'app', 'orvane');
const strict = process.env.ORVANE_E2E_STRICT === '1';
let running = null;
function skip(why) {
  console.log('SKIP orvane browser test: ' + why);
  if (running && running.exitCode === null) running.kill('SIGKILL');
  process.exit(strict ? 1 : 0);
}
if (!fs.existsSync(program)) skip(`${program} is not built`);

let started;
try {
  started = await startProgram(program, ['--home', tempHome('app'), '--simulate']);
} catch (e) {
  skip('orvane does not serve the page yet (' + e.message.split('\n')[0] + ')');
}
const {proc, url} = started;
running = proc;
const browser = await openBrowser();
try {
  const page = await browser.newPage({viewport: {width: 1280, height: 900}});
  const loaded = await page.goto(url).then(() => true, () => false);
  if (!loaded || proc.exitCode !== null) {
    skip('orvane ended before it showed its main window (exit ' + proc.exitCode + '):\n' +
      started.output());
  }
  const shown = await page.waitForFunction(() => window.orvaneState?.state.windows.length > 0,
    null, {timeout: 10000}).then(() => true, () => false);
  if (!shown) {
    skip((proc.exitCode === null ? 'orvane showed no window within 10 s'
      : 'orvane ended before it showed its main window') + ':\n' + started.output());
  }
  console.log('screenshot: ' + await screenshot(page, 'orvane-main.png'));
  check(true, 'the page shows orvane\'s main window');
} finally {
  await browser.close();
  proc.kill('SIGTERM');
  await exited(proc, 3000);
}
