// Recalculation and Export Data by the keys alone (no mouse after the page
// opens): Connections > Disconnect... by Alt+C, D and its question answered
// by Enter, File > Recalculate Data... by Alt+F, R; in the recalculation
// Escape does nothing, Alt+F drops its File menu (its "&Flow" box, whose
// letter would come first, is disabled until a file runs); the chooser opens
// with the focus in its name, Escape cancels it and the focus is back in
// the recalculation; again, its list takes the focus (Shift+Tab), a letter
// picks the file, Enter opens it, Enter saves the .mod it offers; F10,
// Enter, C (File > Close) and Y end the run, N keeps the .mod, and the
// dialog closes.
// Export Data opens its chooser over itself with the focus in the chooser:
// Tab goes round the chooser only, Home and Enter open the folder above, a
// letter and Enter the data folder again, Enter the file; "Close File
// without Exporting data?" takes N, then Enter (its Yes).
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {boxFocused, connected, leafDataFile, menuDropped, newUserByKeys, runScenario} from './session.mjs';

const dataBytes = leafDataFile([[30, [[1, 4], [2, 4]]]]);
const recalcCaption = 'PELNO-2 Photosynthesis Recalculation';

await runScenario('keyfiles', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, sent, untilActed} = tools;
  const kb = page.keyboard;
  const dataFolder = path.join(home, 'Users', 'AnnaSmith', 'Tabrixs');
  // The chooser titled `title`, with the focus in it (in its name field, or
  // in `where`), and its folder ending as `folder` says.
  const chooser = (what, title, {where = 'input[type=text]', folder} = {}) =>
    until(what, ([title, where, folder]) => {
      const a = document.activeElement;
      const c = a && a.closest('.chooser');
      if (!c || !c.querySelector('.caption').textContent.includes(title) || !a.matches(where)) return false;
      const file = window.orvaneState.state.files.find((f) => String(f.id) === c.dataset.file);
      return !!file && (folder === undefined || file.folder.endsWith(folder)) && {name: c.querySelector('input[type=text]').value};
    }, [title, where, folder]);
  // The File title of window h's menu bar highlighted by the keys.
  const fileHot = (what, h) => until(what, (h) => {
    const m = window.orvaneState.state.windows.find((x) => x.h === h).menuMode;
    return !!m && m.title === 0 && !m.open;
  }, h);
  const closed = (what, h) => until(what, (h) => !window.orvaneState.state.windows.some((w) => w.h === h), h);

  await step('a new user by the keys', () => newUserByKeys(page, tools, home, 'Anna Smith', 'AnnaSmith'));
  await step('the program connects to the simulated analyser', () => connected(tools, analyserLog));
  const main = await windowNamed('Pelno QVT');
  await step('a data file waits in the data folder', async () => {
    fs.mkdirSync(dataFolder, {recursive: true});
    fs.writeFileSync(path.join(dataFolder, 'leaf1.dat'), dataBytes, 'latin1');
  });

  let recalc = 0;
  await step('Alt+C, D: Connections > Disconnect...; Enter answers the question', async () => {
    await kb.press('Alt+C');
    await menuDropped(tools, main, 'c');
    await kb.press('d');
    await boxFocused(tools, 'Close connection to PELNO', 'Yes');
    await kb.press('Enter');
  });

  await step('Alt+F, R: Recalculate Data...', async () => {
    // Offline only.
    await until('Recalculate Data... enabled', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w.enabled && w.menu[0].popup.some((i) => i.text === '&Recalculate Data...' && !i.grayed);
    }, main);
    await kb.press('Alt+F');
    await menuDropped(tools, main, 'f');
    await kb.press('r');
    recalc = await windowNamed(recalcCaption);
  });

  await step('Escape does nothing there', async () => {
    await until('the recalculation to take the keys', (h) =>
      !!document.activeElement?.closest(`.frame[data-h="${h}"]`), recalc);
    const mark = sent();
    await kb.press('Escape');
    await untilActed('Escape', mark);
    check(await page.evaluate((h) => window.orvaneState.state.windows.some((w) => w.h === h), recalc),
      'Escape leaves the recalculation open');
  });

  // Alt+F, O: the recalculation's File > Open, its chooser in the data folder.
  const fileOpen = async () => {
    await kb.press('Alt+F');
    await menuDropped(tools, recalc, 'f');
    await kb.press('o');
    await chooser('the Open chooser with the focus in its name', 'Open Data File...', {folder: 'Tabrixs'});
  };
  await step('Alt+F, O: File > Open (its "&Flow" box is disabled); Escape cancels, the focus comes back', async () => {
    await fileOpen();
    await kb.press('Escape');
    await until('the focus back in the recalculation', (h) =>
      !document.querySelector('.chooser') && !!document.activeElement?.closest(`.frame[data-h="${h}"]`), recalc);
  });

  await step('Alt+F, O again; the chooser by its keys', async () => {
    await fileOpen();
    await kb.press('Shift+Tab');
    await chooser('the focus in the list', 'Open Data File...', {where: '.list'});
    await kb.press('l');
    const picked = await until('leaf1.dat selected, its name in the field', () => {
      const c = document.querySelector('.chooser');
      const sel = c.querySelector('.entry.sel');
      return !!sel && sel.textContent === 'leaf1.dat' && c.querySelector('input[type=text]').value === 'leaf1.dat';
    });
    check(picked, 'the letter picks the file and its name');
    console.log('screenshot: ' + await screenshot(page, 'keyfiles-chooser.png'));
    await kb.press('Enter');
    const save = await chooser('the Save chooser with the focus in its name', 'Save Recalculated Data to...');
    check(save.name === 'leaf1.mod', `the .mod offered (${save.name})`);
    await kb.press('Enter');
    await until('the first pause', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w.children.find((c) => c.id === 1010)?.enabled;
    }, recalc);
  });

  await step('F10, Enter, C: File > Close; Y halts the run, N keeps its output', async () => {
    await kb.press('F10');
    await fileHot('the recalculation\'s File title highlighted', recalc);
    await kb.press('Enter');
    await menuDropped(tools, recalc, 'f');
    await kb.press('c');
    await boxFocused(tools, 'Halt processing of Data File?', 'Yes');
    await kb.press('y');
    await boxFocused(tools, 'Delete output file?', 'Yes');
    await kb.press('n');
    await closed('the recalculation to close', recalc);
    check(fs.existsSync(path.join(dataFolder, 'leaf1.mod')), 'N keeps the .mod');
  });

  let exp = 0;
  await step('Alt+F, E: Export Data opens its chooser with the focus in it; Tab stays inside', async () => {
    await kb.press('Alt+F');
    await menuDropped(tools, main, 'f');
    await kb.press('e');
    exp = await windowNamed('Export Data');
    await chooser('the Open chooser over the export with the focus in its name', 'Open Data File...', {folder: 'Tabrixs'});
    const round = [];
    for (let i = 0; i < 6; ++i) {
      await kb.press('Tab');
      round.push(await page.evaluate(() => {
        const a = document.activeElement;
        if (!a || !a.closest('.chooser')) return 'outside';
        return a.matches('.list') ? 'list' : a.tagName === 'BUTTON' ? a.textContent : a.tagName.toLowerCase();
      }));
    }
    check(!round.includes('outside'), `Tab goes round the chooser only (${round.join(', ')})`);
  });

  await step('the list: Home, Enter opens the folder above; T, Enter the data folder; L, Enter the file', async () => {
    await kb.press('Shift+Tab');
    while (!(await page.evaluate(() => document.activeElement?.matches('.chooser .list')))) await kb.press('Shift+Tab');
    await kb.press('Home');
    await kb.press('Enter');
    await chooser('the folder above', 'Open Data File...', {where: '.list', folder: 'AnnaSmith'});
    await kb.press('t');
    await kb.press('Enter');
    await chooser('the data folder again', 'Open Data File...', {where: '.list', folder: 'Tabrixs'});
    await kb.press('l');
    await kb.press('Enter');
    await until('the sessions of the file', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const s = w && w.children.find((c) => c.id === 2062);
      return s && s.text.includes("'leaf1.dat'") && s.text.endsWith('Press Export to continue...');
    }, exp);
  });

  await step('Alt, F, C: "Close File without Exporting data?" takes N, then Enter', async () => {
    // The menu bar by `first` (Alt or F10), File dropped by `drop`, Close.
    const fileClose = async (first, drop) => {
      await kb.press(first);
      await fileHot('the export\'s File title highlighted', exp);
      await kb.press(drop);
      await kb.press('c');
      await boxFocused(tools, 'Close File without Exporting data?', 'Yes');
    };
    await fileClose('Alt', 'f');
    await kb.press('n');
    await until('the box answered', () => !document.querySelector('.box'));
    check(await page.evaluate((h) => window.orvaneState.state.windows.some((w) => w.h === h), exp),
      'N keeps the export open');
    await fileClose('F10', 'Enter');
    await kb.press('Enter');
    await closed('the export to close', exp);
  });
});
