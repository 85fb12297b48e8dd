// A day by the keys alone, as a person whose touchpad is useless in the
// field sun works: no mouse after the page opens. A new user (the name
// typed, Enter for each OK, the box's OK focused as it opens), Setup >
// Settings by F10 and the arrows and again by Alt+S, Recording > Begin into
// a new file (the chooser takes the name, Enter saves, Y answers the box),
// records, Stop. The menu bar is drawn as the program holds it: the title
// and item it highlights.
import {check, screenshot} from './harness.mjs';
import {boxFocused, connected, focusIn, newUserByKeys, runScenario} from './session.mjs';

await runScenario('keyboard', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed} = tools;
  const kb = page.keyboard;
  // The menu bar of window h as the program holds it and the page shows it.
  const menu = (what, h, want) => until(what, ([h, want]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const m = w && w.menuMode;
    if (!want) return !!w && !m && !document.querySelector(`.frame[data-h="${h}"] .menubar .title.hot, .frame[data-h="${h}"] .menubar .title.open`);
    if (!m || m.title !== want.title || m.open !== want.open || JSON.stringify(m.items) !== JSON.stringify(want.items)) return false;
    const titles = [...document.querySelectorAll(`.frame[data-h="${h}"] > .menubar > .title`)];
    const shown = titles.findIndex((t) => t.matches('.hot, .open'));
    const hotItem = document.querySelector(`.frame[data-h="${h}"] > .menubar .menu .item.hot`);
    return shown >= 0 && (!want.item || (!!hotItem && hotItem.firstChild.textContent === want.item));
  }, [h, want]);
  const settingsOpen = () => windowNamed('Settings - ');
  const closed = (what, h) => until(what, (h) => !window.orvaneState.state.windows.some((w) => w.h === h), h);

  await step('a new user by the keys', () => newUserByKeys(page, tools, home, 'Nora Lind', 'NoraLind'));
  await step('the program connects to the simulated analyser', () => connected(tools, analyserLog));
  const main = await windowNamed('Pelno QVT');

  await step('F10, Right, Right, Down, Enter: Setup > Settings; Escape closes it', async () => {
    await kb.press('F10');
    await menu('the File title highlighted', main, {title: 0, open: false, items: []});
    await kb.press('ArrowRight');
    await kb.press('ArrowRight');
    await menu('the Setup title highlighted', main, {title: 2, open: false, items: []});
    await kb.press('ArrowDown');
    await menu('Setup dropped on Settings...', main, {title: 2, open: true, items: [0], item: 'Settings...'});
    console.log('screenshot: ' + await screenshot(page, 'keyboard-menu.png'));
    await kb.press('Enter');
    const settings = await settingsOpen();
    await menu('the menu bar left', main, null);
    await kb.press('Escape');
    await closed('the settings to close', settings);
  });

  await step('Alt+S drops Setup, S opens Settings', async () => {
    await kb.press('Alt+S');
    await menu('Setup dropped', main, {title: 2, open: true, items: [0]});
    await kb.press('s');
    const settings = await settingsOpen();
    await kb.press('Escape');
    await closed('the settings to close', settings);
  });

  await step('Alt released alone, then Escape, leaves the menu bar', async () => {
    await kb.press('Alt');
    await menu('the File title highlighted', main, {title: 0, open: false, items: []});
    await kb.press('Escape');
    await menu('the menu bar left', main, null);
  });

  await step('Recording > Begin into a new file by the keys', async () => {
    await kb.press('Alt+R');
    await menu('Recording dropped', main, {title: 4, open: true, items: [0]});
    await kb.press('b');
    const options = await windowNamed('Select Recording Options');
    await until('the options to take the keys', (h) =>
      !!document.activeElement?.closest(`.frame[data-h="${h}"]`), options);
    await kb.press('Enter');
    await until('the chooser with the focus in its name', () => {
      const a = document.activeElement;
      return !!a && a.matches('.chooser input[type=text]') &&
        a.closest('.chooser').textContent.includes('Select data file...');
    });
    await kb.type('first');
    await kb.press('Enter');
    await boxFocused(tools, 'first.dat', 'Yes');
    await kb.press('y');
    await until('the recording control to show its record button', () => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible);
    });
  });

  // Alt+S is the record button's key once the recording control has the
  // focus; Recording > Single Record takes a record from anywhere.
  await step('Alt+R, R takes records; Alt+R, E ends the recording, Y answers', async () => {
    for (let n = 1; n <= 2; ++n) {
      await until('Single Record to be enabled after the records so far', ([main, taken]) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === main);
        const rec = w.children.find((c) => c.id === 1026);
        const single = w.menu[4].popup.find((i) => i.text === 'Single &Record');
        return (taken === 0 || (rec.svg || '').includes(`[${taken}]<`)) && !single.grayed;
      }, [main, n - 1]);
      await kb.press('Alt+R');
      await menu('Recording dropped', main, {title: 4, open: true, items: [0]});
      await kb.press('r');
      await until(`record ${n} to be counted`, (n) => {
        const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
        return (rec.svg || '').includes(`[${n}]<`);
      }, n);
    }
    await kb.press('Alt+R');
    await menu('Recording dropped', main, {title: 4, open: true, items: [0]});
    await kb.press('e');
    await boxFocused(tools, 'Stop Recording?', 'Yes');
    await kb.press('y');
    await until('the recording control to go', () =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === 1026).visible);
  });
});
