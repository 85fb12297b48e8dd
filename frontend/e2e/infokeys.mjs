// The Information dialog by keys, on a data file of two sessions: from its
// first focus Tab goes OK, the tab strip, the shown page's controls (the
// session graph's buttons and its value list on Graphs; the lists and boxes
// of Probe, Recording and Treatments), the session box and Help, and round;
// from inside the graph too (no trap between the graph and its list). The
// arrows on the strip walk the pages; the graph's "&Plot" / "&Data" answers
// from the strip; Alt+O closes the dialog.
import {check, exited, openDemo, screenshot} from './harness.mjs';
import {controlName, controlsOf, pageTools, pressKeys, tabRound} from './session.mjs';

const kOk = 2053;
const kStrip = 2069;
const kSessions = 1000;
const kHelp = 1004;
const kValueList = 1070;
const kModeButton = 20000;  // the session graph's "&Plot" / "&Data"

const {proc, page, close} = await openDemo('info', 'information by keys', {viewport: {width: 1200, height: 800}});
let failed = null;
try {
  const tools = pageTools(page);
  await page.locator('#windows .frame', {hasText: 'Information'}).waitFor();
  const dlg = await tools.windowNamed('Information');
  const where = async () => (await controlsOf(page, dlg)).focused;
  const chosen = () => page.evaluate(([h, id]) => {
    const find = (w) => (w.id === id && w.kind === 'tab' ? w : (w.children || []).map(find).find(Boolean));
    const t = find(window.orvaneState.state.windows.find((x) => x.h === h));
    return t.tabs[t.sel];
  }, [dlg, kStrip]);
  // The round from where the focus is; the controls it must visit, in this
  // order (the last the one it started from), found by their ids.
  // Controls that the page shows disabled (a box of one treatment) are
  // passed by.
  const round = async (name, wanted) => {
    const {visited, stops, faults} = await tabRound(page, tools, dlg);
    check(!faults.length, `${name}: Tab reaches every one of its ${stops.length} controls and comes round` +
      (faults.length ? ': ' + faults.join('; ') : ''));
    const order = wanted.filter((id) => stops.some((c) => c.id === id));
    const at = order.map((id) => visited.findIndex((c) => c.id === id));
    check(at.every((k, i) => k >= 0 && (i === 0 || k > at[i - 1])),
      `${name}: in the order ${order.join(', ')} (went to ${visited.map(controlName).join(', ')})`);
    return visited;
  };
  const toTheStrip = async () => {
    for (let k = 0; k < 40 && (await where())?.id !== kStrip; ++k) await pressKeys(page, tools, 'Tab');
    check((await where())?.id === kStrip, 'Tab comes back to the tab strip');
  };

  check((await where())?.id === kOk, 'the dialog opens with the focus on OK');
  check(await chosen() === 'Graphs', 'on the Graphs page');
  const graphs = await round('Graphs', [kStrip, kModeButton, kValueList, kSessions, kHelp, kOk]);
  check(graphs.filter((c) => c.kind === 'button').length >= 3, 'the graph\'s buttons are in the round');

  // From inside the graph's list: round, not trapped between graph and list.
  for (let k = 0; k < 40 && (await where())?.id !== kValueList; ++k) await pressKeys(page, tools, 'Tab');
  console.log('screenshot: ' + await screenshot(page, 'infokeys-list-focused.png'));
  await round('Graphs, from its value list', [kSessions, kHelp, kOk, kStrip, kModeButton, kValueList]);

  // The graph's mode button answers its mnemonic from the strip.
  await toTheStrip();
  const mode = async () => (await controlsOf(page, dlg)).all.find((c) => c.id === kModeButton && c.shown);
  const before = (await mode()).text;
  const key = before.replace(/.*&(.).*/, '$1').toUpperCase();
  await pressKeys(page, tools, `Alt+Key${key}`);
  const after = await tools.until(`Alt+${key} to switch the graph`, ([h, id, before]) => {
    const find = (w) => (w.id === id && w.visible ? w : (w.children || []).map(find).find(Boolean));
    const b = find(window.orvaneState.state.windows.find((x) => x.h === h));
    return b && b.text !== before && b.text;
  }, [dlg, kModeButton, before]);
  check(true, `Alt+${key} on the strip switches the graph ("${before}" to "${after}")`);
  check((await where())?.id === kStrip, 'and the focus stays on the strip');

  for (const [name, ids] of [['Treatments', [2094, 2085]], ['Recording', [1066, 2087, 1001]],
    ['Probe', [1069, 2090, 1067]], ['General', []]]) {
    await toTheStrip();
    await pressKeys(page, tools, 'ArrowLeft');
    check(await chosen() === name, `ArrowLeft on the strip shows ${name}`);
    const visited = await round(name, [...ids, kSessions, kHelp, kOk, kStrip]);
    check(!ids.length || visited.some((c) => ids.includes(c.id)), `${name}: its lists are in the round`);
  }

  // The demo ends with the dialog: it may go before it tells the page.
  await page.keyboard.press('Alt+KeyO');
  check(await exited(proc) === 0, 'Alt+O closes the dialog (and the demo ends)');
} catch (e) {
  failed = e;
} finally {
  await close();
}
if (failed) {
  console.log(`FAIL information by keys: ${failed.message.split('\n')[0]}`);
  process.exit(1);
}
console.log('PASS information by keys');
