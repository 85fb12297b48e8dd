// A person opens the program's address in sixteen tabs of one browser: every
// one shows the main window and its live values, a question asked through
// one is seen and answered in another, and the first tab goes on after the
// others are closed. The browser asks for no icon without the token (no
// refused request at all).
import {check} from './harness.mjs';
import {connected, newUserLogsIn, pageTools, runScenario} from './session.mjs';

const kPages = 16;

await runScenario('pages', {}, async ({page, tools, home, step, analyserLog}) => {
  const refused = [];
  const watch = (p) => p.on('response', (r) => { if (r.status() >= 400) refused.push(`${r.status()} ${r.url()}`); });
  watch(page);

  await step('a new user logs in and is online', async () => {
    await newUserLogsIn(tools, home, 'Tab Keeper', 'TabKeeper');
    await connected(tools, analyserLog);
  });

  // Live: in data mode, and a newer state than the one it had.
  const live = async (p, what) => {
    const from = await p.evaluate(() => window.orvaneState?.version || 0);
    await pageTools(p).until(what, (from) => {
      const main = window.orvaneState?.state.windows[0];
      const strip = main && main.children.find((c) => c.id === 1021);
      return window.orvaneState.version > from && (strip?.svg || '').includes('>Data Mode<');
    }, from);
  };

  // The tabs of one browser window (the page that logged in has a context
  // of its own).
  const context = await page.context().browser().newContext({viewport: {width: 1280, height: 860}});
  const pages = [];
  await step(`${kPages} tabs show the main window with live values`, async () => {
    for (let i = 0; i < kPages; ++i) {
      const p = await context.newPage();
      watch(p);
      await p.goto(page.url());
      pages.push(p);
    }
    await Promise.all(pages.map((p, i) => live(p, `tab ${i + 1} to follow the analyser`)));
    check(true, `all ${kPages} tabs follow the analyser`);
  });

  const [first, last] = [pages[0], pages[kPages - 1]];
  await step('a question asked through the last tab is answered in the first', async () => {
    await last.bringToFront();
    await last.locator('.menubar .title', {hasText: 'Connections'}).click();
    await last.locator('.menu .item:not(.grayed)', {hasText: 'Disconnect...'}).click();
    await first.bringToFront();
    await pageTools(first).answerBox('Close connection to PELNO', 'No');
    await pageTools(last).until('the question to go in the last tab too',
      () => window.orvaneState.state.boxes.length === 0);
    check(true, 'every tab shows the one program');
  });

  await step('the first tab goes on when the others close', async () => {
    for (const p of pages.slice(1)) await p.close();
    await live(first, 'the first tab to follow the analyser');
    check(await first.locator('#banner').isHidden(), 'no banner: the program runs');
    check(refused.length === 0, `no request was refused (${refused.join(', ')})`);
  });
  await context.close();
});
