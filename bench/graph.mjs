// The session graph of a long session in the page: orvane_graph_demo shows a
// data file of one session (bench/graph makes one of a million records) with
// every trace on; Tc is switched off and on, then the plot is clicked at
// spread places. For
// each click: the characters the page receives for it (state and changes) and
// the time from the press to the picture drawn with the new cursor (the value
// list names the new point, the pictures are decoded and a frame has passed).
// Goal: a click shows within 100 ms. Driven by bench/graph;
// ORVANE_GRAPH_SHOT=FILE keeps a picture of the page after the clicks.
import path from 'node:path';
import {openBrowser, startProgram, tempHome} from '../frontend/e2e/harness.mjs';

const build = process.env.ORVANE_BUILD;
const file = process.env.ORVANE_GRAPH_FILE;
const clicks = Number(process.env.ORVANE_GRAPH_CLICKS || 10);
// A build from before may take minutes for a click.
const limit = Number(process.env.ORVANE_GRAPH_LIMIT_MS || 600000);
const program = path.join(build, 'frontend', 'orvane_graph_demo');

const {proc, url} = await startProgram(program, ['--home', tempHome('graphbench'), '--file', file],
  {timeoutMs: 60000});
const browser = await openBrowser();
let ok = false;
try {
  const page = await browser.newPage({viewport: {width: 1400, height: 900}});
  const t0 = performance.now();
  await page.goto(url);
  const frame = page.locator('#windows .frame', {hasText: 'Session Graph'});
  await frame.waitFor({timeout: limit});
  const picture = frame.locator('.ctl[data-id="1070"] > img');
  await picture.waitFor({timeout: limit});
  await page.waitForFunction(() => {
    const find = (w) => w.id === 1071 ? w : (w.children || []).map(find).find(Boolean);
    const list = window.orvaneState && find(window.orvaneState.state.windows[0]);
    return list && list.columns[1].text === '0' && list.rows.length > 0;
  }, undefined, {timeout: limit, polling: 100});
  const shown = await page.evaluate(() => {
    const find = (w) => w.id === 1070 ? w : (w.children || []).map(find).find(Boolean);
    const graph = find(window.orvaneState.state.windows[0]);
    const records = (graph.svg.match(/>(\d+ records[^<]*)</) || [])[1];
    return {received: window.orvaneState.received, svg: graph.svg.length, records,
      overlay: (graph.overlay || '').length};
  });
  console.log(`shown in ${((performance.now() - t0) / 1000).toFixed(1)} s: ${shown.records}; ` +
    `picture ${(shown.svg / 1024).toFixed(0)} KB, cursor overlay ${(shown.overlay / 1024).toFixed(1)} KB, ` +
    `page received ${(shown.received / 1024).toFixed(0)} KB`);

  // Waits in the page for a change of the state that test() sees, then for
  // the graph's picture to be decoded and drawn; the milliseconds since the
  // press (taken in the page) and the characters received since.
  const settle = (test, arg) => page.evaluate(async ({test, arg, limit}) => {
    const check = new Function('state', 'arg', test);
    const until = performance.now() + limit;
    while (!check(window.orvaneState.state, arg)) {
      if (performance.now() > until) throw new Error('no change within the limit');
      await new Promise((r) => requestAnimationFrame(r));
    }
    // The picture, and the cursor's overlay over it.
    for (const img of document.querySelectorAll('.ctl[data-id="1070"] > img, ' +
      '.ctl[data-id="1070"] > .overlay > img')) {
      await img.decode().catch(() => {});
    }
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return {ms: performance.now() - window.benchPressed, received: window.orvaneState.received,
      arrived: window.orvaneState.receivedAt - window.benchPressed};
  }, {test, arg, limit});
  await page.evaluate(() => {
    document.addEventListener('mousedown', () => { window.benchPressed = performance.now(); }, true);
  });
  const find = 'const find = (w) => w.id === arg.id ? w : (w.children || []).map(find).find(Boolean);' +
    'const c = find(state.windows[0]);';

  // Every trace is on (Ca and Tc too); Tc switched off and on again.
  for (const checked of [0, 1]) {
    const before = await page.evaluate(() => window.orvaneState.received);
    await frame.locator('.ctl[data-id="10045"]').click();
    const r = await settle(find + 'return c && c.checked === arg.checked;', {id: 10045, checked});
    await new Promise((res) => setTimeout(res, 300));
    const after = await page.evaluate(() => window.orvaneState.received);
    console.log(`Tc ${checked ? 'on' : 'off'}: ${r.ms.toFixed(0)} ms, ` +
      `${((after - before) / 1024).toFixed(1)} KB received`);
  }

  const pictureNow = () => page.evaluate(() => {
    const find = (w) => w.id === 1070 ? w : (w.children || []).map(find).find(Boolean);
    return find(window.orvaneState.state.windows[0]).svg;
  });
  const pictureBefore = await pictureNow();
  const box = await picture.boundingBox();
  const times = [];
  const sizes = [];
  let last = '0';
  for (let i = 0; i < clicks; ++i) {
    const x = box.x + box.width * (0.2 + 0.6 * ((i * 7) % 10) / 10);
    const before = await page.evaluate(() => window.orvaneState.received);
    await page.mouse.click(x, box.y + box.height * 0.5);
    const r = await settle(find + 'return c && c.columns[1].text !== arg.last;', {id: 1071, last});
    // What else arrives for the click, once the program is quiet.
    await new Promise((res) => setTimeout(res, 300));
    const after = await page.evaluate(() => window.orvaneState.received);
    last = await page.evaluate(() => {
      const find = (w) => w.id === 1071 ? w : (w.children || []).map(find).find(Boolean);
      return find(window.orvaneState.state.windows[0]).columns[1].text;
    });
    times.push(r.ms);
    sizes.push(after - before);
    console.log(`click ${i + 1}: cursor ${last}, ${r.ms.toFixed(0)} ms (the change came after ` +
      `${r.arrived.toFixed(0)} ms), ` +
      `${((after - before) / 1024).toFixed(1)} KB received`);
  }
  console.log(`the picture under the cursor ${pictureBefore === await pictureNow() ? 'stayed' : 'changed'}`);
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const bytes = sizes.reduce((a, b) => a + b, 0) / sizes.length;
  console.log(`clicks: median ${median.toFixed(0)} ms, slowest ${sorted[sorted.length - 1].toFixed(0)} ms ` +
    `(goal < 100 ms: ${median < 100 ? 'ok' : 'OVER'}), ${(bytes / 1024).toFixed(1)} KB received a click`);
  // ORVANE_GRAPH_SHOT=FILE: a picture of the page after the clicks.
  if (process.env.ORVANE_GRAPH_SHOT) await page.screenshot({path: process.env.ORVANE_GRAPH_SHOT});
  const rss = Number((await import('node:fs')).readFileSync(`/proc/${proc.pid}/status`, 'utf8')
    .match(/VmRSS:\s+(\d+)/)[1]);
  console.log(`program's resident memory: ${(rss / 1024).toFixed(0)} MB`);
  ok = median < 100;
} finally {
  await browser.close();
  proc.kill('SIGTERM');
}
process.exit(ok ? 0 : 1);
