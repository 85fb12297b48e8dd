// An editable drop-down by its keys, as a person who works with the keyboard
// meets it: in Setup > Settings, "Zero/Diff Bal Mode" (an editable combo
// box), Alt+Down opens the list, Down moves in it, Escape closes the list
// only (back to the item it opened with; the dialog stays open); Alt+Down
// again, Down and Alt+Up close it keeping the item reached.
import {check, screenshot} from './harness.mjs';
import {newUserLogsIn, runScenario} from './session.mjs';

await runScenario('combokeys', {}, async ({page, tools, home, step}) => {
  const {until, ctl} = tools;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Anna Smith', 'AnnaSmith'));
  let dlg = 0;
  await step('Setup > Settings opens the settings', async () => {
    await page.locator('.menubar .title', {hasText: 'Setup'}).first().click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Settings...'}).click();
    dlg = await until('the settings dialog', () => {
      const w = window.orvaneState.state.windows.find((x) => (x.children || []).some((c) => c.id === 417));
      return w ? w.h : 0;
    });
  });
  // The zero-mode list as the program has it, once it is in the state wanted.
  const mode = (what, wanted) => until(what, ([h, want]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const c = w && w.children.find((x) => x.id === 417);
    const sel = want.sel === undefined || (want.same ? c.sel === want.sel : c.sel !== want.sel);
    return c && c.dropped === want.dropped && sel && c;
  }, [dlg, wanted]);

  await step('Alt+Down opens the list; Escape closes the list only', async () => {
    await ctl(dlg, 417).locator('input').click();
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
