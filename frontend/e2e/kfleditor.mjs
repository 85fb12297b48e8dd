// The fluorescence module's parameters editor on orvane --simulate: a new
// user picks the module as the set's accessory, which opens the KFL editor on
// no file yet; "+" saves the default definition into a new KFL file and adds
// a second one based on it, which is renamed; OK leaves both on disk. With
// the set saved, the module's light unit is tuned, the module's control
// takes the file, and its context menu's "&Graph Preferences" switches the
// data plot to ETR, saved into the definition and shown at once by the Pn
// plot ("D").
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, runScenario, untilHere} from './session.mjs';

const kAccessory = 422;
const kSettingsOk = 326;
const kName = 228;
const kAdd = 229;
const kEditorOk = 232;
const kGlimmet = 1031;
const kEtr = 262;
const kGraphOk = 253;
const kTracePlot = 1005;
const kPlotTitle = 1006;
const kRecord = 296;

// The names of the definitions of a KFL file, in the file's order.
function definitionNames(bytes) {
  const names = [];
  for (let at = 24; at + kRecord <= bytes.length; at += kRecord) {
    const name = bytes.subarray(at + 8, at + 58).toString('utf16le');
    names.push(name.slice(0, name.indexOf('\0')));
  }
  return names;
}

await runScenario('kfleditor', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox, controlTexts} = tools;
  const kfl = path.join(home, 'Users', 'KimKfl', 'Settings', 'field.kfl');
  let main = 0;
  await step('a new user logs in and the analyser connects', async () => {
    await newUserLogsIn(tools, home, 'Kim Kfl', 'KimKfl');
    main = await windowNamed('Pelno QVT');
    await connected(tools, analyserLog);
  });

  let settings = 0;
  let editor = 0;
  await step('the module as the accessory opens the KFL editor', async () => {
    await page.locator('.menubar .title', {hasText: 'Setup'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: /^Settings/}).click();
    settings = await windowNamed('Settings - ');
    // The accessory picked with the keys, as in a desktop combo box: the
    // arrow opens the list, ArrowDown and ArrowUp move the selection without
    // taking it, Enter takes it and closes the list, not the dialog.
    const accessory = ctl(settings, kAccessory);
    const combo = () => page.evaluate(([h, id]) => window.orvaneState.state.windows
      .find((w) => w.h === h).children.find((c) => c.id === id), [settings, kAccessory]);
    await accessory.locator('button.arrow').click();
    await until('the list to open', ([h, id]) => window.orvaneState.state.windows
      .find((w) => w.h === h)?.children.find((c) => c.id === id)?.dropped, [settings, kAccessory]);
    await accessory.locator('.list .item').first().waitFor();
    const {items, sel} = await combo();
    const to = items.indexOf('KFL Corvane');
    check(to >= 0, `the list holds the module (${items.length} items)`);
    await accessory.locator('input').focus();
    // One step past it (where there is room) and back; from no selection
    // the first ArrowDown selects the first item.
    const past = Math.min(to + 1, items.length - 1);
    const from = sel < 0 ? -1 : sel;
    const moves = past >= from ? Array(past - from).fill('ArrowDown') : Array(from - past).fill('ArrowUp');
    if (past !== to) moves.push('ArrowUp');
    for (const key of moves) await page.keyboard.press(key);
    await until('the module selected in the open list', ([h, id, to]) => {
      const c = window.orvaneState.state.windows.find((w) => w.h === h)?.children.find((x) => x.id === id);
      return c && c.dropped && c.sel === to &&
        document.querySelector(`.frame[data-h="${h}"] .ctl[data-id="${id}"] .list .item.sel`)?.textContent === 'KFL Corvane';
    }, [settings, kAccessory, to]);
    await page.keyboard.press('Enter');
    editor = await windowNamed('KFL Parameters Editor - Unnamed File');
    check(await page.evaluate((h) => window.orvaneState.state.windows.some((w) => w.h === h), settings),
      'Enter took the module and left the Settings dialog open');
  });

  await step('"+" saves the file and adds a second definition, which is renamed', async () => {
    await ctl(editor, kAdd).click();
    const chooser = page.locator('.chooser', {hasText: 'Save KFL File...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('field');
    await chooser.locator('button', {hasText: 'Save'}).click();
    await answerBox('Add based on Current KFL?', 'Yes');
    await until('the second definition shown', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.text.startsWith('KFL Parameters Editor - field.kfl') &&
        w.children.some((c) => c.id === 228 && c.text === 'Default KFL Name 2');
    }, editor);
    await ctl(editor, kName).locator('input').fill('Second KFL');
    await until('the new name typed', (h) => window.orvaneState.state.windows
      .find((w) => w.h === h)?.children.some((c) => c.id === 228 && c.text === 'Second KFL'), editor);
    console.log('screenshot: ' + await screenshot(page, 'kfleditor-editor.png'));
    await ctl(editor, kEditorOk).click();
    await answerBox('Save changes to KFL Settings?', 'Yes');
    await until('the editor to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), editor);
    const names = definitionNames(fs.readFileSync(kfl));
    check(names.join('|') === 'Default KFL Name 1|Second KFL',
      `the KFL file holds both definitions (${names.join(', ')})`);
    const bytes = fs.readFileSync(kfl);
    check(bytes.readInt32LE(16) === 1, 'its index block names the second definition');
  });

  await step('the set is saved with the module', async () => {
    await ctl(settings, kSettingsOk).dispatchEvent('click');
    await answerBox('Save Changes to Parameters?', 'Yes');
    await until('the module\'s control to show', () => {
      const m = window.orvaneState.state.windows[0];
      return (m.children || []).some((c) => c.id === 1031 && c.visible);
    }, null);
  });

  await step('the module\'s light unit is tuned for the new set', async () => {
    // The analyser's tuning either fails and says so, or ends with its result
    // and the module's own tuning follows ("Tune[…]" in its control).
    const outcome = await until('the tuning results or the module\'s tuning', (id) => {
      const windows = window.orvaneState.state.windows;
      if (windows.some((w) => w.text.startsWith('LED Light Unit Tuning Results'))) return 'results';
      const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
      return (find(windows[0])?.svg || '').includes('>Tune[') && 'module';
    }, kGlimmet);
    if (outcome === 'results') {
      const results = await windowNamed('LED Light Unit Tuning Results');
      await ctl(results, 1).click();
      await until('the tuning results to close', (h) =>
        !window.orvaneState.state.windows.some((w) => w.h === h), results);
    } else {
      await until('the module\'s tuning to end', (id) => {
        const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
        return !(find(window.orvaneState.state.windows[0])?.svg || '').includes('>Tune[');
      }, kGlimmet);
    }
  });

  await step('"&Graph Preferences" switches the data plot to ETR', async () => {
    // The control redraws with every sample: the mouse goes to where it is.
    // The control lies low in the window: its menu opens at the pointer all
    // the same, not lower by the control's own top.
    const box = await ctl(main, kGlimmet).boundingBox();
    const pointer = {x: box.x + 600, y: box.y + 100};
    await page.mouse.click(pointer.x, pointer.y, {button: 'right'});
    const item = page.locator('.menu .item', {hasText: 'Graph Preferences'});
    await item.waitFor();
    const menu = await item.locator('xpath=..').boundingBox();
    check(Math.abs(menu.x - pointer.x) <= 2 && Math.abs(menu.y - pointer.y) <= 2,
      `the menu opens at the pointer (${pointer.x}, ${pointer.y}): at (${menu.x}, ${menu.y})`);
    console.log('screenshot: ' + await screenshot(page, 'kfleditor-menu.png'));
    await item.click();
    const options = await windowNamed('KFL Graphing Options');
    await ctl(options, kEtr).click();
    await ctl(options, kGraphOk).click();
    await answerBox('Save changes to KFL Graph Options?', 'Yes');
    const plotType = await untilHere('the definition to hold the ETR plot', () => {
      const b = fs.readFileSync(kfl);
      return b.length === 24 + 2 * kRecord && b.readInt32LE(24 + kRecord + 224) === 1;
    });
    check(plotType, 'the second definition on disk plots Pn against ETR');

    // Dispatched to the button: the control redraws with every sample.
    await ctl(main, kGlimmet, kTracePlot).dispatchEvent('click');
    await until('the Pn plot against ETR', ([control, title]) => {
      const find = (w, id) => (w.id === id ? w : (w.children || []).map((c) => find(c, id)).find((x) => x));
      const c = find(window.orvaneState.state.windows[0], control);
      const b = c && (c.children || []).find((x) => x.id === title);
      return b && b.visible && b.text === 'Pn/ETR';
    }, [kGlimmet, kPlotTitle]);
    const plotTexts = await controlTexts(kGlimmet);
    // ETR's default range runs to 1000; phiPSII's to 0.85.
    check(plotTexts.includes('1000') && !plotTexts.includes('0.85') && !plotTexts.includes('0.00'),
      `the plot's horizontal axis is ETR's (${plotTexts.join(' | ')})`);
    console.log('screenshot: ' + await screenshot(page, 'kfleditor-pnplot.png'));
  });
});
