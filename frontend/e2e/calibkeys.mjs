// By the keys alone (no mouse after the page opens): a new user; the main
// window's Tab round, both ways: every control shown with a tab stop (the
// live panel's, the graph's, the status strip's buttons), none hidden, and
// not the users control, which draws nothing. Then a CO2 calibration by
// keys (Alt+U, C, S: Utilities > Calibration > Start) to its end, twice
// (Use New, then Quit > OK), and after each the keys that used to reach the
// hidden calibration control: Space, Enter, Alt+Q and Alt+S. The focus is
// on a control that is shown, nothing reaches the analyser (the simulator's
// log holds no command from the keys while it sends three measurement
// lines), no question about a calibration that is not running opens, and
// Alt+S, which no shown control takes, drops the Setup menu.
import {check} from './harness.mjs';
import {connected, controlName, controlsOf, menuByKeys, menuDropped, newUserByKeys, pressKeys, runScenario,
  tabRound, untilHere} from './session.mjs';

const kCalibration = 1025;
const kSteady = 7000;
const kQuit = 7001;
const kGas = 206;  // the type dialog's CO2 gas

await runScenario('calibkeys', {args: ['--sim-rate', '400']}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed} = tools;
  await step('a new user by the keys, and the analyser is in data mode', async () => {
    await newUserByKeys(page, tools, home, 'Ida Berg', 'IdaBerg');
    await connected(tools, analyserLog);
  });
  const main = await windowNamed('Pelno QVT');

  await step('the main window\'s Tab round holds every control shown with a tab stop, both ways', async () => {
    await pressKeys(page, tools, 'Tab');
    for (const backwards of [false, true]) {
      const {visited, stops, faults} = await tabRound(page, tools, main, {backwards});
      check(!faults.length, `${backwards ? 'Shift+Tab' : 'Tab'} goes round all ${stops.length} of them: ` +
        visited.map(controlName).join(', ') + (faults.length ? '; ' + faults.join('; ') : ''));
    }
    const seen = await controlsOf(page, main);
    const texts = seen.all.filter((c) => c.stop).map((c) => c.text);
    for (const text of ['+', '?', 'I']) check(texts.includes(text), `"${text}" is in the round`);
    check(!seen.all.some((c) => c.id === 1018 && c.stop), 'the users control, which draws nothing, is not');
  });
  const displayGone = () => until('the calibration display to go', (id) =>
    !window.orvaneState.state.windows[0].children.find((x) => x.id === id).visible, kCalibration);

  // Alt+U, C, S: Utilities > Calibration > Start, then Enter takes the
  // type dialog's OK; the display shows with the focus in it. Once, first:
  // Tab to the CO2 gas and its value typed anew (Tab selects the field's
  // text: typing replaces it).
  const start = async (retype) => {
    await menuByKeys(page, tools, main, 'u', 'c', 's');
    const type = await windowNamed('Select Calibration Type');
    await until('the type dialog to take the keys', (h) =>
      window.orvaneState.state.windows.find((w) => w.h === h)?.children.some((c) => c.id === 204 && c.checked === 1), type);
    if (retype) {
      // Tab at least once: the dialog may open with the focus there.
      await pressKeys(page, tools, 'Tab');
      for (let k = 0; k < 10 && (await controlsOf(page, type)).focused?.id !== kGas; ++k) {
        await pressKeys(page, tools, 'Tab');
      }
      const gas = (await controlsOf(page, type)).all.find((c) => c.id === kGas).text;
      const selected = await page.evaluate(() => {
        const input = document.activeElement;
        return input.tagName === 'INPUT' && input.selectionStart === 0 && input.selectionEnd === input.value.length;
      });
      check(gas && selected, `Tab to the gas field selects its text "${gas}"`);
      await page.keyboard.type(gas);
      // All of it typed: the field as long as the text, or longer.
      const typed = await until('the gas typed', ([h, id, n]) => {
        const field = window.orvaneState.state.windows.find((w) => w.h === h)?.children.find((c) => c.id === id);
        return field && field.text.length >= n && field.text;
      }, [type, kGas, gas.length]);
      check(typed === gas, `typing "${gas}" replaces it ("${typed}")`);
    }
    await pressKeys(page, tools, 'Enter');
    await until('the calibration display', (id) =>
      window.orvaneState.state.windows[0].children.find((x) => x.id === id).visible, kCalibration);
  };

  // The keys that used to reach the hidden control, once it has gone: the
  // focus on a shown control, nothing sent, no question; Alt+S, which no
  // shown control takes, is the Setup menu's.
  const keysReachNoHiddenControl = async (after) => {
    await tools.inDataMode();
    const seen = await controlsOf(page, main);
    check(seen.focused && seen.focused.shown, `after ${after} the focus is on a shown control ` +
      `(${seen.focused ? controlName(seen.focused) : 'the window'})`);
    const from = analyserLog().length;
    for (const key of ['Space', 'Enter', 'Alt+KeyQ', 'Alt+KeyS']) await pressKeys(page, tools, key);
    await menuDropped(tools, main, 's');
    await pressKeys(page, tools, 'Escape', 'Escape');
    await untilHere('three measurement lines after the keys', () =>
      analyserLog().slice(from).filter((e) => e.out && e.out.startsWith(' M')).length >= 3);
    const sent = analyserLog().slice(from).filter((e) => e.in !== undefined).map((e) => e.in);
    check(sent.length === 0, `Space, Enter, Alt+Q and Alt+S sent the analyser nothing (${JSON.stringify(sent)})`);
    const open = await page.evaluate(() => ({boxes: window.orvaneState.state.boxes.map((b) => b.text),
      windows: window.orvaneState.state.windows.length, menu: !!window.orvaneState.state.windows[0].menuMode}));
    check(open.boxes.length === 0 && open.windows === 1, `and opened no question (${JSON.stringify(open.boxes)})`);
    check(!open.menu, 'Alt+S dropped Setup, and Escape twice left the menu bar');
  };

  await step('a calibration by keys: the gas retyped, Enter, Alt+S for Steady, Alt+N to Use New', async () => {
    await start(true);
    await until('the gases, and Steady enabled and focused', ([c, s]) => {
      const z = window.orvaneState.state.windows[0].children.find((x) => x.id === c);
      const b = z.children.find((x) => x.id === s);
      return b.enabled && window.orvaneState.state.focus === b.h;
    }, [kCalibration, kSteady]);
    await pressKeys(page, tools, 'Alt+KeyS');
    const confirm = await windowNamed('Calibration Confirmation');
    await until('the factors', (h) => {
      const list = window.orvaneState.state.windows.find((x) => x.h === h)?.children.find((c) => c.id === 220);
      return list && list.rows && list.rows.length === 3;
    }, confirm);
    await pressKeys(page, tools, 'Alt+KeyN');
    await displayGone();
    await untilHere('the analyser to hear Use New ("4")', () => analyserLog().some((e) => e.in === '4'));
  });

  await step('after Use New no key reaches the hidden calibration control', () =>
    keysReachNoHiddenControl('Use New'));

  await step('a calibration quit by keys: Alt+Q, and Enter on OK', async () => {
    await start(false);
    // The control takes the focus to Quit as the analyser zeroes.
    await until('Quit enabled and focused', ([c, q]) => {
      const z = window.orvaneState.state.windows[0].children.find((x) => x.id === c);
      return z.children.some((x) => x.id === q && x.enabled && x.h === window.orvaneState.state.focus);
    }, [kCalibration, kQuit]);
    await pressKeys(page, tools, 'Alt+KeyQ');
    await page.locator('.box', {has: page.locator('.text', {hasText: 'Quit CO2 Calibration?'})}).waitFor();
    await pressKeys(page, tools, 'Enter');
    await displayGone();
  });

  await step('after Quit no key reaches the hidden calibration control', () =>
    keysReachNoHiddenControl('Quit'));
});
