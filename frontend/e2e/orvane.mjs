// orvane itself, as a newcomer uses it: on a new application folder with the
// simulated analyser, create a user and log in, see the main window fill the
// page with live values, the graph and the status strip, send new control
// values, record by key press, and find the data file on disk. Prints how
// long an analyser line takes to reach the page. A screenshot of the main
// window goes into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot, waitMs} from './harness.mjs';
import {beginIntoNewFile, connected, newUserLogsIn, runScenario, untilHere} from './session.mjs';

const kKeyPress = 202;

const userName = 'Anna Smith';
const userFolderName = 'AnnaSmith';

// The fixed columns of an M line: its time as the live panel shows it, and
// the reference CO2.
function measurementOf(line) {
  const body = line.slice(2);
  const field = (at, n) => body.slice(at, at + n);
  return {
    time: `${field(2, 2)}/${field(0, 2)} ${field(4, 2)}:${field(6, 2)}:${field(8, 2)}`,
    co2: (Number(field(12, 5)) / 10).toFixed(1),
  };
}

await runScenario('orvane', {
  beforeOpen: async (page) => {
    // Every state the page receives, with the time it arrived and the texts
    // of the live panel, to time the analyser's lines.
    await page.addInitScript(() => {
      window.arrivals = [];
      let value;
      Object.defineProperty(window, 'orvaneState', {
        get: () => value,
        set: (v) => {
          value = v;
          const find = (w) => (w.id === 1022 ? w : (w.children || []).map(find).find((x) => x));
          const main = v.state.windows[0];
          const panel = main && find(main);
          if (panel && panel.svg) window.arrivals.push({at: Date.now(), svg: panel.svg});
        },
      });
    });
  },
}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox, controlTexts} = tools;
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, userName, userFolderName));

  let main = 0;
  await step('the main window fills the page', async () => {
    main = await windowNamed('Pelno QVT');
    const {rect, room, scroll} = await page.evaluate(() => ({
      rect: window.orvaneState.state.windows[0].rect,
      room: document.querySelector('#windows .frame .client').getBoundingClientRect(),
      scroll: document.documentElement.scrollHeight > window.innerHeight ||
        document.documentElement.scrollWidth > window.innerWidth,
    }));
    check(rect[2] > 1200 && rect[3] > 750, `the main window takes the page's room (${rect[2]} x ${rect[3]})`);
    check(Math.round(room.width) === rect[2] && Math.round(room.height) === rect[3],
      'the page draws it at that size');
    check(!scroll, 'without scroll bars');
    await until('the graph laid out across the window', (width) => {
      const g = window.orvaneState.state.windows[0].children.find((c) => c.id === 1002);
      return g && g.visible && g.rect[2] === width;
    }, rect[2]);
    // A smaller page: the window and its layout follow, and back.
    for (const viewport of [{width: 1100, height: 760}, {width: 1280, height: 860}]) {
      await page.setViewportSize(viewport);
      await until(`the main window to fill a page of ${viewport.width} x ${viewport.height}`, () => {
        const w = window.orvaneState.state.windows[0];
        const g = w.children.find((c) => c.id === 1002);
        const strip = w.children.find((c) => c.id === 1021);
        const f = document.querySelector('#windows .frame').getBoundingClientRect();
        const pad = parseFloat(getComputedStyle(document.getElementById('desk')).paddingRight);
        return Math.round(innerWidth - f.right) === pad && Math.round(innerHeight - f.bottom) === pad &&
          g.rect[2] === w.rect[2] && strip.rect[1] + strip.rect[3] === w.rect[3];
      });
    }
    check(true, 'the layout follows the page\'s size');
  });

  await step('the program connects to the simulated analyser', () =>
    connected(tools, analyserLog));

  await step('live values, the graph and the status strip update', async () => {
    await ctl(main, 1022, 1000).click();  // the live panel's "+"
    await until('the live panel to open', () => {
      const find = (w) => (w.id === 1022 ? w : (w.children || []).map(find).find((x) => x));
      const panel = find(window.orvaneState.state.windows[0]);
      return panel.children.some((c) => c.id === 1000 && c.text === '-');
    });
    const graphBefore = await page.evaluate(() =>
      window.orvaneState.state.windows[0].children.find((c) => c.id === 1002).svg);
    const seen = new Set();
    await untilHere('three different CO2 values on the live panel, each one the analyser sent', async () => {
      const sent = analyserLog().filter((e) => e.out && e.out.startsWith(' M'))
        .map((e) => measurementOf(e.out).co2);
      const shown = await controlTexts(1022);
      for (const co2 of sent) if (shown.includes(co2)) seen.add(co2);
      return seen.size >= 3;
    });
    console.log(`  CO2 values seen: ${[...seen].join(', ')}`);
    await until('the graph to draw new values', (before) =>
      window.orvaneState.state.windows[0].children.find((c) => c.id === 1002).svg !== before,
    graphBefore);
    const strip = await controlTexts(1021);
    check(strip.some((t) => t.includes('System OK')), `the status strip shows the analyser's status (${strip[0]})`);
  });

  await step('a line from the analyser reaches the page quickly', async () => {
    // Each M line carries its time; the page's live panel shows it. The
    // analyser's log and the page share the machine's clock.
    const timed = async () => {
      const arrivals = await page.evaluate(() => window.arrivals);
      const delays = [];
      for (const e of analyserLog()) {
        if (!e.out || !e.out.startsWith(' M')) continue;
        const {time} = measurementOf(e.out);
        const shown = arrivals.find((a) => a.at >= e.t - 5 && a.svg.includes('>' + time + '<'));
        if (shown) delays.push(Math.max(0, shown.at - e.t));
      }
      return delays;
    };
    const delays = await untilHere('five analyser lines timed to the page', async () => {
      const d = await timed();
      return d.length >= 5 && d;
    });
    delays.sort((a, b) => a - b);
    check(true, `${delays.length} analyser lines timed to the page`);
    const median = delays[Math.floor(delays.length / 2)];
    // Printed against the goal, not judged on it: a loaded machine or a
    // sanitizer build must not fail the test.
    console.log(`  analyser line to page: median ${median} ms, max ${delays[delays.length - 1]} ms ` +
      `over ${delays.length} lines (goal 100 ms)`);
    check(delays[delays.length - 1] < waitMs, 'the page keeps up with the analyser');
  });

  await step('new control values reach the analyser', async () => {
    const before = analyserLog().length;
    const lastBlock4 = await untilHere('the analyser to report its control values (block 4)', () =>
      analyserLog().filter((e) => e.out && e.out.startsWith(' B4,')).pop());
    const [, leaf, flow, , h2o, temp, par, co2Type, h2oType] = lastBlock4.out.trim().slice(1).split(',');
    const fmt0 = (v) => Math.round(Number(v)).toString();
    const expected = `4,${Number(leaf).toFixed(2)},${fmt0(flow)},600,${fmt0(h2o)},${fmt0(temp)},` +
      `${fmt0(par)},${Number(co2Type)},${Number(h2oType)}\r`;
    // The live panel's context menu.
    await ctl(main, 1022).locator(':scope > img').click({button: 'right', position: {x: 40, y: 15}});
    await page.locator('.menu .item', {hasText: 'Control Values'}).click();
    const values = await windowNamed('Pelno Control Values');
    await ctl(values, 201).locator('input').fill('600');
    await page.waitForFunction((h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 201 && c.text === '600');
    }, values);
    await ctl(values, 221).click();
    await until('the control values dialog to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), values);
    const got = await untilHere(`the analyser to receive ${JSON.stringify(expected)}`, () =>
      analyserLog().slice(before).find((e) => e.in && e.in.startsWith('4,')));
    check(got.in === expected, `the analyser received exactly ${JSON.stringify(got.in)}`);
  });

  const dataFile = path.join(home, 'Users', userFolderName, 'Tabrixs', 'leaf1.dat');
  const dataLines = () => (fs.existsSync(dataFile) ?
    fs.readFileSync(dataFile, 'latin1').split('\r\n').filter((l) => l !== '') : []);
  const records = () => dataLines().filter((l) => !l.startsWith(';'));

  // Waits until a measurement line that the analyser sent after the log's
  // first `from` entries has reached the page: the program is back in data
  // mode after an exchange of parameter lines.
  async function measuringAgain(from) {
    const line = await untilHere('the analyser to send a measurement line', () =>
      analyserLog().slice(from).find((e) => e.out && e.out.startsWith(' M')));
    const {time} = measurementOf(line.out);
    await until(`the live panel to show the line of ${time}`, (t) =>
      window.arrivals.some((a) => a.svg.includes('>' + t + '<')), time);
  }

  await step('a key-press recording starts from the Recording menu', async () => {
    await measuringAgain(analyserLog().length);
    await beginIntoNewFile(page, tools, {programme: kKeyPress, label: 'Key Press', file: 'leaf1'});
    await until('the recording control to show its record button', () => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible);
    });
    const head = await untilHere('the data file with its head and header lines', () => {
      const lines = dataLines();
      return lines.some((l) => l.startsWith(';SystemSettings=')) && lines;
    });
    check(head[0].startsWith(';[FILEHEAD]=') && head.some((l) => l.startsWith(';[CURRENTDATA]')),
      `the data file ${dataFile} has its head and ${head.length} header lines`);
  });

  await step('two records by key press', async () => {
    const before = analyserLog().length;
    for (let n = 1; n <= 2; ++n) {
      // The record button takes one record a line: it is enabled again when
      // the next line arrived. The page must have seen the last record
      // counted first, or an enabled button it shows may be the one from
      // before that record, which the program has disabled meanwhile.
      await until('the record button to be enabled after the records so far', (taken) => {
        const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
        return (taken === 0 || (rec.svg || '').includes(`[${taken}]<`)) &&
          rec.children.some((c) => c.id === 1002 && c.visible && c.enabled);
      }, n - 1);
      await ctl(main, 1026, 1002).click();
      await untilHere(`record ${n} in the data file`, () => records().length >= n);
    }
    const alarms = await untilHere('an alarm pulse ("R") to the analyser for each record', () => {
      const r = analyserLog().slice(before).filter((e) => e.in === 'R');
      return r.length >= 2 && r;
    });
    check(alarms.length === 2, 'the analyser heard one alarm pulse a record');
    console.log('screenshot: ' + await screenshot(page, 'orvane-main.png'));
  });

  await step('the recording stops and the data file holds both records', async () => {
    await ctl(main, 1026, 1003).click();  // "St&op"
    await answerBox('Stop Recording?', 'Yes');
    await until('the recording control to go', () =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === 1026).visible);
    const lines = dataLines();
    const recs = records();
    check(recs.length === 2, `two record lines:\n    ${recs.join('\n    ')}`);
    const columns = lines.find((l) => l.startsWith(';MTH\t'));
    check(columns && lines.indexOf(columns) < lines.indexOf(recs[0]), 'the column line before the records');
    for (const r of recs) {
      const fields = r.split('\t');
      check(fields.length >= 22 && /^\d+$/.test(fields[0]), `a record of ${fields.length} fields`);
    }
    console.log(`  data file: ${dataFile} (${lines.length} lines)`);
  });
});
