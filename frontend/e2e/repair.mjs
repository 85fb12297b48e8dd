// A user file written by an older version of the program is repaired at
// login: orvane is started once to create a user, the user file is rewritten
// as a version 1.0 file, and at the next start the login offers to upgrade it.
// After Yes the login completes on the upgraded file, and the old file lies
// beside it as a backup.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, openBrowser, screenshot, startProgram, tempHome, waitMs} from './harness.mjs';

const program = path.join(build, 'app', 'orvane');
const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
const limitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || 80000);
let proc = null;
function stop(why, code) {
  console.log(why);
  if (proc && proc.exitCode === null) proc.kill('SIGKILL');
  process.exit(code);
}
setTimeout(() => stop(`FAIL repair browser test: longer than ${limitMs} ms`, 1), limitMs).unref();
if (!fs.existsSync(program)) stop(`${strict ? 'FAIL' : 'SKIP'} repair browser test: ${program} is not built`, strict ? 1 : 0);

const home = tempHome('repair');
const scratch = tempHome('repair-run');
const browser = await openBrowser();
let page = null;

// One start of orvane on the same application folder, its page open.
async function start() {
  const started = await startProgram(program, ['--home', home, '--simulate'],
    {env: {XDG_RUNTIME_DIR: scratch}});
  proc = started.proc;
  page = await browser.newPage({viewport: {width: 1280, height: 860}});
  page.setDefaultTimeout(waitMs);
  await page.goto(started.url);
}
async function end() {
  await page.close();
  proc.kill('SIGTERM');
  await exited(proc);
}
// The handle of the window whose caption begins with caption.
async function win(caption) {
  const found = await page.waitForFunction((t) =>
    window.orvaneState?.state.windows.find((x) => x.text.startsWith(t))?.h || 0,
  caption, {timeout: waitMs, polling: 50});
  return found.jsonValue();
}
const control = (h, id) => page.locator(`.frame[data-h="${h}"] > .client > .ctl[data-id="${id}"]`);
async function answer(text, button) {
  const box = page.locator('.box', {has: page.locator('.text', {hasText: text})});
  await box.waitFor();
  await box.locator('button', {hasText: button}).click();
  await box.waitFor({state: 'detached'});
}

let failed = null;
try {
  await start();
  const newUser = await win('New User');
  await control(newUser, 250).locator('input').fill('Anna Smith');
  await control(newUser, 326).click();
  await answer(path.join(home, 'Users', 'AnnaSmith'), 'OK');
  await control(await win('Preferences for: Anna Smith'), 1).click();
  await win('Pelno QVT');
  await end();

  // The user file as version 1.0 wrote it: no block B, no block D.
  const folder = path.join(home, 'Users', 'AnnaSmith');
  const usr = path.join(folder, fs.readdirSync(folder).find((n) => n.endsWith('.usr')));
  const current = fs.readFileSync(usr);
  check(current.length === 1780, 'the new user\'s file is a version 1.1 file');
  const old = Buffer.concat([Buffer.from([1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0]),
    current.subarray(16, 184), current.subarray(200, 1248)]);
  fs.writeFileSync(usr, old);

  await start();
  await answer('Attempt to upgrade User File?', 'Yes');
  await answer('Successfully converted User File V1.0 to V1.1', 'OK');
  await control(await win('Preferences for: Anna Smith'), 1).click();
  const main = await Promise.race([win('Pelno QVT'), win('Select User').then(async (h) => {
    await control(h, 1).click();
    return win('Pelno QVT');
  })]);
  check(main !== 0, 'the login completes on the upgraded file');
  await screenshot(page, 'repair-after-login.png');
  const upgraded = fs.readFileSync(usr);
  check(upgraded.length === 1780 && upgraded.readInt32LE(4) === 1, 'the user file is version 1.1 again');
  check(upgraded.subarray(16, 184).equals(old.subarray(16, 184)), 'with the user\'s identity and ports');
  check(fs.readFileSync(usr + '.bak').equals(old), 'the old file is the backup beside it');
  await end();
} catch (e) {
  failed = e;
  if (page) await screenshot(page, 'repair-failed.png').catch(() => {});
}
await browser.close();
if (proc && proc.exitCode === null) proc.kill('SIGKILL');
if (failed) stop('FAIL repair browser test: ' + failed.message, 1);
console.log('repair browser test passed');
