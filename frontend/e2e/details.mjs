// The setup of a user at a glance: after a new user's login, Setup > View
// Setup Details opens the details view of the user's file. It shows "Current
// User Settings" with "User Details for: <name>"; a click on the settings
// branch's button opens it; Escape closes the view. A screenshot of the view
// goes into the build folder.
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, runScenario} from './session.mjs';

const userName = 'Cara Lind';
const userFolderName = 'CaraLind';

// The tree's items of a window, flattened, as the page has them.
function treeItems(page, h) {
  return page.evaluate((h) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const tree = w && w.children.find((c) => c.id === 2024);
    const out = [];
    const walk = (items, depth) => {
      for (const i of items || []) {
        out.push({text: i.text, expanded: i.expanded, depth, branch: !!i.children});
        if (i.expanded) walk(i.children, depth + 1);
      }
    };
    walk(tree && tree.tree, 0);
    return out;
  }, h);
}

await runScenario('details', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl} = tools;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, userName, userFolderName));
  await step('the program is online with the simulated analyser', async () => {
    await windowNamed('Pelno QVT');
    await connected(tools, analyserLog);
  });

  let view = 0;
  await step('Setup > View Setup Details shows the user\'s setup', async () => {
    await page.locator('.menubar .title', {hasText: 'Setup'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'View Setup Details'}).click();
    view = await windowNamed('User Details');
    const items = await treeItems(page, view);
    check(items[0]?.text === 'Current User Settings' && items[0].expanded,
      'the tree is headed "Current User Settings"');
    check(items.some((i) => i.text === `User Details for: ${userName}` && i.expanded),
      `it shows "User Details for: ${userName}"`);
    check(items.some((i) => i.text === 'Connect to PELNO on Com Port 1'), 'with the analyser\'s port');
  });

  await step('a click opens the settings branch', async () => {
    const setup = ctl(view, 2024).locator('li', {has: page.locator(':scope > span', {hasText: /^Setup Details$/})});
    await setup.locator(':scope > .tog').click();
    await until('the settings branch to open', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const find = (items) => (items || []).find((i) => i.text === 'Setup Details') ||
        (items || []).map((i) => find(i.children)).find((x) => x);
      const node = find(w.children.find((c) => c.id === 2024).tree);
      return node && node.expanded;
    }, view);
    const items = await treeItems(page, view);
    check(items.some((i) => i.text === 'Settings File'), 'the settings file is listed under it');
    check(items.some((i) => i.text === 'Parameters'), 'with the set\'s parameters');
    await screenshot(page, 'details-user.png');
  });

  await step('Escape closes the view', async () => {
    await page.keyboard.press('Escape');
    await until('the view to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), view);
  });
});
