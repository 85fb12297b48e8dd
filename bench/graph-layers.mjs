// Sets a picture and its cursor overlay, as the page lays them, beside the
// whole picture in one, in Chromium, and counts the pixels that differ.
//
//   ORVANE_GRAPH_LAYERS=DIR orvane_bench --benchmark_filter=CursorMove
//   node bench/graph-layers.mjs DIR        (DIR/whole.svg, picture.svg, overlay.svg)
//
// Exits 1 when a pixel differs by more than ORVANE_GRAPH_TOLERANCE (default
// 16 of 255): where the strip cuts a marker, the browser may smooth its
// edge a few levels otherwise.
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';

const dir = process.argv[2];
const read = (name) => fs.readFileSync(path.join(dir, name), 'utf8');
const require = createRequire(new URL('../frontend/e2e/', import.meta.url));
const {chromium} = require('playwright-core');
const tolerance = Number(process.env.ORVANE_GRAPH_TOLERANCE || 16);
const browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium'});
try {
  const page = await browser.newPage();
  const r = await page.evaluate(async ({whole, picture, overlay}) => {
    const load = (svg) => new Promise((ok, fail) => {
      const i = new Image();
      i.onload = () => ok(i);
      i.onerror = fail;
      i.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
    });
    const [a, b, c] = await Promise.all([load(whole), load(picture), load(overlay)]);
    const [x, y] = overlay.match(/viewBox="(-?\d+) (-?\d+)/).slice(1).map(Number);
    const draw = (images) => {
      const canvas = document.createElement('canvas');
      canvas.width = a.width;
      canvas.height = a.height;
      const g = canvas.getContext('2d');
      for (const [img, left, top] of images) g.drawImage(img, left, top);
      return g.getImageData(0, 0, a.width, a.height).data;
    };
    const one = draw([[a, 0, 0]]);
    const laid = draw([[b, 0, 0], [c, x, y]]);
    const under = draw([[b, 0, 0]]);
    let differ = 0, most = 0, cursor = 0;
    for (let i = 0; i < one.length; i += 4) {
      let d = 0, e = 0;
      for (let k = 0; k < 4; ++k) {
        d = Math.max(d, Math.abs(one[i + k] - laid[i + k]));
        e = Math.max(e, Math.abs(one[i + k] - under[i + k]));
      }
      if (d) ++differ;
      most = Math.max(most, d);
      if (e) ++cursor;
    }
    return {pixels: one.length / 4, differ, most, cursor};
  }, {whole: read('whole.svg'), picture: read('picture.svg'), overlay: read('overlay.svg')});
  console.log(`${r.pixels} pixels; the cursor sets ${r.cursor}; picture and overlay differ from ` +
    `the whole at ${r.differ}, by at most ${r.most} of 255`);
  process.exitCode = r.cursor > 0 && r.most <= tolerance ? 0 : 1;
} finally {
  await browser.close();
}
