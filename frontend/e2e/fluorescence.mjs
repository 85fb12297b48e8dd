// The fluorescence module with a user whose set has it as its add-on: orvane
// is started once to create the user, the user's set is given the module
// (a KFL definition without adaptation beside it), and at the next start the
// login connects the simulated module: the control initialises, reads
// "Fl Data" and draws a moving trace; About Add-On shows the module's
// firmware; a module that is unplugged brings the connection confirmation.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, exited, openBrowser, screenshot, startProgram, tempHome} from './harness.mjs';
import {giveTheModule} from './fluorsetup.mjs';
import {pageTools} from './session.mjs';

const program = path.join(build, 'app', 'orvane');
const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
const limitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || 110000);
let proc = null;
function stop(why, code) {
  console.log(why);
  if (proc && proc.exitCode === null) proc.kill('SIGKILL');
  process.exit(code);
}
setTimeout(() => stop(`FAIL fluorescence browser test: longer than ${limitMs} ms`, 1), limitMs).unref();
if (!fs.existsSync(program)) {
  stop(`${strict ? 'FAIL' : 'SKIP'} fluorescence browser test: ${program} is not built`, strict ? 1 : 0);
}

const home = tempHome('fluorescence');
const scratch = tempHome('fluorescence-run');
const unplug = path.join(scratch, 'unplug-module');
const browser = await openBrowser();
let page = null;
let tools = null;
let output = () => '';

async function start() {
  const started = await startProgram(program,
    ['--home', home, '--simulate', '--sim-module-unplug-when', unplug],
    {env: {XDG_RUNTIME_DIR: scratch}});
  proc = started.proc;
  output = started.output;
  page = await browser.newPage({viewport: {width: 1280, height: 860}});
  page.setDefaultTimeout(15000);
  await page.goto(started.url);
  // Every text the module's control showed, also between two looks.
  await page.evaluate(() => {
    window.glimmetTexts = new Set();
    setInterval(() => {
      const find = (w) => (w.id === 1031 ? w : (w.children || []).map(find).find((x) => x));
      const main = window.orvaneState?.state.windows[0];
      const svg = main && find(main)?.svg;
      for (const m of (svg || '').matchAll(/>([^<>]*)<\/text>/g)) window.glimmetTexts.add(m[1]);
    }, 10);
  });
  tools = pageTools(page);
}
async function end() {
  await page.close();
  proc.kill('SIGTERM');
  await exited(proc, 5000);
}

let failed = null;
try {
  await start();
  let {until, windowNamed, ctl, answerBox} = tools;
  const newUser = await windowNamed('New User');
  await ctl(newUser, 250).locator('input').fill('Kim Park');
  await ctl(newUser, 326).click();
  await answerBox(path.join(home, 'Users', 'KimPark'), 'OK');
  await ctl(await windowNamed('Preferences for: Kim Park'), 1).click();
  await windowNamed('Pelno QVT');
  await end();

  // The user's set gets the module as its add-on.
  giveTheModule(home, 'KimPark', 4242);

  await start();
  ({until, windowNamed, ctl, answerBox} = tools);
  // The last user logs in by itself.
  const main = await windowNamed('Pelno QVT');
  check(main !== 0, 'the user with the module logs in');

  const seen = new Set(await until('the idle module to read "Fl Data"', () =>
    window.glimmetTexts.has('Fl Data') && [...window.glimmetTexts], null, 30000));
  // The login may connect the module before the page is open; once the page
  // saw the control offline, it sees the wake-up too.
  const texts = [...seen].join(' | ');
  if (seen.has('Offline')) {
    check([...seen].some((t) => t.startsWith('Initializing')),
      `the control showed "Initializing…" (${texts})`);
  } else {
    console.log(`note: the module was online before the page opened (${texts})`);
  }
  check(seen.has('Fl Data'), 'the idle module reads "Fl Data"');
  const traceOf = async () => (await tools.controlSvg(1031) || '').match(/<polyline[^>]*>/g)?.join('') || '';
  const first = await traceOf();
  let moved = false;
  for (let i = 0; i < 60 && !moved; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    moved = (await traceOf()) !== first;
  }
  check(moved, 'the live trace moves');
  await screenshot(page, 'fluorescence-online.png');

  await page.locator('.menubar .title', {hasText: 'Help'}).click();
  await page.locator('.menu .item:not(.grayed)', {hasText: 'About Add-On'}).click();
  const about = await windowNamed('About KFL Module');
  const firmware = await page.evaluate((h) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    return (w.children.find((c) => c.id === 249) || {}).text || '';
  }, about);
  check(firmware.startsWith('KFL EPROM V'), `About Add-On shows the firmware (${firmware})`);
  await ctl(about, 1).click();

  fs.writeFileSync(unplug, '');
  const confirmation = await windowNamed('Communications Error', 20000);
  const said = await page.evaluate((h) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    return w.children.map((c) => c.text || '').join(' | ');
  }, confirmation);
  check(said.includes('KFL Connection has Timed Out.'),
    `unplugging the module brings the connection confirmation (${said})`);
  await screenshot(page, 'fluorescence-unplugged.png');
  await end();
} catch (e) {
  failed = e;
  if (page) await screenshot(page, 'fluorescence-failed.png').catch(() => {});
}
await browser.close();
if (proc && proc.exitCode === null) proc.kill('SIGKILL');
if (failed) {
  stop('FAIL fluorescence browser test: ' + failed.message + '\nthe program said:\n' + output(), 1);
}
console.log('fluorescence browser test passed');
