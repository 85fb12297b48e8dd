// A CO2 calibration as a person runs it on the simulated analyser: from the
// Utilities menu's Calibration > Start, OK in the calibration type dialog,
// the zero and differential balance counts and the traces on the
// calibration display, Steady, and Use New in the confirmation. The analyser
// must have received the block-5 line and the choice ("4"). A screenshot of
// the running calibration goes into the build folder. Before it, the MaxC
// determination is started and quit: the live panel (its "+" button, the
// analyser's clock, the mode) gives way to its display while it runs and is
// back when it ends, as after the calibration.
import {check, screenshot} from './harness.mjs';
import {chooseMenu, connected, newUserLogsIn, recordControlTexts, runScenario, settled, texts,
  untilHere} from './session.mjs';

const kCalibration = 1025;
const kSteady = 7000;
const kLiveData = 1022;
const kLivePanelSize = 1000;  // its "+" button

await runScenario('calibration', {
  // Every text the calibration display showed.
  beforeOpen: (page) => recordControlTexts(page, kCalibration),
}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, controlSvg} = tools;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Carla Jones', 'CarlaJones'));
  await step('the program connects to the simulated analyser', () => connected(tools, analyserLog));
  const main = await windowNamed('Pelno QVT');
  // The analyser's block 5 as it reports it once the user's parameters have
  // set it at the connection (which data mode may come before): the
  // calibration starts from its gases.
  let reported = null;
  await step('the analyser reports its block 5 as the user\'s parameters set it', async () => {
    reported = await untilHere('the analyser to report its block 5 after the program sent it', () => {
      const log = analyserLog();
      const sent = log.findLastIndex((e) => e.in && e.in.startsWith('5,'));
      return sent >= 0 && log.slice(sent).find((e) => e.out && e.out.startsWith(' B5,'));
    });
  });
  const block5 = reported.out.trim().slice(1);
  const [co2Gas] = block5.split(',').slice(7);

  // The live panel with its "+" button, shown in the main window.
  const livePanelShown = (shown) => until(`the live panel ${shown ? 'shown' : 'hidden'}`,
    ([id, size, shown]) => {
      const c = window.orvaneState.state.windows[0].children.find((x) => x.id === id);
      return !!c && c.visible === shown &&
        (!shown || c.children.some((b) => b.id === size && b.visible));
    }, [kLiveData, kLivePanelSize, shown]);

  await step('MaxC Determination > Start shows its display in place of the live panel', async () => {
    await livePanelShown(true);
    // The analyser's last zero was long enough ago for the function.
    await untilHere('14 measurements since the analyser\'s last zero', () => {
      const log = analyserLog();
      const zero = log.findLastIndex((e) => e.out && /^ [ZY]/.test(e.out));
      return log.slice(zero + 1).filter((e) => e.out && e.out.startsWith(' M')).length >= 15;
    });
    await chooseMenu(page, 'Utilities', 'MaxC Determination', 'Start');
    await ctl(await windowNamed('MaxC Determination'), 1).click();
    await until('the MaxC display', (id) => {
      const c = window.orvaneState.state.windows[0].children.find((x) => x.id === id);
      return c && c.visible && window.controlTexts.has('MaxC');
    }, kCalibration);
    await livePanelShown(false);
  });

  await step('MaxC Determination > Stop, and the live panel is back', async () => {
    await chooseMenu(page, 'Utilities', 'MaxC Determination', 'Stop');
    await tools.answerBox('Quit MaxC determination?', 'OK');
    await until('the MaxC display to go', (id) =>
      !window.orvaneState.state.windows[0].children.find((x) => x.id === id).visible, kCalibration);
    await tools.inDataMode();
    await livePanelShown(true);
    // The live panel back asks the analyser for its values: the program
    // takes the answer before the calibration starts.
    await settled(tools, analyserLog);
    const received = analyserLog().filter((e) => e.in !== undefined).map((e) => e.in);
    const at = received.lastIndexOf('@');
    check(at >= 0 && received.slice(at).includes('Q'), 'the analyser received "@" and then "Q"');
  });

  await step('Calibration > Start opens the calibration type dialog', async () => {
    await chooseMenu(page, 'Utilities', 'Calibration', 'Start');
    const type = await windowNamed('Select Calibration Type');
    await until(`CO2 to be chosen with the analyser's ${co2Gas} ppm`, ([h, gas]) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 204 && c.checked === 1) &&
        w.children.some((c) => c.id === 206 && c.text === gas);
    }, [type, co2Gas]);
    await ctl(type, 1).click();
  });

  await step('the display shows the counts and the gases coming in', async () => {
    await until('the calibration display', (id) => {
      const c = window.orvaneState.state.windows[0].children.find((x) => x.id === id);
      return c && c.visible;
    }, kCalibration);
    // The analyser zeroes and balances, then its gases come: Steady can be
    // pressed.
    await until('the gases after the counts, and Steady', ([id, steady, gas]) => {
      const c = window.orvaneState.state.windows[0].children.find((x) => x.id === id);
      return window.controlTexts.has(`CO2 Calibration [${gas} ppm]`) &&
        c.children.some((b) => b.id === steady && b.enabled);
    }, [kCalibration, kSteady, co2Gas]);
    const seen = await page.evaluate(() => [...window.controlTexts]);
    check(seen.includes('[CO2 Calibration] Zero [1]') && seen.includes('[CO2 Calibration] Diff Bal [2]'),
      'the zero and differential balance counts were shown');
    const shown = await untilHere('three points of each trace', async () => {
      const svg = await controlSvg(kCalibration);
      // Segments of the traces (a trace's segments are one polyline).
      const segments = [...(svg || '').matchAll(/<polyline points="([^"]*)"[^>]*stroke-width="3"/g)]
        .reduce((n, m) => n + m[1].split(' ').length - 1, 0);
      return segments >= 6 && svg;
    });
    check(texts(shown).includes(`${co2Gas} ppm`), 'the chart shows the gas it is set to');
    console.log('screenshot: ' + await screenshot(page, 'calibration.png'));
  });

  await step('Steady, then Use New in the confirmation', async () => {
    await ctl(main, kCalibration, kSteady).click();
    const confirm = await windowNamed('Calibration Confirmation');
    await until('the new, current and factory factors', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const list = w && w.children.find((c) => c.id === 220);
      return list && list.rows && list.rows.length === 3;
    }, confirm);
    await ctl(confirm, 209).click();  // "Use &New"
    await until('the calibration display to go', (id) =>
      !window.orvaneState.state.windows[0].children.find((x) => x.id === id).visible, kCalibration);
    await livePanelShown(true);
  });

  await step('the analyser received the block-5 line and the choice', async () => {
    const received = await untilHere('the analyser to receive "4"', () => {
      const log = analyserLog().filter((e) => e.in !== undefined).map((e) => e.in);
      return log.includes('4') && log;
    });
    // The calibration's block-5 line follows its S: the analyser's own
    // block again, as the type dialog kept its gases.
    const at = received.lastIndexOf(block5 + '\r');
    check(at > 0 && received[at - 1] === 'S', `the analyser received the block-5 line ${block5}`);
    const rest = received.slice(at + 1);
    check(JSON.stringify(rest) === JSON.stringify(['B', '5', 'C', '1', '4']),
      `then ${JSON.stringify(rest)}: block 5 read back, "C", Steady's "1" and Use New's "4"`);
  });
});
