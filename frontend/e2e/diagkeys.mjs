// Diagnostics by the keys alone on the simulated analyser (no mouse after
// the page opens: a new user, Alt+U, D for Utilities > Diagnostics): each
// page's controls join the dialog's Tab round (the tab strip, the page's
// controls, "Exit Diagnostics" and "Help", round), Flows and Auto Cuvette,
// whose edit takes the focus as they show, trap nobody, the arrows walk the
// strip to the Report page, and the shown page's mnemonics answer from the
// strip: Alt+Y chooses "Analyser Only", Alt+Q runs the quick report, Alt+X
// leaves. The analyser's diagnostics lines come every 150 ms, so the report
// takes seconds.
import {check} from './harness.mjs';
import {connected, controlName, controlsOf, menuByKeys, newUserByKeys, pressKeys, runScenario,
  tabRound} from './session.mjs';

const kTabs = 201;
const kExit = 1;

await runScenario('diagkeys', {args: ['--sim-rate', '400', '--sim-d-rate', '150']}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed} = tools;
  await step('a new user by the keys, and the analyser is in data mode', async () => {
    await newUserByKeys(page, tools, home, 'Eva Ries', 'EvaRies');
    await connected(tools, analyserLog);
  });

  let dlg = 0;
  await step('Alt+U, D: Utilities > Diagnostics opens with the focus on its tabs', async () => {
    await menuByKeys(page, tools, await windowNamed('Pelno QVT'), 'u', 'd');
    dlg = await windowNamed('Diagnostics');
    await until('the focus on the tabs', ([h, id]) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.find((c) => c.id === id).h === window.orvaneState.state.focus;
    }, [dlg, kTabs]);
  });

  // The tab chosen, without its "&".
  const chosen = () => page.evaluate(([h, id]) => {
    const t = window.orvaneState.state.windows.find((x) => x.h === h).children.find((c) => c.id === id);
    return t.tabs[t.sel].replace(/&(.)/g, '$1');
  }, [dlg, kTabs]);
  // Tab until the focus is on the strip again; it must come there.
  const backToTheTabs = async () => {
    for (let k = 0; k < 40; ++k) {
      const seen = await controlsOf(page, dlg);
      if (seen.focused && seen.focused.id === kTabs) return;
      await pressKeys(page, tools, 'Tab');
    }
    throw new Error('Tab never came back to the tabs');
  };
  // The round from where the focus is: every stop of the page shown and of
  // the dialog, the strip and Exit among them, and nothing hidden.
  const roundHolds = async (what) => {
    const {visited, stops, faults} = await tabRound(page, tools, dlg);
    check(!faults.length, `${what}: the Tab round reaches its ${stops.length} controls` +
      (faults.length ? ': ' + faults.join('; ') + ` (went to ${visited.map(controlName).join(', ')})` : ''));
    check(visited.some((c) => c.id === kTabs) && visited.some((c) => c.id === kExit),
      `${what}: the strip and "Exit Diagnostics" are in the round`);
    return visited;
  };

  await step('the opening page\'s probe choices are in the round, and Alt+Y chooses one', async () => {
    check(await chosen() === 'Temperature & HQV State', 'the dialog opens on its second page');
    const visited = await roundHolds('Temperature & HQV State');
    check(visited.some((c) => c.id === 240) && visited.some((c) => c.id === 277 && c.text === '&?'),
      `"Analyser Only" and the page's "?" are reached (${visited.map(controlName).join(', ')})`);
    await pressKeys(page, tools, 'Alt+KeyY');
    const seen = await controlsOf(page, dlg);
    check(seen.focused && seen.focused.id === 240, 'Alt+Y focuses "Analyser Only"');
    const apply = await until('Apply to name the analyser alone', (h) => {
      const find = (w) => (w.id === 281 ? w : (w.children || []).map(find).find(Boolean));
      const b = find(window.orvaneState.state.windows.find((x) => x.h === h));
      return b && /Analyser/i.test(b.text) && b.text;
    }, dlg);
    check(true, `and chooses it ("${apply}")`);
    await backToTheTabs();
  });

  // The status line of each page (its first diagnostics line says
  // "Connected"); the page's controls take their state from that line, so
  // the round is walked once it has come.
  const statusOf = {'Flows': 218, 'Auto Cuvette': 245};
  for (const name of ['Flows', 'Auto Cuvette']) {
    await step(`${name}: its edit takes the focus, and Tab goes on to the rest of the dialog`, async () => {
      await pressKeys(page, tools, 'ArrowRight');
      check(await chosen() === name, `ArrowRight chooses ${name}`);
      await until(`${name}'s first diagnostics line`, ([h, id]) => {
        const find = (w) => (w.visible === false ? null : w.id === id ? w : (w.children || []).map(find).find(Boolean));
        const status = find(window.orvaneState.state.windows.find((x) => x.h === h));
        return !!status && status.text === 'Connected';
      }, [dlg, statusOf[name]]);
      await roundHolds(name);
      await backToTheTabs();
    });
  }

  await step('the arrows walk on to the Report page, whose buttons are in the round', async () => {
    await pressKeys(page, tools, 'ArrowRight');
    check(await chosen() === 'Batteries & Voltages', 'Batteries & Voltages');
    await roundHolds('Batteries & Voltages');
    await backToTheTabs();
    await pressKeys(page, tools, 'ArrowRight');
    check(await chosen() === 'Report', 'Report');
    const visited = await roundHolds('Report');
    for (const id of [296, 297]) {
      check(visited.some((c) => c.id === id), `${controlName(visited.find((c) => c.id === id) || {id, kind: 'button'})} is reached`);
    }
    await backToTheTabs();
  });

  await step('Alt+Q runs the quick report from the tabs', async () => {
    await pressKeys(page, tools, 'Alt+KeyQ');
    await until('the report', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const report = w.children.find((c) => c.id === 201).children.find((c) => c.id === 208);
      return report.children.find((c) => c.id === 272).text.startsWith('Diagnostics Report Generated');
    }, dlg, 90000);
    check(true, 'the quick report ran to its end');
  });

  await step('Alt+X leaves the diagnostics, and the analyser returns to data mode', async () => {
    const from = analyserLog().length;
    await pressKeys(page, tools, 'Alt+KeyX');
    await until('the dialog to close', (h) => !window.orvaneState.state.windows.some((w) => w.h === h), dlg);
    await tools.inDataMode();
    check(analyserLog().slice(from).some((e) => e.in === 'Q'), 'the analyser heard "Q"');
  });
});
