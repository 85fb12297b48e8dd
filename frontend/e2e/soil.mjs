// A soil-chamber user on orvane --simulate: a new user picks the soil
// respiration chamber as the accessory, the chamber control replaces the
// graph, and one measurement runs from Start through the flush, Ready and the
// equilibration to the results, with soil respiration above 0, and the
// chamber, lifted off the soil at its end, measures the ambient air. Then the
// Setup changes the CO2 change and saves it in the set, and two measurements
// are recorded into a new closed-system file: the first with the file's head
// and header, the second with its record lines only. The simulated analyser
// runs quickly (--sim-rate) so that the cycle lasts seconds.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, runScenario, untilHere} from './session.mjs';

const kChamber = 1024;
const kStart = 1002;
const kReady = 1003;
const kAccessory = 422;
const kSettingsOk = 326;
const kResultsText = 215;
const kResultsCancel = 211;
const kResultsRecord = 210;
const kSetup = 1005;
const kSetupCO2Change = 204;
const kSetupOk = 210;

// Every closed-system file below a folder.
function cscFiles(folder) {
  return fs.readdirSync(folder, {recursive: true}).map((f) => path.join(folder, f))
    .filter((f) => f.endsWith('.csc'));
}

// In the page: the chamber control shows a text starting with `shows`, or
// with one of them when it is a list (when given), and its button `enabled`
// is enabled (when given); with `dataMode`, the status strip says "Data
// Mode"; with `clockAfter` (MMDDhhmmss), its clock shows a later time.
function chamberIs({id, shows, enabled, dataMode, clockAfter}) {
  const main = window.orvaneState?.state.windows[0];
  const chamber = main && (main.children || []).find((c) => c.id === id);
  if (!chamber || !chamber.visible) return false;
  if (clockAfter) {
    const clock = />(\d\d)\/(\d\d) (\d\d):(\d\d):(\d\d)</.exec(chamber.svg || '');
    if (!clock || !(clock.slice(1).join('') > clockAfter)) return false;
  }
  const strip = (main.children || []).find((c) => c.id === 1021);
  if (dataMode && !(strip?.svg || '').includes('>Data Mode<')) return false;
  const showing = !shows || [shows].flat().some((s) => (chamber.svg || '').includes('>' + s));
  const on = !enabled || (chamber.children || []).some((b) => b.id === enabled && b.enabled);
  return showing && on;
}

await runScenario('soil', {args: ['--sim-rate', '150']}, async ({page, tools, home, step,
  analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const requests = () => analyserLog().filter((e) => e.in).map((e) => e.in);
  const chamber = (what, state) => until(what, chamberIs, {id: kChamber, ...state});

  let main = 0;
  await step('a new user logs in and the analyser connects', async () => {
    await newUserLogsIn(tools, home, 'Sam Soil', 'SamSoil');
    main = await windowNamed('Pelno QVT');
    await connected(tools, analyserLog);
  });

  await step('the soil respiration chamber becomes the accessory', async () => {
    await page.locator('.menubar .title', {hasText: 'Setup'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: /^Settings/}).click();
    const settings = await windowNamed('Settings - ');
    // The accessory picked with the mouse: the arrow opens its list, a
    // click on the item picks it and closes the list, not the dialog.
    await ctl(settings, kAccessory).locator('button.arrow').click();
    await ctl(settings, kAccessory).locator('.list .item', {hasText: 'GKQ-1 Soil Respiration Chamber'}).click();
    await until('the chamber chosen', ([h, id]) => window.orvaneState.state.windows
      .find((w) => w.h === h)?.children.find((c) => c.id === id)?.text ===
      'GKQ-1 Soil Respiration Chamber', [settings, kAccessory]);
    // The page redraws with every analyser line: presses go to the buttons
    // themselves rather than to where they were a moment ago.
    await ctl(settings, kSettingsOk).dispatchEvent('click');
    const box = page.locator('.box', {has: page.locator('.text', {hasText: 'Save Changes to Parameters?'})});
    await box.locator('button', {hasText: 'Yes'}).dispatchEvent('click');
    await box.waitFor({state: 'detached'});
    await chamber('the chamber control in place of the graph, asking to start away from the soil',
      {shows: 'Remove from soil.', enabled: kStart});
    // The new parameters go to the analyser line by line; a person starts
    // once they are there, when the analyser sends its measurements alone.
    await untilHere('the analyser to send five measurements with no request between', () => {
      const log = analyserLog();
      let last = log.length - 1;
      while (last >= 0 && !log[last].in) --last;
      return log.slice(last + 1).filter((e) => e.out && e.out.startsWith(' M')).length >= 5;
    });
  });

  // Clicks a control found and clicked in one step of the page: the chamber
  // redraws with every analyser line, and a click dispatched on a button that
  // was replaced a moment before reaches nothing.
  const clickNow = (h, ...ids) => page.evaluate(([sel]) => document.querySelector(sel).click(),
    [`.frame[data-h="${h}"] > .client ` + ids.map((id) => `> .ctl[data-id="${id}"]`).join(' ')]);
  // What the chamber shows once Start or Ready has taken: the step's own
  // status or any later one. The flush lasts 15 analyser lines and the
  // equilibration 8; a program that is behind on a loaded machine takes such
  // lines in one go and the page may never show the step's own status, while
  // "Place on soil." and "Measurement Completed." stay until the person acts.
  const flushing = {shows: ['Hold Chamber in air to flush [', 'Place on soil.']};
  const equilibrating = {shows: ['Starting Equilibration', 'Equilibrating [',
    'Calculations Started', 'Measurement Completed.']};

  // The program takes a press only in data mode with the button enabled.
  // Around each command it sends the analyser (the parameters, the alarm
  // line's "A") it leaves data mode until the analyser's answer has passed.
  // So before a press: the analyser has answered the program's last command
  // and is back to its measurements, and then the page shows a state the
  // program built after it took those lines, in data mode with the button
  // enabled. A program behind the analyser on a loaded machine takes lines
  // the analyser sent long before: what tells that it took them is the
  // chamber's clock, which shows the time of the last measurement taken.
  // Then one press, which the chamber's next step shows.
  async function readyFor(id, what) {
    const line = await untilHere(`the analyser to answer the program's last command before ${what}`, () => {
      const log = analyserLog();
      let last = log.length - 1;
      while (last >= 0 && !log[last].in) --last;
      const measured = log.slice(last + 1).filter((e) => e.out && e.out.startsWith(' M'));
      return measured.length >= 3 && measured[measured.length - 1].out;
    });
    // The measurement's body starts DDMMhhmmss; the chamber shows MM/DD hh:mm:ss.
    const body = line.slice(2);
    const clockAfter = body.slice(2, 4) + body.slice(0, 2) + body.slice(4, 10);
    await chamber(`the program past the analyser's ${clockAfter} in data mode with its button for ${what} enabled`,
      {enabled: id, dataMode: true, clockAfter});
  }
  async function press(id, what, state) {
    await readyFor(id, what);
    await clickNow(main, kChamber, id);
    await chamber(what, state);
  }
  // The flush's end lowers the alarm line: the program sends "A", and the
  // queued "2" once the analyser has answered it.
  const flushEnded = (since) => untilHere('the flush\'s end to lower the alarm line ("2")', () => {
    const after = requests().slice(since);
    const lowered = after.lastIndexOf('2');
    return lowered > 0 && after.lastIndexOf('A', lowered) >= 0;
  });

  let started = 0;
  await step('Start: the flush raises the analyser\'s alarm line', async () => {
    const before = started = requests().length;
    await press(kStart, 'the flush or its end', flushing);
    // The "1" goes out when the analyser answers the "A".
    const sent = await untilHere('the analyser to get "A" and the queued "1"', () => {
      const since = requests().slice(before);
      return since.indexOf('A') >= 0 && since.indexOf('1') > since.indexOf('A') && since;
    });
    check(true, `the analyser got "A" and the queued "1" (${JSON.stringify(sent)})`);
  });

  await step('Ready after the flush, then equilibration and sampling', async () => {
    await chamber('Ready', {enabled: kReady});
    await flushEnded(started);
    await press(kReady, 'the equilibration or a later step', equilibrating);
  });

  await step('the results show soil respiration above 0', async () => {
    const results = await windowNamed('Measurement Results');
    const text = await page.evaluate(([h, id]) => window.orvaneState.state.windows
      .find((w) => w.h === h).children.find((c) => c.id === id).text, [results, kResultsText]);
    const sr = Number(/Soil Respiration\t= (-?[\d.]+)/.exec(text)?.[1]);
    check(sr > 0, `Sr ${sr} g/m²/h:\n    ${text.trim().split('\r\n').join('\n    ')}\n` +
      `  the analyser got since Start: ${JSON.stringify(requests().slice(started))}`);
    console.log('screenshot: ' + await screenshot(page, 'soil-results.png'));
    const ended = analyserLog().length;
    await ctl(results, kResultsCancel).dispatchEvent('click');
    await chamber('the chamber ready for the next measurement',
      {shows: 'Remove from soil.', enabled: kStart});
    // The person lifts the chamber off the soil as the control asks: the
    // analyser measures the ambient air again, not a CO2 that goes on rising.
    const co2 = (e) => Number(e.out.slice(2 + 12, 2 + 17)) / 10;
    const ambient = await untilHere('the analyser to measure the ambient air again', () =>
      analyserLog().slice(ended).filter((e) => e.out && e.out.startsWith(' M')).map(co2)
        .find((c) => c < 390));
    const after = analyserLog().slice(ended).filter((e) => e.out && e.out.startsWith(' M')).map(co2);
    check(after.slice(after.indexOf(ambient)).every((c) => c < 390),
      `ambient from then on: ${after.slice(after.indexOf(ambient)).join(', ')} ppm`);
  });

  await step('Setup: the CO2 change becomes 30, saved in the set', async () => {
    await clickNow(main, kChamber, kSetup);
    const setup = await windowNamed('Closed System Setup');
    await ctl(setup, kSetupCO2Change).locator('input').fill('30');
    console.log('screenshot: ' + await screenshot(page, 'soil-setup.png'));
    await ctl(setup, kSetupOk).dispatchEvent('click');
    await answerBox('Save Changes to Recording Options', 'Yes');
    await until('the Setup to close', (h) => !window.orvaneState.state.windows.some((w) => w.h === h),
      setup);
  });

  // One measurement from Start to its results, which the person records.
  async function recordedCycle(afterRecord) {
    await chamber('the chamber ready to start', {shows: 'Remove from soil.', enabled: kStart});
    const before = requests().length;
    await press(kStart, 'the flush or its end', flushing);
    await chamber('Ready', {enabled: kReady});
    await flushEnded(before);
    await press(kReady, 'the equilibration or a later step', equilibrating);
    const results = await windowNamed('Measurement Results');
    await ctl(results, kResultsRecord).dispatchEvent('click');
    await afterRecord();
  }
  const lines = (file) => fs.readFileSync(file, 'latin1').split('\r\n').filter((l) => l);

  let csc = '';
  await step('Record Data into a new closed-system file: head, header and the record', async () => {
    await recordedCycle(async () => {
      const chooser = page.locator('.chooser', {hasText: 'Open New Data File'});
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill('soil1');
      await chooser.locator('button', {hasText: 'Save'}).click();
      await answerBox('soil1.csc', 'Yes');
    });
    csc = await untilHere('the closed-system file', () => cscFiles(home)[0]);
    const got = await untilHere('its record', () => {
      const l = lines(csc);
      return l.some((x) => /^\d/.test(x)) && l;
    });
    check(got[0] === ';[FILEHEAD]=1\t2\t1\t0' && got[1].startsWith(';[SESSIONTIME]=') &&
      got[2] === ';[HEADER]' && got.includes(';[CLOSEDSYSTEMMEASUREMENT]'),
    `${csc} starts with its head, session and header lines`);
    check(got.includes(';ClosedSystemSettings=30.00\t60.00\t25.00\t0') &&
      got.includes(';Treatment=0\t1\t0'), 'the record has the new CO2 change and its treatment');
  });

  await step('a second record adds only its lines', async () => {
    const before = lines(csc);
    await recordedCycle(async () => {});
    // The record's lines are written one after another: all of them, ended.
    const after = await untilHere('the second record', () => {
      const l = lines(csc);
      return l.length > before.length && /^\d/.test(l[l.length - 1]) &&
        fs.readFileSync(csc, 'latin1').endsWith('\r\n') && l;
    });
    const added = after.slice(before.length);
    check(after.slice(0, before.length).join() === before.join() && added.length === 3 &&
      added[0].startsWith(';ClosedSystemSettings=') && added[1] === ';Treatment=0\t1\t1' &&
      /^\d/.test(added[2]), `the second record's lines: ${JSON.stringify(added)}`);
    console.log('screenshot: ' + await screenshot(page, 'soil-recorded.png'));
  });
});
