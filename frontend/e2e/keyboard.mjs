// A day by the keys alone, as a person whose touchpad is useless in the
// field sun works: no mouse after the page opens. A new user (the name
// typed, Enter for each OK, the box's OK focused as it opens), Setup >
// Settings by F10 and the arrows and again by Alt+S, Recording > Begin into
// a new file (the chooser takes the name, Enter saves, Y answers the box),
// a record by Alt+S (the recording control has the focus) and one by
// Recording > Single Record, Stop. The menu bar is drawn as the program
// holds it: the title and item it highlights.
import {screenshot} from './harness.mjs';
import {beginByKeys, boxFocused, connected, menuByKeys, menuDropped, newUserByKeys, runScenario} from './session.mjs';

await runScenario('keyboard', {args: ['--sim-rate', '400']}, async ({page, tools, home, step, analyserLog}) => {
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

  // The record count the recording control shows, once it shows n.
  const counted = (what, n) => until(what, (n) => {
    const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
    return (rec.svg || '').includes(`[${n}]<`);
  }, n);
  // Single enabled again after the records so far (by the button, or by
  // the menu item that follows it).
  const singleBack = (taken) => until('Single to be enabled after the records so far', ([main, taken]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === main);
    const rec = w.children.find((c) => c.id === 1026);
    const button = rec.children.find((c) => c.id === 1002);
    const item = w.menu[4].popup.find((i) => i.text === 'Single &Record');
    return (taken === 0 || (rec.svg || '').includes(`[${taken}]<`)) && button.visible && button.enabled &&
      !item.grayed;
  }, [main, taken]);

  await step('Recording > Begin into a new file by the keys; the recording control has the focus', async () => {
    await beginByKeys(page, tools, main, {file: 'first'});
    await until('the recording control\'s record button, with the focus in the control', () => {
      const state = window.orvaneState.state;
      const rec = state.windows[0].children.find((c) => c.id === 1026);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible) &&
        rec.children.some((c) => c.h === state.focus);
    });
  });

  // Alt+S is the record button's key while the control has the focus; the
  // control's other letters too, but a letter of a button this recording
  // lacks (F, the add-on's) and one of none (R) drop their menus.
  await step('Alt+S records; Alt+F drops File; Alt+R, R records; Alt+R, E ends, Y answers', async () => {
    await singleBack(0);
    await kb.press('Alt+S');
    await counted('record 1 to be counted', 1);
    await menu('no menu dropped by Alt+S', main, null);
    await kb.press('Alt+F');
    await menuDropped(tools, main, 'f');
    await kb.press('Escape');
    await kb.press('Escape');
    await menu('the menu bar left', main, null);
    await singleBack(1);
    await menuByKeys(page, tools, main, 'r', 'r');
    await counted('record 2 to be counted', 2);
    await menuByKeys(page, tools, main, 'r', 'e');
    await boxFocused(tools, 'Stop Recording?', 'Yes');
    await kb.press('y');
    await until('the recording control to go', () =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === 1026).visible);
  });
});
