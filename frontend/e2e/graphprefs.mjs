// Setup > Graphing > Preferences of a new user's set, as a person looks
// through it: the time plot's Y axis, then the data plot with both axes. Each
// axis's group box is captioned with its variable and unit
// ("Cr [µmol/mol] ( Y Axis )") and holds its range; the page's own checks
// look at every state (each caption within its box, no control over
// another). Cancel leaves the set as it was.
import {check, screenshot} from './harness.mjs';
import {chooseMenu, newUserLogsIn, runScenario} from './session.mjs';

await runScenario('graphprefs', {}, async ({page, tools, home, step}) => {
  const {until, ctl, windowNamed} = tools;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Anna Smith', 'AnnaSmith'));
  // The dialog's controls by id, once the state says what is wanted.
  const axes = (what, h, wanted) => until(what, ([h, wanted]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const find = (id) => w && w.children.find((c) => c.id === id);
    const y = find(224);
    const x = find(225);
    const plot = find(218);
    if (!y || !x || !plot || plot.items[plot.sel] !== wanted) return null;
    const captioned = (c) => /^\S+ \[.+\] \( [XY] Axis \)$/.test(c.text);
    const data = wanted === 'Data Plot';
    return captioned(y) && y.visible && x.visible === data && (!data || captioned(x)) &&
      {y: y.text, x: x.text, xShown: x.visible};
  }, [h, wanted]);

  let dlg = 0;
  await step('Setup > Graphing > Preferences shows the time plot and its Y axis', async () => {
    await chooseMenu(page, 'Setup', 'Graphing', 'Preferences...');
    dlg = await windowNamed('Graphing Preferences');
    const shown = await axes('the time plot with its Y axis captioned', dlg, 'Time Plot');
    check(/ \( Y Axis \)$/.test(shown.y) && !shown.xShown, `the Y axis reads "${shown.y}"; no X axis`);
    console.log('screenshot: ' + await screenshot(page, 'graphprefs-time.png'));
  });

  await step('Data Plot shows both axes, each captioned with its variable', async () => {
    await ctl(dlg, 218).locator('select').selectOption({label: 'Data Plot'});
    const shown = await axes('the data plot with both axes captioned', dlg, 'Data Plot');
    check(shown.xShown && / \( X Axis \)$/.test(shown.x), `the axes read "${shown.y}" and "${shown.x}"`);
    console.log('screenshot: ' + await screenshot(page, 'graphprefs-data.png'));
  });

  await step('Cancel closes the dialog', async () => {
    await ctl(dlg, 327).click();
    await until('the dialog to close', (h) => !window.orvaneState.state.windows.some((w) => w.h === h), dlg);
  });
});
