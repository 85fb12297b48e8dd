// The export as a scientist meets it: File > Export Data... over the main
// window; Options > Edit Options names the program that opens what is
// written; every-line.dat from the user's Tabrixs folder is opened and
// exported as data only; the status says "Completed.", the output equals its
// golden file and reaches the named program; Info shows the session's
// graphs. Before that, the filter picked in the Open dialog says what kind
// of file a name without an extension is. Then a file of two sessions is
// exported with their information and comments: each session's header
// comment goes into its own information, never into a record's cell. A screenshot of the dialog goes into the build folder.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {runScenario, untilHere, newUserLogsIn} from './session.mjs';

const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const fixture = path.join(source, 'analysis', 'model', 'tests', 'fixtures', 'every-line.dat');
const recalculated = path.join(source, 'analysis', 'model', 'tests', 'fixtures', 'recalculated.dat');
const golden = path.join(source, 'analysis', 'dialogs', 'tests', 'fixtures', 'export',
  'all-dmy-data-only.tab');
const childText = (w, id) => w.children.find((c) => c.id === id)?.text;

await runScenario('export', {}, async ({page, tools, home, step}) => {
  const {until, windowNamed, ctl, answerBox, sent, untilActed} = tools;
  const folder = path.join(home, 'Users', 'AnnaSmith', 'Tabrixs');
  const dataFile = path.join(folder, 'every-line.dat');
  const received = path.join(home, 'received.tab');
  const program = path.join(home, 'viewer');
  const state = (caption) => page.evaluate((c) =>
    window.orvaneState.state.windows.find((w) => w.text.startsWith(c)), caption);
  // A window under a dialog or message box is disabled: its menu takes
  // nothing then, and the page redraws its menu bar as it is enabled again
  // (a click on a title redrawn under it is lost).
  // The program sets the menu's items as it opens (the page redraws the open
  // menu with them): an item is taken once the page has that menu.
  const menu = async (h, title, item) => {
    await until('the window enabled', (w) =>
      window.orvaneState.state.windows.find((x) => x.h === w)?.enabled === true, h);
    const mark = sent();
    await page.locator(`.frame[data-h="${h}"] .menubar .title`, {hasText: title}).click();
    await untilActed(`the menu ${title} opened`, mark);
    await page.locator('.menu .item:not(.grayed)', {hasText: item}).click();
  };

  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Anna Smith', 'AnnaSmith'));
  await step('a data file waits in the Tabrixs folder, a viewer program in the application folder',
    async () => {
      fs.mkdirSync(folder, {recursive: true});
      fs.copyFileSync(fixture, dataFile);
      // "leaf" names a recalculated file once the Open dialog's filter says so.
      fs.copyFileSync(recalculated, path.join(folder, 'leaf'));
      fs.copyFileSync(recalculated, path.join(folder, 'leaf.mod'));
      // Takes a copy of what it is given, so the test sees what reached it.
      fs.writeFileSync(program, `#!/bin/sh\ncp "$1" "${received}.part" && mv "${received}.part" "${received}"\n`);
      fs.chmodSync(program, 0o755);
    });

  let dlg = 0;
  await step('File > Export Data... opens the dialog and its Open dialog', async () => {
    await page.locator('.menubar .title', {hasText: 'File'}).first().click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Export Data...'}).click();
    dlg = await windowNamed('Export Data [Data File]');
    const chooser = page.locator('.chooser', {hasText: 'Open Data File...'});
    await chooser.waitFor();
    await chooser.locator('button', {hasText: 'Cancel'}).click();
    await chooser.waitFor({state: 'detached'});
  });

  await step('Options > Edit Options names the viewer program', async () => {
    await menu(dlg, 'Options', 'Edit Options');
    const options = await windowNamed('Options...');
    await ctl(options, 1063).click();
    const chooser = page.locator('.chooser', {hasText: 'Select Spreadsheet Program...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('viewer');
    await chooser.locator('button', {hasText: 'Open'}).click();
    await until('the program to be named', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 1065 && c.text === 'viewer');
    }, options);
    await ctl(options, 1).click();
  });

  // File > Open: the Open dialog shows the filter numbered `shown` first; the
  // person picks the filter `label` (numbered `index`) and opens `name`,
  // whose sessions the dialog of that `title` then lists as `file`. A
  // `question` the dialog asks first is answered Yes.
  const openWith = async ({question, shown, index, label, name, file, title}) => {
    await menu(dlg, 'File', 'Open');
    if (question) await answerBox(question, 'Yes');
    const chooser = page.locator('.chooser', {hasText: 'Open Data File...'});
    await chooser.waitFor();
    check(await page.evaluate(() => window.orvaneState.state.files[0].filter) === shown,
      `filter ${shown} is shown first`);
    await chooser.locator('select').selectOption({label});
    // The folder's listing for the filter follows; the chooser is drawn anew
    // with it, which would take the name typed before and a click across it.
    const ext = /\(\*(\.\w+)\)/.exec(label)[1];
    await until(`the filter "${label}" picked and the folder listed for it`, ([i, ext]) => {
      const f = window.orvaneState.state.files[0];
      const files = (f?.entries || []).filter((e) => !e.dir);
      return f?.filter === i && files.length > 0 && files.every((e) => e.name.endsWith(ext));
    }, [index, ext]);
    await chooser.locator('input[type=text]').fill(name);
    await chooser.locator('button', {hasText: 'Open'}).click();
    await until(`the sessions of ${file}`, ([h, file, title]) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const s = w && w.children.find((c) => c.id === 2062);
      return w && w.text === title && s && s.text.startsWith(`\t'${file}'`) &&
        s.text.endsWith('Press Export to continue...');
    }, [dlg, file, title]);
  };

  await step('File > Open with the recalculated files\' filter picked opens "leaf" as leaf.mod',
    () => openWith({shown: 0, index: 1, label: 'Recalculated Files (*.mod)', name: 'leaf',
      file: 'leaf.mod', title: 'Export Data [Recalculated Data File]'}));

  await step('File > Open opens every-line.dat and lists its sessions', async () => {
    // The recalculated file was not exported: the dialog asks first.
    await openWith({question: 'Close File without Exporting data?', shown: 1, index: 0,
      label: 'Data Files (*.dat)', name: 'every-line.dat', file: 'every-line.dat',
      title: 'Export Data [Data File]'});
    const w = await state('Export Data');
    check(childText(w, 2062).includes('Session 2\tRecords = 3'), 'both sessions are listed');
  });

  await step('Export as data only: "Completed.", the golden file, the viewer gets it', async () => {
    await ctl(dlg, 1040).click();  // "Do not include [Data Only]"
    await ctl(dlg, 1009).click();  // "&Export"
    const chooser = page.locator('.chooser', {hasText: 'Export Data to...'});
    await chooser.waitFor();
    await chooser.locator('button', {hasText: 'Save'}).click();
    await until('"Completed."', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const s = w && w.children.find((c) => c.id === 2062);
      return s && s.text.endsWith('Completed.');
    }, dlg);
    const w = await state('Export Data');
    check(childText(w, 2062) === "Export to\r\n'every-line.tab'\r\n\t6 of 6 Records\r\n\tCompleted.",
      'the status names the file and the records');
    check(childText(w, 1009) === '&Repeat', 'the button offers a repeat');
    const out = path.join(folder, 'every-line.tab');
    check(fs.readFileSync(out, 'latin1') === fs.readFileSync(golden, 'latin1'),
      'the output equals its golden file');
    await untilHere('the viewer to get the file', () => fs.existsSync(received));
    check(fs.readFileSync(received, 'latin1') === fs.readFileSync(golden, 'latin1'),
      'the viewer got the exported file');
    check(fs.readFileSync(dataFile, 'latin1') === fs.readFileSync(fixture, 'latin1'),
      'the data file is as it was');
    console.log('screenshot: ' + await screenshot(page, 'export-completed.png'));
  });

  await step('Info shows the Graphs page of the current session', async () => {
    await ctl(dlg, 1008).click();
    const info = await windowNamed('Information');
    const w = await page.evaluate((h) => window.orvaneState.state.windows.find((x) => x.h === h), info);
    const find = (c) => c.id === 2069 ? c : (c.children || []).map(find).find(Boolean);
    check(find(w).sel === 4, 'the Graphs tab is chosen');
    await ctl(info, 2053).click();
    await until('the Information dialog to close', () =>
      !window.orvaneState.state.windows.some((x) => x.text === 'Information'));
  });

  // A file of two sessions as a recording writes them: each session's header
  // comment before its column line (the second one empty: its user wrote
  // none), a comment among the first session's records.
  const visitsRecord = (min, sec) => `3\t14\t9\t${min}\t${sec}\t4\t365.20\t-12.40\t1200\t18.30\t4.20` +
    '\t25.10\t5.00\t300.00\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n';
  const visitsSession = (key, min, comment, records) => `${key}3\t14\t2024\t9\t${min}\r\n;[HEADER]\r\n` +
    ';General=0\t21\t1234\t1.80\t2\tAnna\tanna@example.org\r\n' +
    ';ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n' +
    ';ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n' +
    `;Comment=${comment}\r\n;Recording=0\t1.00\t0.00\t0\t0.00\r\n;[CURRENTDATA]\r\n` +
    ';MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN\tCI\tATMP\tSC\r\n' +
    records;
  const visits = ';[FILEHEAD]=1\t2\t1\t0\r\n' +
    visitsSession(';[SESSIONTIME]=', 30, 'dry soil',
      visitsRecord(30, 1) + ';Comment=after rain\r\n' + visitsRecord(30, 2)) +
    visitsSession(';[NEWSESSION]=', 45, '', visitsRecord(45, 1) + visitsRecord(45, 2));

  await step('a file of two sessions exported with their information and comments: each ' +
    'header comment in its session\'s information, only the record\'s comment in a record\'s cell',
  async () => {
    fs.writeFileSync(path.join(folder, 'visits.dat'), visits, 'latin1');
    await openWith({shown: 0, index: 0, label: 'Data Files (*.dat)', name: 'visits.dat',
      file: 'visits.dat', title: 'Export Data [Data File]'});
    const checked = (id) => page.evaluate(([h, id]) => window.orvaneState.state.windows
      .find((x) => x.h === h).children.find((c) => c.id === id).checked, [dlg, id]);
    if (await checked(1040)) await ctl(dlg, 1040).click();  // "Do not include [Data Only]" off
    await until('the information boxes enabled', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return [1039, 1052].every((id) => w.children.find((c) => c.id === id).enabled !== false);
    }, dlg);
    // Ticking "Session Info" opens its options; once ticked, its button does.
    await ctl(dlg, await checked(1039) ? 1041 : 1039).click();
    const header = await windowNamed('Header Export Options');
    await ctl(header, 1050).locator('select').selectOption({label: 'User Info'});
    await until('the user information chosen, the header comment with it', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return [1044, 1045, 1046].every((id) => w.children.find((c) => c.id === id).checked);
    }, header);
    await ctl(header, 1).click();
    await until('the session options to close', (h) =>
      !window.orvaneState.state.windows.some((x) => x.h === h), header);
    await until('the export dialog enabled again', (h) =>
      window.orvaneState.state.windows.find((x) => x.h === h)?.enabled === true, dlg);
    await ctl(dlg, await checked(1052) ? 1053 : 1052).click();  // "'Body' Info" and its options
    const body = await windowNamed("Session 'Body' Export Options");
    if (!(await page.evaluate((h) => window.orvaneState.state.windows.find((x) => x.h === h)
      .children.find((c) => c.id === 1038).checked, body))) {
      await ctl(body, 1038).click();  // "Comments"
    }
    await ctl(body, 1).click();
    await until('the body options to close', (h) =>
      !window.orvaneState.state.windows.some((x) => x.h === h), body);
    await ctl(dlg, 1009).click();  // "&Export"
    const chooser = page.locator('.chooser', {hasText: 'Export Data to...'});
    await chooser.waitFor();
    await chooser.locator('button', {hasText: 'Save'}).click();
    await until('"Completed."', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const s = w && w.children.find((c) => c.id === 2062);
      return s && s.text.includes("'visits.tab'") && s.text.endsWith('Completed.');
    }, dlg);
    const out = fs.readFileSync(path.join(folder, 'visits.tab'), 'latin1');
    const lines = out.split('\r\n');
    const second = lines.indexOf('"Session : 2"');
    check(second > 0, 'both sessions are written');
    const rows = (from, to) => lines.slice(from, to).filter((l) => /\d+\/\d+\/2024/.test(l));
    check(lines.slice(0, second).some((l) => l.includes('Comment : dry soil') && !/\/2024/.test(l)),
      'the first session\'s header comment is in its information');
    check(!lines.slice(second).some((l) => l.includes('Comment')),
      'the second session, whose header comment is empty, shows no comment at all');
    check(!out.includes('Missing'), 'no "Missing" comment anywhere');
    check(rows(0, second).length === 2 && rows(second).length === 2, 'two records in each session');
    check(rows(0, lines.length).filter((l) => l.includes('Comment')).length === 1 &&
      rows(0, second)[1].startsWith('"Comment : after rain"'),
      'only the comment among the records is in a record\'s cell, the one after it');
    console.log('screenshot: ' + await screenshot(page, 'export-comments.png'));
  });

  await step('Done asks to save the changed options and closes', async () => {
    await ctl(dlg, 2053).click();
    await answerBox('Save changes to options?', 'No');
    await until('the dialog to close', () =>
      !window.orvaneState.state.windows.some((x) => x.text.startsWith('Export Data')));
  });
});
