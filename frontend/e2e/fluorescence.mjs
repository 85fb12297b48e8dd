// The fluorescence module with a user whose set has it as its add-on: orvane
// is started once to create the user, the user's set is given the module
// (a KFL definition without adaptation beside it), and at the next start the
// login connects the simulated module. The module sleeps through the
// control's wake-up calls until the page has seen them: the control gives up
// and the connection confirmation says so. Then the module may wake, and
// Retry connects it: the control initialises, reads "Fl Data" and draws a
// moving trace; About Add-On shows the module's firmware; a module that is
// unplugged brings the connection confirmation.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {giveTheModule, moduleScenario} from './fluorsetup.mjs';
import {seeControlTexts} from './session.mjs';

const run = await moduleScenario('fluorescence', 'fluorescence');
const {home, scratch} = run;
const unplug = path.join(scratch, 'unplug-module');
const wake = path.join(scratch, 'wake-module');
let page = null;
let tools = null;

async function start() {
  tools = await run.start(['--sim-module-unplug-when', unplug, '--sim-module-wakes-when', wake], async (p) => {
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

  // The connection confirmation that is up, and what it says.
  const confirmation = async () => {
    const h = await windowNamed('Communications Error');
    const said = await page.evaluate((h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w.children.map((c) => c.text || '').join(' | ');
    }, h);
    return {h, said};
  };
  const retry = async (box) => {
    await ctl(box, 282).click();
    await until('the connection confirmation to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), box);
  };
  const wakeUpSeen = () => page.evaluate(() => [...window.glimmetTexts].filter((t) =>
    t.startsWith('Initializing') || t.startsWith('Connecting on COM2')));
  const textsSeen = async () => (await page.evaluate(() => [...window.glimmetTexts])).join(' | ');

  // The sleeping module lets the control call until it gives up: every text
  // of the calls stays on the control until then. A page that saw none of
  // them (it opened after them, or a loaded machine held it back throughout)
  // watches the calls again after Retry.
  let box = 0;
  for (let round = 1; ; ++round) {
    const gaveUp = await confirmation();
    box = gaveUp.h;
    check(gaveUp.said.includes('Unable to Connect to KFL on COM 2'),
      `the control gives up on the sleeping module (${gaveUp.said})`);
    if ((await wakeUpSeen()).length > 0 || round === 3) break;
    console.log(`note: the page saw none of the control's wake-up calls (${await textsSeen()}); Retry`);
    await page.evaluate(() => window.glimmetTexts.clear());
    await retry(box);
  }
  check((await wakeUpSeen()).length > 0, `the control showed the module's wake-up (${await textsSeen()})`);

  // Now the module wakes on the first call: Retry connects it, with no
  // race against the control's calls.
  await page.evaluate(() => window.glimmetTexts.clear());
  fs.writeFileSync(wake, '');
  await retry(box);
  const outcome = await until('the idle module to read "Fl Data", or the control to give up', () =>
    window.glimmetTexts.has('Fl Data') ? 'read' :
      window.orvaneState.state.windows.some((w) => w.text.startsWith('Communications Error')) && 'gave up', null);
  const seen = new Set(await page.evaluate(() => [...window.glimmetTexts]));
  check(outcome === 'read', `the control connects the module that can wake (${[...seen].join(' | ')})`);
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
  const {said} = await confirmation();
  check(said.includes('KFL Connection has Timed Out.'),
    `unplugging the module brings the connection confirmation (${said})`);
  await screenshot(page, 'fluorescence-unplugged.png');
  await end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
