// A new user calibrates an analyser that has not warmed up
// (`--sim-not-warmed-up`): the analyser refuses with error 77, and two
// windows wait at once: the status strip's box "Attempt to Calibrate ..."
// and, opened while that box waits, the "Last Warning" window. The window
// opened last lies on top and takes the mouse; the box under it waits until
// it has closed, then closes in turn, and the program is back in data mode
// with its main window usable. Stored Diff Bal > Start does the same. On
// the way, the calibration type dialog's "?" shows a note that says help is
// not installed, in a strip of its own that covers no control.
import path from 'node:path';
import {check, screenshot, shots} from './harness.mjs';
import {chooseMenu, connected, newUserLogsIn, runScenario} from './session.mjs';

await runScenario('coldstart', {args: ['--sim-not-warmed-up']},
  async ({page, tools, home, step, analyserLog}) => {
    const {until, windowNamed, ctl, inDataMode} = tools;
    await step('a new user logs in and the analyser is in data mode', async () => {
      await newUserLogsIn(tools, home, 'Noor Haddad', 'NoorHaddad');
      await connected(tools, analyserLog);
    });

    // Whether the element's centre is the element the page hits there: what
    // a person's click would reach.
    const reachable = (locator) => locator.evaluate((node) => {
      const r = node.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return !!hit && (hit === node || node.contains(hit));
    });
    // The box and the Last Warning window open together; the window lies on
    // top and is closed first, then the box; the program is back in data
    // mode, its main window enabled.
    const bothCloseInTurn = async (boxText, what) => {
      const box = page.locator('.box', {has: page.locator('.text', {hasText: boxText})});
      await box.waitFor();
      // "Last Warning", then "Last 2 Warnings".
      const warning = await windowNamed('Last ');
      const warningOk = ctl(warning, 308);
      await warningOk.waitFor();
      const boxOk = box.locator('button', {hasText: 'OK'});
      const stack = await page.evaluate(() => [...document.querySelectorAll('#layers > .overlay')]
        .map((o) => (o.querySelector('.box') ? 'box' : o.querySelector('.frame')?.dataset.h)));
      check(stack.length === 2 && stack[0] === 'box' && stack[1] === String(warning),
        `${what}: the Last Warning window lies over the box (${stack.join(', ')})`);
      check(await reachable(warningOk) && !await reachable(boxOk),
        `${what}: the Last Warning's OK takes the mouse, the box's OK waits under it`);
      console.log('screenshot: ' + await screenshot(page, `coldstart-${what}.png`));
      await warningOk.click();
      await until('the Last Warning window to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), warning);
      await until('the box on top', () => window.orvaneState.state.boxes.length === 1);
      check(await reachable(boxOk), `${what}: the box is on top again and takes the mouse`);
      await boxOk.click();
      await box.waitFor({state: 'detached'});
      await until('the main window alone and enabled', () => {
        const s = window.orvaneState.state;
        return s.boxes.length === 0 && s.windows.length === 1 && s.windows[0].enabled;
      });
      await inDataMode();
      check(true, `${what}: both closed, the program in data mode`);
    };

    await step('the calibration type dialog\'s "?" says that help is not installed', async () => {
      await chooseMenu(page, 'Utilities', 'Calibration', 'Start');
      const type = await windowNamed('Select Calibration Type');
      await ctl(type, 224).click();
      const note = page.locator('#notes .note');
      await note.waitFor();
      const text = await note.textContent();
      check(text.startsWith('Help is not installed: Help/Zerova.hlp is not there'),
        `the note says so: "${text}"`);
      // Once the program has laid its window out in the room left above the
      // note (on the screen, not below it), no control of any window lies
      // under the note.
      const covered = await until('the main window laid out above the note', () => {
        const n = document.querySelector('#notes .note').getBoundingClientRect();
        const main = document.querySelector('#windows .frame').getBoundingClientRect();
        if (main.bottom > n.top || n.bottom > window.innerHeight) return null;
        const under = [];
        for (const c of document.querySelectorAll('.frame .ctl')) {
          const r = c.getBoundingClientRect();
          if (r.width && r.height && r.left < n.right && r.right > n.left && r.top < n.bottom &&
              r.bottom > n.top) under.push(c.dataset.id);
        }
        return {under};
      });
      check(covered.under.length === 0, `the note covers no control (${covered.under.join(', ')})`);
      const whole = path.join(shots, 'coldstart-note.png');
      await page.screenshot({path: whole});
      console.log('screenshot: ' + whole);
      await note.locator('button').click();
      await note.waitFor({state: 'detached'});
      await ctl(type, 1).click();
    });

    await step('error 77 after Calibration > Start: the Last Warning, then the box', () =>
      bothCloseInTurn('Attempt to Calibrate or Calculate Stored Diff Bal before PELNO was ready',
        'calibration'));

    await step('Stored Diff Bal > Start on the cold analyser: the same, closed in turn', async () => {
      await chooseMenu(page, 'Utilities', 'Stored Diff Bal', 'Start');
      const ranges = await windowNamed('Stored Diff Bal Ranges');
      await ctl(ranges, 1).click();
      await bothCloseInTurn('Cannot do a Stored Diff Bal until Pelno has warmed up for 20 minutes.',
        'storeddiffbal');
    });
  });
