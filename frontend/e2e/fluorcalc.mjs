// The fluorescence module's calculations with a user whose set has the
// module: "Recd." chooses "No Adaptation" and its "OK", then "Recd." and
// the calculation the light allows ("Fo" in the dark, "Fs" in the light)
// takes a record; the results dialog (">") shows it with its panel, and its
// slider moves the panel's cursor; "D" shows the Pn plot.
import {check, screenshot} from './harness.mjs';
import {giveTheModule, moduleScenario} from './fluorsetup.mjs';
import {texts} from './session.mjs';

const run = await moduleScenario('fluorcalc', 'fluorescence calculation');
const {home} = run;
const page = () => run.page;

// A window's state by its handle.
function windowState(h) {
  return page().evaluate((h) => window.orvaneState.state.windows.find((x) => x.h === h), h);
}
function child(w, ...ids) {
  return ids.reduce((c, id) => c && (c.children || []).find((x) => x.id === id), w);
}

const kControl = 1031;
const kRecord = 1002;
const kResults = 1004;
const kTracePlot = 1005;
const kPlotTitle = 1006;

let failed = null;
try {
  await run.newUser('Kim Park', 'KimPark');
  giveTheModule(home, 'KimPark', 4242);

  const {until, windowNamed, ctl, controlTexts, untilControlDraws, inDataMode, sent, untilActed} =
    await run.start();
  const main = await windowNamed('Pelno QVT');
  await untilControlDraws('the idle module to read "Fl Data"', kControl, 'Fl Data');
  await inDataMode();
  // "Recd." opens the choice. The analyser's mode changes disable the
  // module's buttons for a moment: a press that met one is made again.
  const recordButton = ctl(main, kControl, kRecord);
  // The module's "Recd." in the state (the recording control has a 1002 too).
  const recordIs = ([control, id, enabled]) => {
    const find = (w) => (w.id === control ? w : (w.children || []).map(find).find((x) => x));
    const button = (find(window.orvaneState.state.windows[0])?.children || []).find((c) => c.id === id);
    return !!button && button.enabled === enabled;
  };
  async function pressRecord() {
    for (let i = 0; i < 5; ++i) {
      await until('"Recd." to be enabled', recordIs, [kControl, kRecord, true]);
      const mark = sent();
      // Pressed now if the page shows it enabled (the page redraws the
      // module's control with every sample).
      if (!await recordButton.evaluate((b) => !b.disabled && (b.click(), true))) continue;
      await untilActed('the press of "Recd."', mark);
      // A press the program took opens the choice (its work follows the
      // press); one that met the button disabled meanwhile leaves it so,
      // with no choice.
      const outcome = await until('the choice, or "Recd." disabled without one', ([caption, ...button]) => {
        const w = window.orvaneState.state.windows.find((x) => x.text.startsWith(caption));
        if (w) return w.h;
        const find = (x) => (x.id === button[0] ? x : (x.children || []).map(find).find((y) => y));
        const b = (find(window.orvaneState.state.windows[0])?.children || []).find((c) => c.id === button[1]);
        return b && !b.enabled && 'missed';
      }, ['Select Fluorescence Calculation Type', kControl, kRecord]);
      if (outcome !== 'missed') return outcome;
      console.log('note: "Recd." pressed again');
    }
    throw new Error('"Recd." opened no choice');
  }

  // "No Adaptation" and its "OK": the adaptation is satisfied at once.
  let choice = await pressRecord();
  await ctl(choice, 302).locator('select').selectOption({label: 'No Adaptation'});
  await until('the adaptation button to read "OK"', (h) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    return (w.children.find((c) => c.id === 294) || {}).text === 'OK';
  }, choice);
  await screenshot(page(), 'fluorcalc-choice.png');
  await ctl(choice, 294).click();
  await until('the choice to close', (h) => !window.orvaneState.state.windows.some((x) => x.h === h), choice);

  // Then the calculation the light allows.
  choice = await pressRecord();
  const state = await windowState(choice);
  const enabled = [281, 282].filter((id) => child(state, id)?.enabled !== false);
  check(enabled.length === 1, `one of "Fo" and "Fs" is offered (${enabled})`);
  const dark = enabled[0] === 281;
  console.log(`note: the PAR set point is ${dark ? '0: "Fo"' : 'above 0: "Fs"'}`);
  await ctl(choice, enabled[0]).click();
  await until('the choice to close', (h) => !window.orvaneState.state.windows.some((x) => x.h === h), choice);

  // The module measures, then hands the record over.
  await untilControlDraws('the measurement to end', kControl, 'Fl Data');

  await ctl(main, kControl, kResults).click();
  const results = await windowNamed('KFL Calculation Results');
  const rows = await until('the record in the results list', (h) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const list = w.children.find((c) => c.id === 204);
    return list && list.rows && list.rows.length > 0 && list.rows;
  }, results);
  check(rows.length === 1 && rows[0].selected && rows[0].cells[1] === (dark ? 'Fo' : 'Fs'),
    `the record is the shown row (${JSON.stringify(rows)})`);
  const panel = async () => (await windowState(results)).children.find((c) => c.id === 275);
  const before = await panel();
  const panelTexts = texts(before.svg);
  check(['PAR', 'Pn', 'Error', 'Gain'].every((t) => panelTexts.includes(t)),
    `the panel shows the record (${panelTexts.join(' | ')})`);
  const slider = child(before, 2024);
  check(slider && slider.range[1] > 0, `the slider spans the samples (${JSON.stringify(slider?.range)})`);
  await screenshot(page(), 'fluorcalc-results.png');
  const target = Math.floor(slider.range[1] / 2);
  await ctl(results, 275, 2024).locator('input').evaluate((r, v) => {
    r.value = String(v);
    r.dispatchEvent(new Event('change'));
  }, target);
  await until('the slider to move', ([h, v]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const p = w.children.find((c) => c.id === 275);
    return (p.children.find((c) => c.id === 2024) || {}).pos === v;
  }, [results, target]);
  const after = await panel();
  check(after.svg !== before.svg, 'the slider moves the cursor');
  await screenshot(page(), 'fluorcalc-cursor.png');
  await ctl(results, 1).click();

  // "D": the Pn plot, with its axis button.
  await ctl(main, kControl, kTracePlot).click();
  await until('the Pn plot\'s axis button', ([control, title]) => {
    const find = (w, id) => (w.id === id ? w : (w.children || []).map((c) => find(c, id)).find((x) => x));
    const c = find(window.orvaneState.state.windows[0], control);
    const b = c && (c.children || []).find((x) => x.id === title);
    return b && b.visible && b.text === 'Pn/PSII';
  }, [kControl, kPlotTitle]);
  // The plot's horizontal axis runs over phiPSII, from 0 to 0.85.
  const plotTexts = await controlTexts(kControl);
  check(plotTexts.includes('0.85') && plotTexts.includes('0.00'),
    `the plot draws its phiPSII axis (${plotTexts.join(' | ')})`);
  await screenshot(page(), 'fluorcalc-pnplot.png');
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
