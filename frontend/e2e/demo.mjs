// The page against the demo window set: drawing, clicks, message boxes,
// menus, dialogs and keys, access, and how fast a change reaches the page.
import path from 'node:path';
import {build, check, shots, exited, openBrowser, screenshot, startProgram, tempHome, waitMs} from './harness.mjs';

const {proc, url} = await startProgram(path.join(build, 'frontend', 'orvane_web_demo'),
  ['--home', tempHome('demo')]);
const browser = await openBrowser();
try {
  const page = await browser.newPage({viewport: {width: 1000, height: 700}});
  page.setDefaultTimeout(waitMs);
  await page.goto(url);
  const main = page.locator('#windows .frame').first();
  await main.locator('.caption', {hasText: 'Orvane'}).waitFor();
  check(await main.locator('.ctl.custom img').count() === 1, 'the painted panel is drawn as a picture');
  check(await main.locator('.menubar .title').innerText() === 'File', 'the menu bar shows its title');

  // A click goes to the program and its answer comes back: timed in the page.
  const roundTrip = await page.evaluate((waitMs) => new Promise((resolve) => {
    const t0 = performance.now();
    document.querySelector('.ctl[data-id="1102"]').click();
    const look = () => {
      if (document.querySelector('.ctl[data-id="1103"]')?.textContent === '1') {
        resolve(performance.now() - t0);
      } else if (performance.now() - t0 > waitMs) {
        resolve(null);
      } else {
        setTimeout(look, 1);
      }
    };
    look();
  }), waitMs);
  // Printed, not judged: the goal is 100 ms, but a loaded machine or a
  // sanitizer build must not fail the test.
  check(roundTrip !== null, 'the page answers a click');
  console.log(`click to page and back: ${roundTrip.toFixed(1)} ms (goal 100 ms)`);

  // A change made by the program (a timer) reaches the page without a reload.
  const before = await page.evaluate(() => window.orvaneState.version);
  await page.waitForFunction((v) => window.orvaneState.version > v, before);
  check(true, 'timer changes stream to the page');

  await main.getByRole('button', {name: 'Ask'}).click();
  const box = page.locator('.box');
  await box.locator('.text', {hasText: 'Start a new session?'}).waitFor();
  await box.getByRole('button', {name: 'Yes'}).click();
  await page.locator('.ctl[data-id="1100"]', {hasText: 'Yes'}).waitFor();
  check(await box.count() === 0, 'a message box is answered and closed');

  await main.locator('.menubar .title').click();
  check(await page.locator('.menu .item.grayed', {hasText: 'Disconnect'}).count() === 1, 'grayed items are shown grayed');
  check(await page.locator('.menu .item.checked', {hasText: 'Logging'}).count() === 1, 'checked items are shown checked');
  await page.locator('.menu .item', {hasText: 'Values...'}).click();
  const dialog = page.locator('#layers .frame', {hasText: 'Control Values'});
  await dialog.waitFor();
  await dialog.locator('.ctl[data-id="1201"] input').fill('600');
  await dialog.locator('.ctl[data-id="1202"] select').selectOption({label: 'Analysis'});
  await page.waitForFunction(() => window.orvaneState.state.windows[1]?.children
    .some((c) => c.id === 1201 && c.text === '600'));
  await page.screenshot({path: path.join(shots, 'demo-dialog.png')});
  await dialog.locator('.ctl[data-id="1201"] input').focus();
  const typedAt = await page.evaluate(() => window.orvaneState.version);
  await page.waitForFunction((v) => window.orvaneState.version > v + 1, typedAt);
  check(await page.evaluate(() => document.activeElement?.closest('.ctl')?.dataset.id) === '1201',
    'the field being typed in keeps the focus while live values change');
  await page.keyboard.press('Enter');
  await page.locator('.ctl[data-id="1100"]', {hasText: '600 Analysis'}).waitFor();
  check(await dialog.count() === 0, 'a dialog is filled and ended with Enter');

  await main.locator('.menubar .title').click();
  await page.locator('.menu .item', {hasText: 'Values...'}).click();
  await dialog.waitFor();
  await page.keyboard.press('Escape');
  await dialog.waitFor({state: 'detached'});
  check(true, 'Escape cancels a dialog');

  const refused = await page.evaluate(async () => (await fetch('/api/state')).status);
  check(refused === 403, 'a request without the token is refused');

  console.log('screenshot: ' + await screenshot(page, 'demo-main.png'));
  await main.locator('.menubar .title').click();
  await page.locator('.menu .item', {hasText: 'Exit'}).click();
  check(await exited(proc) === 0, 'the program ends when its main window closes');
} finally {
  await browser.close();
  if (proc.exitCode === null) proc.kill('SIGKILL');
}
