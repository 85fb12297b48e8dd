// A new user without an add-on, as a newcomer meets the program on the
// simulated analyser: log in, connect, record two records by key press and
// stop. Every text that the status strip, the live panel and the recording
// control show on the way is kept; none may name an unknown thing or an
// error, since nothing went wrong. A screenshot after the records goes into
// the build folder.
import {check, screenshot} from './harness.mjs';
import {beginIntoNewFile, connected, newUserLogsIn, runScenario} from './session.mjs';

const kKeyPress = 202;

const userName = 'Nora Lind';
const userFolderName = 'NoraLind';
// The status strip, the live panel and the recording control.
const watched = [1021, 1022, 1026];

await runScenario('newuser', {
  beforeOpen: async (page) => {
    // Every text of the watched controls, painted or held by their buttons,
    // in every state the page receives.
    await page.addInitScript((ids) => {
      window.shownTexts = new Map();
      let value;
      Object.defineProperty(window, 'orvaneState', {
        get: () => value,
        set: (v) => {
          value = v;
          const main = v.state.windows[0];
          const keep = (id, text) => {
            if (text && !window.shownTexts.has(text)) window.shownTexts.set(text, id);
          };
          const walk = (id, c) => {
            keep(id, c.text);
            for (const m of (c.svg ? c.svg.matchAll(/>([^<>]*)<\/text>/g) : [])) keep(id, m[1]);
            for (const child of c.children || []) walk(id, child);
          };
          for (const c of (main && main.children) || []) {
            if (ids.includes(c.id)) walk(c.id, c);
          }
        },
      });
    }, watched);
  },
}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const badTexts = () => page.evaluate(() => [...window.shownTexts]
    .filter(([text]) => /UNKNOWN|Error/.test(text)).map(([text, id]) => `${id}: ${text}`));

  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, userName, userFolderName));
  await step('the program connects to the simulated analyser', () =>
    connected(tools, analyserLog));
  const main = await windowNamed('Pelno QVT');

  await step('a key-press recording starts', async () => {
    await beginIntoNewFile(page, tools, {programme: kKeyPress, label: 'Key Press', file: 'first'});
    await until('the recording control to show its record button', () => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible);
    });
  });

  await step('two records by key press', async () => {
    for (let n = 1; n <= 2; ++n) {
      // Enabled again for the next record once the analyser's next line
      // came, after the page has seen the records so far counted.
      await until('the record button to be enabled after the records so far', (taken) => {
        const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
        return (taken === 0 || (rec.svg || '').includes(`[${taken}]<`)) &&
          rec.children.some((c) => c.id === 1002 && c.visible && c.enabled);
      }, n - 1);
      await ctl(main, 1026, 1002).click();
      await until(`record ${n} to be counted`, (n) => {
        const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
        return (rec.svg || '').includes(`[${n}]<`);
      }, n);
    }
    await until('the record line of the last record', () => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
      return (rec.svg || '').includes('>Record Taken.');
    });
    console.log('screenshot: ' + await screenshot(page, 'newuser-recorded.png'));
  });

  await step('the recording stops', async () => {
    await ctl(main, 1026, 1003).click();  // "St&op"
    await answerBox('Stop Recording?', 'Yes');
    await until('the recording control to go', () =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === 1026).visible);
  });

  await step('no status named anything unknown or an error', async () => {
    const count = await page.evaluate(() => window.shownTexts.size);
    const bad = await badTexts();
    check(bad.length === 0, `none of the ${count} texts shown says "UNKNOWN" or "Error"` +
      (bad.length ? `:\n    ${bad.join('\n    ')}` : ''));
  });
});
