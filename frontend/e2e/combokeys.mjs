// An editable drop-down by its keys, as a person who works with the keyboard
// meets it, with no mouse after the page opens: a new user, Alt+S, S for
// Setup > Settings, Tab to "Zero/Diff Bal Mode" (an editable combo box),
// Alt+Down opens the list, Down moves in it, Escape closes the list
// only (back to the item it opened with; the dialog stays open); Alt+Down
// again, Down and Alt+Up close it keeping the item reached.
import {check, screenshot} from './harness.mjs';
import {controlsOf, focusIn, menuByKeys, newUserByKeys, pressKeys, runScenario} from './session.mjs';

await runScenario('combokeys', {}, async ({page, tools, home, step}) => {
  const {until, ctl, windowNamed} = tools;
  await step('a new user by the keys', () => newUserByKeys(page, tools, home, 'Anna Smith', 'AnnaSmith'));
  let dlg = 0;
  await step('Alt+S, S: Setup > Settings opens the settings; Tab to the zero mode', async () => {
    await menuByKeys(page, tools, await windowNamed('Pelno QVT'), 's', 's');
    dlg = await until('the settings dialog', () => {
      const w = window.orvaneState.state.windows.find((x) => (x.children || []).some((c) => c.id === 417));
      return w ? w.h : 0;
    });
    await until('the settings to take the keys', (h) => !!document.activeElement?.closest(`.frame[data-h="${h}"]`), dlg);
    for (let k = 0; k < 40 && (await controlsOf(page, dlg)).focused?.id !== 417; ++k) await pressKeys(page, tools, 'Tab');
    await focusIn(tools, dlg, 417);
  });
  // The zero-mode list as the program has it, once it is in the state wanted.
  const mode = (what, wanted) => until(what, ([h, want]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const c = w && w.children.find((x) => x.id === 417);
    const sel = want.sel === undefined || (want.same ? c.sel === want.sel : c.sel !== want.sel);
    return c && c.dropped === want.dropped && sel && c;
  }, [dlg, wanted]);

  await step('Alt+Down opens the list; Escape closes the list only', async () => {
    const before = (await mode('the list closed', {dropped: false})).sel;
    await page.keyboard.press('Alt+ArrowDown');
    await mode('the list open', {dropped: true});
    await ctl(dlg, 417).locator('.list').waitFor();
    console.log('screenshot: ' + await screenshot(page, 'combokeys-open.png'));
    await page.keyboard.press('ArrowDown');
    await mode('the next item', {dropped: true, sel: before, same: false});
    await page.keyboard.press('Escape');
    await mode('the list closed, back to its item', {dropped: false, sel: before, same: true});
    check(await page.evaluate((h) => window.orvaneState.state.windows.some((w) => w.h === h), dlg),
      'the dialog stays open');
  });

  await step('Alt+Down, Down and Alt+Up choose the next item', async () => {
    const before = (await mode('the list closed', {dropped: false})).sel;
    await page.keyboard.press('Alt+ArrowDown');
    await mode('the list open', {dropped: true});
    await page.keyboard.press('ArrowDown');
    await mode('the next item', {dropped: true, sel: before, same: false});
    await page.keyboard.press('Alt+ArrowUp');
    const chosen = await mode('the list closed on the next item', {dropped: false, sel: before, same: false});
    check(chosen.text === chosen.items[chosen.sel], `"${chosen.text}" chosen`);
  });
});
