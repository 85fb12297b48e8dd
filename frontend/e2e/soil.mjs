// A soil-chamber user on orvane --simulate: a new user picks the soil
// respiration chamber as the accessory, the chamber control replaces the
// graph, and one measurement runs from Start through the flush, Ready and the
// equilibration to the results, with soil respiration above 0. The simulated
// analyser runs quickly (--sim-rate) so that the cycle lasts seconds.
import {check, screenshot} from './harness.mjs';
import {newUserLogsIn, runScenario, texts} from './session.mjs';

const kChamber = 1024;
const kStart = 1002;
const kReady = 1003;
const kAccessory = 422;
const kSettingsOk = 326;
// Dialogs the program may show on its own while the chamber settles in; a
// person closes them.
const strayDialogs = ['LED Light Unit Tuning Results', 'Last Error'];

await runScenario('soil', {args: ['--sim-rate', '150']}, async ({page, tools, home, step,
  analyserLog}) => {
  const {ctl} = tools;
  const state = () => page.evaluate(() => window.orvaneState?.state);
  const chamberOf = (s) => s?.windows[0]?.children?.find((c) => c.id === kChamber);
  const requests = () => analyserLog().filter((e) => e.in).map((e) => e.in);

  // Waits until fn(state) gives something truthy, closing stray dialogs
  // meanwhile. Presses are dispatched to their buttons: the page redraws
  // with every analyser line, and a dialog may come in front just then.
  async function until(what, fn, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const s = await state();
      const value = s && fn(s);
      if (value) return value;
      const stray = s?.windows.find((w) => strayDialogs.some((c) => w.text.startsWith(c)));
      const ok = stray?.children.find((c) => c.id === 1 || c.id === 308);
      if (ok) await ctl(stray.h, ok.id).dispatchEvent('click', {}, {timeout: 1000}).catch(() => {});
      if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const windowNamed = (caption, timeoutMs) => until(`the window "${caption}"`,
    (s) => s.windows.find((w) => w.text.startsWith(caption))?.h, timeoutMs);
  const alone = (what) => until(`nothing in front of ${what}`, (s) => s.windows.length === 1, 40000);
  // Presses a button of the main window until done(state) holds.
  async function press(what, done, ...ids) {
    for (let attempt = 0; attempt < 8; ++attempt) {
      await alone(what);
      await ctl(...ids).dispatchEvent('click', {}, {timeout: 2000}).catch(() => {});
      if (await until(`${what} to act`, done, 3000).catch(() => false)) return;
    }
    throw new Error(`${what} did not act`);
  }
  async function chooseMenu(menu, item) {
    for (let attempt = 0; attempt < 10; ++attempt) {
      await alone(`the ${menu} menu`);
      try {
        await page.locator('.menubar .title', {hasText: menu}).click({timeout: 2000});
        await page.locator('.menu .item:not(.grayed)', {hasText: item}).click({timeout: 2000});
        return;
      } catch (e) {
        await page.keyboard.press('Escape').catch(() => {});
      }
    }
    throw new Error(`could not choose ${menu} / ${item}`);
  }
  async function answer(textPart, button) {
    const box = page.locator('.box', {has: page.locator('.text', {hasText: textPart})});
    await box.waitFor({timeout: 15000});
    await box.locator('button', {hasText: button}).dispatchEvent('click');
    // A dialog that came in front of the box closes first.
    await until(`the box "${textPart}" to close`,
      (s) => !s.boxes.some((b) => b.text.includes(textPart)));
  }
  const shows = (s, prefix) => texts(chamberOf(s)?.svg).some((t) => t.startsWith(prefix));
  const enabled = (s, id) => chamberOf(s)?.children.some((b) => b.id === id && b.enabled);

  await step('a new user logs in and the analyser connects', async () => {
    await newUserLogsIn(tools, home, 'Sam Soil', 'SamSoil');
    await until('data mode', (s) => texts(s.windows[0]?.children?.find((c) => c.id === 1021)?.svg)
      .includes('Data Mode'), 40000);
  });

  const main = await windowNamed('Pelno QVT');
  await step('the soil respiration chamber becomes the accessory', async () => {
    await chooseMenu('Setup', 'Settings');
    const settings = await windowNamed('Settings - ');
    // A choice from the accessory list, as the browser makes it.
    await ctl(settings, kAccessory).locator('input').evaluate((input) => {
      input.value = 'GKQ-1 Soil Respiration Chamber';
      input.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText', bubbles: true}));
    });
    await until('the chamber chosen', (s) => s.windows.find((w) => w.h === settings)?.children
      .find((c) => c.id === kAccessory)?.text === 'GKQ-1 Soil Respiration Chamber');
    await ctl(settings, kSettingsOk).dispatchEvent('click');
    await answer('Save Changes to Parameters?', 'Yes');
    await until('the chamber control in place of the graph, asking to start away from the soil',
      (s) => chamberOf(s)?.visible && enabled(s, kStart) && shows(s, 'Remove from soil.'), 30000);
  });

  await step('Start: the flush raises the analyser\'s alarm line', async () => {
    const before = requests().length;
    await press('Start', (s) => shows(s, 'Hold Chamber in air to flush ['), main, kChamber, kStart);
    const sent = requests().slice(before);
    check(sent.indexOf('A') >= 0 && sent.indexOf('1') > sent.indexOf('A'),
      `the analyser got "A" and the queued "1" (${JSON.stringify(sent)})`);
  });

  await step('Ready after the flush, then equilibration and sampling', async () => {
    await until('Ready', (s) => enabled(s, kReady), 30000);
    check(requests().includes('2'), 'the flush\'s end lowered the alarm line ("2")');
    await press('Ready', (s) => shows(s, 'Equilibrating [') || texts(chamberOf(s)?.svg)
      .some((t) => t.includes(' s [')), main, kChamber, kReady);
  });

  await step('the results show soil respiration above 0', async () => {
    const results = await windowNamed('Measurement Results', 60000);
    const text = (await state()).windows.find((w) => w.h === results).children
      .find((c) => c.id === 215).text;
    const sr = Number(/Soil Respiration\t= (-?[\d.]+)/.exec(text)?.[1]);
    check(sr > 0, `Sr ${sr} g/m²/h:\n    ${text.trim().split('\r\n').join('\n    ')}`);
    console.log('screenshot: ' + await screenshot(page, 'soil-results.png'));
    await ctl(results, 211).dispatchEvent('click');  // "&Cancel"
    await until('the chamber ready for the next measurement',
      (s) => shows(s, 'Remove from soil.') && enabled(s, kStart));
    console.log('screenshot: ' + await screenshot(page, 'soil-main.png'));
  });
});
