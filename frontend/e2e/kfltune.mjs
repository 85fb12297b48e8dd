// The fluorescence module's tuning on the simulated analyser: a user whose
// set has a cuvette with an LED light unit and the module as its add-on logs
// in; the analyser tunes its light unit, then the module is tuned: the
// control's name field counts the steps ("Tune[1:3]" …) while the analyser
// reads the module's LED, and the module ends tuned. "KFL", then "Perform
// KFL Tuning" tunes it again; back in data mode the live data panel says so.
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {giveTheModule, moduleScenario} from './fluorsetup.mjs';
import {analyserLog, seeControlTexts, settled, untilHere} from './session.mjs';

const run = await moduleScenario('kfltune', 'kfltune');
const {home, scratch} = run;
const simLog = path.join(scratch, 'analyser.log');
const requests = () => analyserLog(simLog).filter((e) => e.in).map((e) => e.in);
const kControl = 1031;
const kKfl = 1001;
const kPerformTuning = 282;

let failed = null;
try {
  await run.newUser('Kim Park', 'KimPark');
  giveTheModule(home, 'KimPark', 4242, {led: true});

  const {until, windowNamed, ctl, inDataMode, untilControlDraws} =
    await run.start(['--sim-log', simLog]);
  const page = run.page;
  // Every text the module's control showed, also between two looks.
  await seeControlTexts(page, [kControl]);
  await page.evaluate((id) => { window.glimmetTexts = window.seenTexts[id]; }, kControl);
  const dataMode = () => inDataMode();
  const tunedOnce = async (what) => {
    await until(`the name field to count the ${what} steps`, () =>
      window.glimmetTexts.has('Tune[1:3]'), null);
    return until(`the module to end ${what} tuned`, (id) => {
      const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
      const svg = find(window.orvaneState.state.windows[0])?.svg || '';
      return window.glimmetTexts.has('Tune[3:3]') && !svg.includes('>Tune[') && svg;
    }, kControl);
  };

  const main = await windowNamed('Pelno QVT');
  await until('the idle module to read "Fl Data"', () => window.glimmetTexts.has('Fl Data'), null);
  // The analyser tunes its light unit at the connection and ends with its result.
  await untilHere('the analyser\'s LED tuning result', () =>
    analyserLog(simLog).some((e) => e.out && e.out.startsWith(' T,255,')));
  check(requests().includes('4'), 'the analyser\'s LED tuning was started');

  // The login asked for the module's tuning too: it follows the LED's.
  const once = await tunedOnce('login\'s');
  check(requests().includes('6'), 'the analyser reads the module\'s LED for its tuning');
  check(!/Failed/.test(once), 'no tuning failure is shown');
  await dataMode();
  // Back in data mode after the tunings the live panel asks for its control
  // values again, and the module's buttons are offered only once the
  // analyser has been in data mode for a whole line: the KFL button is
  // pressed once the program has taken the answer and offers it (a press on
  // a greyed button does nothing, as on the desktop).
  await settled(run.tools, () => analyserLog(simLog));
  await until('the module\'s KFL button to be offered', ([id, button]) => {
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
    const control = find(window.orvaneState.state.windows[0]);
    return !!control && (control.children || []).some((c) => c.id === button && c.enabled);
  }, [kControl, kKfl]);

  // The user asks for it again.
  await page.evaluate(() => window.glimmetTexts.clear());
  const sixes = requests().filter((r) => r === '6').length;
  await ctl(main, kControl, kKfl).click();
  await ctl(await windowNamed('Set KFL (Light Unit) Parameters'), kPerformTuning).click();
  await screenshot(page, 'kfltune-tuning.png');
  const again = await tunedOnce('user\'s');
  check(requests().filter((r) => r === '6').length === sixes + 1, 'the user\'s tuning ran on the analyser');
  check(!/Failed/.test(again), 'no tuning failure is shown');
  await untilHere('the analyser\'s tuning mode to end', () =>
    requests().lastIndexOf('Q') > requests().lastIndexOf('6'));
  await dataMode();
  // The live data panel no longer says the tuning runs.
  await untilControlDraws('the live data panel to name data mode', 1022, 'Data Mode');
  check(await page.evaluate(() => window.orvaneState.state.windows.length) === 1, 'no message box');
  await screenshot(page, 'kfltune-tuned.png');
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
