// A stored differential balance as a person runs it on the simulated
// analyser: Utilities > Stored Diff Bal > Start, OK in the ranges dialog
// (the new user's parameters set: 0 to 2000 ppm, 0 to 100 %), Steady once
// each of the six points has been measured, and OK in the confirmation of
// the six points with their offsets. The analyser must have received "X",
// each point's block-4 line after its "S", the six steadies ("0") and the
// closing "Q", and nothing after it that the program asks on its own.
// Screenshots of the ranges, a point being measured and the confirmation go
// into the build folder.
import {check, screenshot} from './harness.mjs';
import {chooseMenu, connected, newUserLogsIn, recordControlTexts, runScenario, untilHere} from
  './session.mjs';

const kCalibration = 1025;
const kSteady = 7000;

await runScenario('storeddiffbal', {
  beforeOpen: (page) => recordControlTexts(page, kCalibration),
}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl} = tools;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Dana Reyes', 'DanaReyes'));
  await step('the program connects to the simulated analyser', () =>
    connected(tools, analyserLog));
  const main = await windowNamed('Pelno QVT');

  await step('Stored Diff Bal > Start shows the ranges of the parameters set', async () => {
    await chooseMenu(page, 'Utilities', 'Stored Diff Bal', 'Start');
    const ranges = await windowNamed('Stored Diff Bal Ranges');
    await until('the set\'s ranges in the four edits', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const text = (id) => w && w.children.find((c) => c.id === id)?.text;
      return text(201) === '2000' && text(202) === '0' && text(203) === '100.00' &&
        text(204) === '0.00';
    }, ranges);
    console.log('screenshot: ' + await screenshot(page, 'storeddiffbal-ranges.png'));
    await ctl(ranges, 1).click();
    await until('the stored diff bal display', (id) => {
      const c = window.orvaneState.state.windows[0].children.find((x) => x.id === id);
      return c && c.visible;
    }, kCalibration);
  });

  for (let n = 1; n <= 6; n++) {
    await step(`point ${n}: zeroed, balanced and measured, then Steady`, async () => {
      // The point's records carry the analyser's clock: the status line
      // shows its date ("day\month") once they come; Steady is then on.
      await until(`the records of point ${n}`, ([id, steady, n]) => {
        const c = window.orvaneState.state.windows[0].children.find((x) => x.id === id);
        const measured = new RegExp(`>\\[Diff Bal Set ${n} of 6\\] \\d\\d\\\\\\d\\d `);
        return c && measured.test(c.svg || '') &&
          c.children.some((b) => b.id === steady && b.enabled);
      }, [kCalibration, kSteady, n]);
      if (n === 3) console.log('screenshot: ' + await screenshot(page, 'storeddiffbal.png'));
      await ctl(main, kCalibration, kSteady).click();
      await until(`the steady of point ${n} to be sent`, (n) =>
        window.controlTexts.has(`Sending Steady for Stored Diff Bal ${n}`), n);
    });
  }
  const seen = await page.evaluate(() => [...window.controlTexts]);
  check(seen.includes('[Diff Bal Set 1 of 6] Zero [1]') &&
    seen.includes('[Diff Bal Set 6 of 6] Diff Bal [1]'),
  'each point\'s zero and differential balance were shown');

  await step('the confirmation shows the six points with their offsets', async () => {
    const confirm = await windowNamed('Stored Diff Bal Confirmation');
    const rows = await until('six rows of six columns', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const list = w && w.children.find((c) => c.id === 202);
      return list && list.rows && list.rows.length === 6 && list.rows;
    }, confirm);
    check(rows.every((r, i) => Math.abs(Number(r.cells[0]) - 400 * i) <= 2),
      `the points' CO2 references: ${JSON.stringify(rows.map((r) => r.cells[0]))}`);
    console.log('screenshot: ' + await screenshot(page, 'storeddiffbal-confirmation.png'));
    await ctl(confirm, 1).click();
    await until('the display to go', (id) =>
      !window.orvaneState.state.windows[0].children.find((x) => x.id === id).visible, kCalibration);
  });

  await step('the analyser received each point\'s line, the steadies and "Q"', async () => {
    const requests = () => analyserLog().filter((e) => e.in !== undefined).map((e) => e.in);
    // Back in data mode after the "Q": three measurements with no request.
    await untilHere('three measurements after the "Q"', () => {
      const log = analyserLog();
      let q = log.length - 1;
      while (q >= 0 && log[q].in !== 'Q') --q;
      return q >= 0 && log.slice(q + 1).filter((e) => e.out && e.out.startsWith(' M')).length >= 3;
    });
    const received = requests();
    const from = received.lastIndexOf('X');
    check(from >= 0, 'the analyser received "X"');
    const expected = ['X'];
    for (let i = 0; i < 6; i++) {
      expected.push('S', `4,\\d+\\.\\d\\d,\\d+\\.\\d\\d,${400 * i},${20 * i}\\.00,.*\\r`, '0');
    }
    expected.push('Q');
    const rest = received.slice(from);
    check(rest.length === expected.length &&
      expected.every((e, i) => new RegExp(`^${e}$`).test(rest[i])),
    `the analyser received ${JSON.stringify(rest)}`);
  });
});
