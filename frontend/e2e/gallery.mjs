// Every dialog template of resources/dialogs, as a person sees it: the web
// demo's dialog gallery opens each one on its own, and the page must draw it
// at its real size in the font the program measures with. For every static,
// button, check box, radio button, group caption and edit: its text fits its
// box (scrollWidth and scrollHeight within the client box plus one pixel); a
// sentence split over two statics has no blank between its parts; no control
// the template hides has a box on the page; and the page's own checks hold
// (harness.mjs: texts that fit, controls that lie apart unless the dialog
// means them to, as a group box holds its controls, and within their
// window). Failures are listed by dialog and control id; a screenshot of each
// dialog goes to BUILD_DIR/e2e/gallery.
import fs from 'node:fs';
import path from 'node:path';
import {check, hiddenControlsDrawn, runGallery, shots, takeLayoutFaults} from './harness.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const dialogsDir = path.resolve(here, '../../resources/dialogs');
const gallery = path.join(shots, 'gallery');

// The templates the headers define, independently of the list the build
// writes from them: the gallery must show every one.
const defined = fs.readdirSync(dialogsDir).filter((f) => f.endsWith('.h')).flatMap((f) =>
  [...fs.readFileSync(path.join(dialogsDir, f), 'utf8')
    .matchAll(/inline const platform::DialogTemplate& (\w+)\(\)/g)].map((m) => m[1]));

fs.rmSync(gallery, {recursive: true, force: true});
fs.mkdirSync(gallery, {recursive: true});

await runGallery('dialog gallery', async ({page, items, open, failures}) => {
  await page.evaluate(() => document.fonts.ready);
  check(await page.evaluate(() => document.fonts.check('11px "Orvane Sans"') &&
    [...document.fonts].some((f) => f.family === 'Orvane Sans' && f.status === 'loaded')),
  'the page draws in the font the program serves (Liberation Sans)');

  const names = items.map((t) => t.split(/\s+/)[1]);
  check(items.length === defined.length && defined.every((n) => names.includes(n)),
    `the gallery holds every template of resources/dialogs (${items.length} of ${defined.length})`);

  let opened = 0;
  for (let i = 0; i < items.length; ++i) {
    const [id, name] = items[i].split(/\s+/);
    const h = await open(i);
    // One more frame, so that the page has laid the dialog out.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const found = await page.evaluate((h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const frame = document.querySelector(`#layers .frame[data-h="${h}"]`);
      const out = [];
      const placed = [];
      const byHandle = new Map(w.children.map((c) => [String(c.h), c]));
      for (const node of frame.querySelectorAll(':scope > .client > .ctl')) {
        const c = byHandle.get(node.dataset.h);
        if (!c || !c.visible) continue;
        // An edit's text as the template gives it (the page's own checks
        // measure the other texts).
        const holder = c.kind === 'edit' ? node.querySelector('input,textarea') : null;
        if (holder && (holder.scrollWidth > holder.clientWidth + 1 || holder.scrollHeight > holder.clientHeight + 1)) {
          out.push(`control ${c.id} (edit, ${JSON.stringify(c.text)}): text ${holder.scrollWidth} x ` +
            `${holder.scrollHeight} in ${holder.clientWidth} x ${holder.clientHeight}`);
        }
        placed.push({c, node, box: node.getBoundingClientRect()});
      }
      // A sentence split over two statics, one under the other, goes on at
      // the line after the first's last line: no blank part of a line between.
      const statics = placed.filter((p) => p.c.kind === 'static' && p.c.text);
      for (const A of statics) {
        if (/[.:!?)]\s*$/.test(A.c.text)) continue;
        for (const B of statics) {
          if (A === B || !/^[a-z]/.test(B.c.text) ||
              Math.abs(A.box.left - B.box.left) > 1 || Math.abs(A.box.right - B.box.right) > 1) continue;
          const node = A.node;
          const line = parseFloat(getComputedStyle(node).lineHeight);
          // Only a static placed right under the other goes on with its text.
          if (B.box.top < A.box.bottom - 1 || B.box.top >= A.box.bottom + line) continue;
          const range = document.createRange();
          range.selectNodeContents(node);
          const lines = [...range.getClientRects()];
          const end = A.box.top + lines[lines.length - 1].top - lines[0].top + line;
          const blank = Math.round(B.box.top - end);
          if (blank > 1 || blank < 0) {
            out.push(`controls ${A.c.id} and ${B.c.id}: ${JSON.stringify(B.c.text.slice(0, 20))} ` +
              `starts ${blank} px below the end of ${JSON.stringify(A.c.text.slice(-20))} (lines of ${line} px)`);
          }
        }
      }
      return out;
    }, h);
    for (const f of found) failures.push(`dialog ${id} (${name}): ${f}`);
    // The page's own checks, as on every page: texts that fit, controls
    // apart and within their window.
    for (const f of await takeLayoutFaults(page)) failures.push(`dialog ${id} (${name}): ${f}`);
    for (const f of await hiddenControlsDrawn(page)) failures.push(`dialog ${id} (${name}): ${f}`);
    const file = path.join(gallery, `${id}-${name}.png`);
    await page.locator(`#layers .frame[data-h="${h}"]`).screenshot({path: file});
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.orvaneState.state.windows.length === 1);
    ++opened;
  }
  check(opened === defined.length, `opened all ${opened} dialogs; screenshots in ${gallery}`);
});
