// The fluorescence module with a user whose set has it as its add-on: orvane
// is started once to create the user, the user's set is given the module
// (a KFL definition without adaptation beside it), and at the next start the
// login connects the simulated module: the control initialises, reads
// "Fl Data" and draws a moving trace; About Add-On shows the module's
// firmware; a module that is unplugged brings the connection confirmation.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {giveTheModule, moduleScenario} from './fluorsetup.mjs';
import {seeControlTexts} from './session.mjs';

const run = await moduleScenario('fluorescence', 'fluorescence');
const {home, scratch} = run;
const unplug = path.join(scratch, 'unplug-module');
let page = null;
let tools = null;

async function start() {
  tools = await run.start(['--sim-module-unplug-when', unplug], async (p) => {
    // Every text the module's control showed, also between two looks.
    await seeControlTexts(p, [1031]);
    await p.evaluate(() => { window.glimmetTexts = window.seenTexts[1031]; });
  });
  page = run.page;
}
const end = () => run.end();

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
    window.glimmetTexts.has('Fl Data') && [...window.glimmetTexts], null));
  // The login may connect the module before the page is open; once the page
  // saw the control offline, it sees the wake-up too.
  const texts = [...seen].join(' | ');
  if (seen.has('Offline')) {
    // The page shows the program's latest state: on a loaded machine it may
    // get the connection and the initialisation in one go.
    check([...seen].some((t) => t.startsWith('Initializing') || t.startsWith('Connecting on COM2')),
      `the control showed the module's wake-up (${texts})`);
  } else {
    console.log(`note: the module was online before the page opened (${texts})`);
  }
  check(seen.has('Fl Data'), 'the idle module reads "Fl Data"');
  const traceOf = (svg) => (svg || '').match(/<polyline[^>]*>/g)?.join('') || '';
  const first = traceOf(await tools.controlSvg(1031));
  await until('the live trace to move', ([id, first]) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    const svg = find(window.orvaneState.state.windows[0])?.svg || '';
    return (svg.match(/<polyline[^>]*>/g)?.join('') || '') !== first;
  }, [1031, first]);
  check(true, 'the live trace moves');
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
  const confirmation = await windowNamed('Communications Error');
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
}
await run.finish(failed);
