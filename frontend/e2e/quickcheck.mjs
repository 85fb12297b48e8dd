// The quick check as a scientist meets it: a key-press recording is to be
// appended to a data file of twelve sessions, three of them empty, in the
// user's Tabrixs folder. The program counts the file's sessions ("Checking
// Session Count.."), shows its report, and asks to remove the empty ones;
// after OK the file holds the nine sessions with data, and the recording adds
// the tenth. A file of another version fails the check: the page shows the
// error report the program wrote into the focused, read-only field. A
// screenshot of the question goes into the build folder. A file of twelve
// sessions opened for the export is split, and the export then says so and
// offers its first part, which opens.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot, shots} from './harness.mjs';
import {connected, newUserLogsIn, runScenario, untilHere} from './session.mjs';

// The data file as recordings wrote it: sessions 2, 6 and 11 hold no record.
const empty = new Set([2, 6, 11]);
function session(n, records) {
  let s = `${n === 1 ? ';[SESSIONTIME]=' : ';[NEWSESSION]='}3\t14\t2024\t9\t${n}\r\n;[HEADER]\r\n` +
    ';General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n;[CURRENTDATA]\r\n' +
    ';MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN\tCI\tATMP\tSC\r\n';
  for (let r = 1; r <= records; ++r) {
    s += `3\t14\t9\t${n}\t${r}\t4\t${350 + r}.50\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10` +
      '\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n';
  }
  return s;
}
let dataBytes = ';[FILEHEAD]=1\t2\t1\t0\r\n';
for (let n = 1; n <= 12; ++n) dataBytes += session(n, empty.has(n) ? 0 : 2);

const sessionsOf = (text) => text.split(/(?=;\[(?:SESSIONTIME|NEWSESSION)\]=)/).slice(1);
const recordsOf = (text) => text.split('\r\n').filter((l) => l && !l.startsWith(';'));
const childText = (w, id) => w.children.find((c) => c.id === id)?.text;

await runScenario('quickcheck', {}, async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox} = tools;
  const dataFile = path.join(home, 'Users', 'AnnaSmith', 'Tabrixs', 'leaf1.dat');
  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Anna Smith', 'AnnaSmith'));
  await step('the program connects to the simulated analyser', async () => {
    await connected(tools, analyserLog);
    // The hosted control with the focus (the user panel, 1018, draws nothing
    // of its own there) gets no dotted rectangle over the "+" and the date.
    const focused = await page.evaluate(() => {
      const n = document.querySelector(`.ctl[data-h="${window.orvaneState.state.focus}"]`);
      return n && {id: n.dataset.id, hosted: n.classList.contains('custom'), outline: getComputedStyle(n).outlineStyle};
    });
    check(!focused || !focused.hosted || focused.outline === 'none',
      `the page draws no focus rectangle of its own round a hosted control (${JSON.stringify(focused)})`);
  });

  await step('a data file of twelve sessions, three empty, waits in the Tabrixs folder', async () => {
    fs.mkdirSync(path.dirname(dataFile), {recursive: true});
    fs.writeFileSync(dataFile, dataBytes, 'latin1');
    check(sessionsOf(dataBytes).length === 12, 'twelve sessions on disk');
  });

  await step('a key-press recording that appends to it starts the quick check', async () => {
    await page.locator('.menubar .title', {hasText: 'Recording'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
    const options = await windowNamed('Select Recording Options');
    await ctl(options, 317).locator('select').selectOption({label: 'Append to Data File'});
    await until('"Append to Data File" to be chosen', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 317 && c.sel === 0);
    }, options);
    await ctl(options, 314).click();  // "&OK"
    await answerBox('Save changes to Recording Options?', 'Yes');
    const chooser = page.locator('.chooser', {hasText: 'Select data file...'});
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('leaf1');
    await chooser.locator('button', {hasText: 'Save'}).click();

    const action = await windowNamed('Please select action to perform...');
    // The check's dialog and, over it, its question, as the page has them now.
    const [checking, question] = await page.evaluate(() => ['Checking Session Count..',
      'Please select action to perform...'].map((c) => window.orvaneState.state.windows.find((w) => w.text === c)));
    const report = childText(checking, 1076);
    check(report.includes('Session  1\t03/14/2024 09:01:00\tRecords = 2\r\n') &&
      report.includes('Session  2\t03/14/2024 09:02:00\tRecords = 0\r\n') &&
      report.endsWith('\t12 Sessions [3 Empty]\r\n'), 'the check shows its report of the sessions');
    check(childText(question, 1082) === "Removing 'empty' Sessions from the file will allow more " +
      "data to be saved into it.\r\nDelete them from the file?", 'it asks to remove the empty sessions');
    check(childText(question, 1083).startsWith(`Data File : '${dataFile}'`), 'it names the data file');
    const list = question.children.find((c) => c.id === 1084);
    check(list.rows.length === 15 && list.rows[0].cells.join('|') ===
      'Session  1|03/14/2024 09:01:00|Records = 2', 'the report is a table, a row a session');
    await page.locator('#layers .frame', {hasText: 'Please select action to perform...'}).waitFor();
    fs.mkdirSync(shots, {recursive: true});
    await page.screenshot({path: path.join(shots, 'quickcheck-action.png')});
    console.log('screenshot: ' + path.join(shots, 'quickcheck-action.png'));
    await ctl(action, 2053).click();  // "&OK"
    // The check says what it did, then the recording asks to append.
    await answerBox('has been cleaned up: 3 empty Session(s) removed.', 'OK');
    await answerBox('leaf1.dat', 'Yes');  // append to it
  });

  await step('the file holds the nine sessions with data, then the new one', async () => {
    const cleaned = fs.readFileSync(dataFile, 'latin1');
    const sessions = sessionsOf(cleaned);
    check(sessions.length >= 9 && sessions.slice(0, 9).every((s) => recordsOf(s).length === 2),
      'the empty sessions are gone, the others kept');
    check(!fs.existsSync(dataFile + '~.tmp'), 'no temporary copy is left');
    await until('the recording control to show its record button', () => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === 1026);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible && c.enabled);
    }, null);
    const main = await windowNamed('Pelno QVT');
    await ctl(main, 1026, 1002).click();
    await untilHere('the record in the data file', () =>
      recordsOf(fs.readFileSync(dataFile, 'latin1')).length >= 19);
    await ctl(main, 1026, 1003).click();  // "St&op"
    await answerBox('Stop Recording?', 'Yes');
    const final = fs.readFileSync(dataFile, 'latin1');
    const all = sessionsOf(final);
    check(all.length === 10, `ten sessions: nine kept and the new one (${all.length})`);
    check(final.startsWith(';[FILEHEAD]=1\t2\t1\t0\r\n;[SESSIONTIME]=3\t14\t2024\t9\t1\r\n'),
      'the head, then the first session');
    check(recordsOf(all[9]).length === 1, 'the new session holds the record taken');
    check(all.slice(0, 9).map((s) => s.split('\t')[4].split('\r')[0]).join(',') === '1,3,4,5,7,8,9,10,12',
      'the sessions with data, in their order');
  });

  // Twelve sessions with their whole header, as the export loads them: more
  // than a file may hold for the export.
  const loadable = (n) => `${n === 1 ? ';[SESSIONTIME]=' : ';[NEWSESSION]='}3\t14\t2024\t9\t${n}\r\n` +
    ';[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n' +
    ';ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n' +
    ';ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n;Recording=0\t1.00\t0.00\t0\t0.00\r\n' +
    session(n, 2).split('\r\n').slice(3).join('\r\n');
  await step('the export of a file of twelve sessions: split, then its first part offered and opened',
    async () => {
      const many = path.join(path.dirname(dataFile), 'many.dat');
      let bytes = ';[FILEHEAD]=1\t2\t1\t0\r\n';
      for (let n = 1; n <= 12; ++n) bytes += loadable(n);
      fs.writeFileSync(many, bytes, 'latin1');
      await until('the main window enabled', () => window.orvaneState.state.windows[0].enabled);
      await page.locator('.menubar .title', {hasText: 'File'}).first().click();
      await page.locator('.menu .item:not(.grayed)', {hasText: 'Export Data...'}).click();
      const dlg = await windowNamed('Export Data [Data File]');
      const open = page.locator('.chooser', {hasText: 'Open Data File...'});
      await open.waitFor();
      await open.locator('input[type=text]').fill('many.dat');
      await open.locator('button', {hasText: 'Open'}).click();
      await answerBox('contains too many sessions.', 'Yes');
      const action = await windowNamed('Please select action to perform...');
      await ctl(action, 2053).click();  // "&OK": split
      await answerBox('has been split into 2 file(s)', 'OK');
      // The dialog says what was done, and its Open dialog comes on the first part.
      const status = await until('the status naming the parts', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const text = w?.children.find((c) => c.id === 2062)?.text || '';
        return text.includes('has been split') && text;
      }, dlg);
      check(status === "'many.dat'\r\nhas been split into 2 file(s):\r\n\t'many_Split1.dat'\r\n\t" +
        "'many_Split2.dat'\r\nOpen one of them to export it.", 'the status says what was done and what next');
      await open.waitFor();
      check(await open.locator('input[type=text]').inputValue() === 'many_Split1.dat',
        'the Open dialog offers the first part');
      console.log('screenshot: ' + await screenshot(page, 'quickcheck-export-split.png'));
      await open.locator('button', {hasText: 'Open'}).click();
      await until('the first part\'s ten sessions, ready to export', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const s = w?.children.find((c) => c.id === 2062)?.text || '';
        const exp = w?.children.find((c) => c.id === 1009);
        return s.startsWith("\t'many_Split1.dat'") && s.includes('Session 10\tRecords = 2') &&
          exp && exp.enabled !== false;
      }, dlg);
      check(fs.readFileSync(many, 'latin1') === bytes, 'the file itself is as it was');
      await ctl(dlg, 2053).click();  // "D&one"
      await answerBox('Close File without Exporting data?', 'Yes');
      await until('the export to close', () =>
        !window.orvaneState.state.windows.some((x) => x.text.startsWith('Export Data')));
    });

  await step('a data file of another version is checked, and the page shows the error', async () => {
    const newer = path.join(path.dirname(dataFile), 'newer.dat');
    fs.writeFileSync(newer, ';[FILEHEAD]=2\t0\t1\t0\r\n' + session(1, 2).split('\r\n').slice(0, 6).join('\r\n'), 'latin1');
    await page.locator('.menubar .title', {hasText: 'Recording'}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
    const options = await windowNamed('Select Recording Options');
    await ctl(options, 312).click();  // "&Data File"
    const chooser = page.locator('.chooser');
    await chooser.waitFor();
    await chooser.locator('input[type=text]').fill('newer');
    await chooser.locator('button.default').click();
    const checking = await windowNamed('Checking Session Count..');
    const report = await until('the error report', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const text = w?.children.find((c) => c.id === 1076)?.text || '';
      return text.startsWith('An Error has occured.') && text;
    }, checking);
    // The field as the person sees it: the program's text, also where the
    // field has the focus (it is the dialog's first stop).
    const field = ctl(checking, 1076).locator('textarea');
    await until('the page to show the report the program set', ([h, text]) => {
      const area = document.querySelector(`.frame[data-h="${h}"] .ctl[data-id="1076"] textarea`);
      return area && area.value === text.replace(/\r\n/g, '\n');
    }, [checking, report]);
    const focused = await field.evaluate((a) => document.activeElement === a);
    check(true, `the page shows "${report.split('\r\n').join(' ')}" (the field ${focused ? 'has' : 'has not'} the focus)`);
    await ctl(checking, 1078).click();  // "&Cancel"
    await until('the check to close', (h) => !window.orvaneState.state.windows.some((w) => w.h === h), checking);
    check(fs.readFileSync(newer, 'latin1').startsWith(';[FILEHEAD]=2\t0\t1\t0\r\n'), 'the file is left as it was');
  });

  // The question names the side file that will keep a cut record: a path of
  // some 60 characters, and one far wider than the question's static.
  for (const name of ['leaf2', 'leaf3-' + 'north-field-plot-seven-second-visit-'.repeat(3) + 'x']) {
    await step(`a file that ends in a cut record (${name.length + 4} characters of name): the question shows whole`, async () => {
      const cut = path.join(path.dirname(dataFile), name + '.dat');
      fs.writeFileSync(cut, ';[FILEHEAD]=1\t2\t1\t0\r\n' + session(1, 2) + '3\t14\t9\t1\t3\t4\t35', 'latin1');
      // The options of the last step may still be open.
      const open = await page.evaluate(() =>
        window.orvaneState.state.windows.some((w) => w.text.startsWith('Select Recording Options')));
      if (!open) {
        await page.locator('.menubar .title', {hasText: 'Recording'}).click();
        await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
      }
      const options = await windowNamed('Select Recording Options');
      await ctl(options, 312).click();  // "&Data File"
      const chooser = page.locator('.chooser');
      await chooser.waitFor();
      await chooser.locator('input[type=text]').fill(name);
      await chooser.locator('button.default').click();
      const action = await windowNamed('Please select action to perform...');
      const question = await until('the question naming the side file', (h) => {
        const w = window.orvaneState.state.windows.find((x) => x.h === h);
        const text = w?.children.find((c) => c.id === 1082)?.text || '';
        return text.includes('.partial') && text;
      }, action);
      const side = cut + '.partial';
      check(question.replace(/\r\n/g, '').includes(`'${side}'`) && side.length >= 60,
        `the question names the side file, ${side.length} characters`);
      // The static as the person sees it: every line of the program's text,
      // none cut at its right or at its bottom.
      const shown = await until('the page to show the question', ([h, text]) => {
        const n = document.querySelector(`.frame[data-h="${h}"] .ctl[data-id="1082"]`);
        return n && document.fonts.status === 'loaded' &&
          n.textContent.replace(/\r/g, '') === text.replace(/\r/g, '') &&
          {sw: n.scrollWidth, cw: n.clientWidth, sh: n.scrollHeight, ch: n.clientHeight};
      }, [action, question]);
      check(shown.sw <= shown.cw + 1 && shown.sh <= shown.ch + 1,
        `the whole question fits its static: text ${shown.sw} x ${shown.sh} in ${shown.cw} x ${shown.ch}`);
      const shot = await screenshot(page, `quickcheck-partial-${name.length > 10 ? 'long' : 'short'}.png`);
      console.log('screenshot: ' + shot);
      await ctl(action, 1085).click();  // "&Cancel": the file stays as it is
      await until('the question to close', (h) => !window.orvaneState.state.windows.some((w) => w.h === h), action);
      check(fs.readFileSync(cut, 'latin1').endsWith('35') && !fs.existsSync(side), 'the file is left as it was');
      // The recording asks for another file: none is chosen.
      await until('the options to be shown again', () => !!document.querySelector('.chooser') ||
        window.orvaneState.state.windows.some((w) => w.text.startsWith('Select Recording Options')));
      if (await chooser.isVisible()) await chooser.locator('button', {hasText: 'Cancel'}).click();
    });
  }
});
