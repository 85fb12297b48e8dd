// The analyser's utilities as a newcomer meets them on orvane --simulate:
// View > Quick Info names the simulated PELNO-2 and its memory; Utilities >
// Diff Bal shows the balance counting and then data mode; Recording > Begin
// right after a zero reaches the data-file chooser with one OK (the program
// asks the analyser nothing of its own that would hold it up), and the live
// panel's control information still shows the control settings; Utilities >
// Initialise is greyed while a recording runs: when the analyser resets
// itself during one, the program says so, stops the recording with its
// record kept, and connects anew (a handshake) back to data mode; Utilities
// > Initialise (Yes) shows the program's message for a requested initialise
// and does the same. The simulated analyser runs quickly (--sim-rate).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {connected, newUserLogsIn, runScenario, seeControlTexts, settled, untilHere} from
  './session.mjs';

const userFolderName = 'UmaTeller';
const kStrip = 1021;
const kPanel = 1022;
const kRecording = 1026;

// Made while the scenario runs: the simulated analyser resets itself.
const resetFile = path.join(os.tmpdir(), `orvane-utilities-reset-${process.pid}`);
fs.rmSync(resetFile, {force: true});

await runScenario('utilities', {args: ['--sim-rate', '400', '--sim-initialise-when', resetFile]},
  async ({page, tools, home, step, analyserLog}) => {
  const {until, windowNamed, ctl, answerBox, inDataMode} = tools;
  const requests = () => analyserLog().filter((e) => e.in !== undefined).map((e) => e.in);
  const menu = async (title, item) => {
    await page.locator('.menubar .title', {hasText: title}).click();
    await page.locator('.menu .item:not(.grayed)', {hasText: new RegExp(`^${item}`)}).click();
  };
  // Whether the analyser, after the log's first `from` entries, sent a line
  // beginning with each of `starts` in turn.
  const sentInTurn = (from, starts) => {
    const out = analyserLog().slice(from).filter((e) => e.out).map((e) => e.out);
    let at = 0;
    for (const start of starts) {
      while (at < out.length && !out[at].startsWith(start)) ++at;
      if (at++ >= out.length) return false;
    }
    return true;
  };
  // The program is back in data mode once the page shows, with "Data Mode",
  // a measurement of a later second than the first one the analyser sent
  // after the log's first `from` entries.
  async function measuringAfter(from, what) {
    const line = await untilHere(`a measurement after ${what}`, () =>
      analyserLog().slice(from).find((e) => e.out && e.out.startsWith(' M')));
    const body = line.out.slice(2);
    const after = body.slice(2, 4) + body.slice(0, 2) + body.slice(4, 10);
    await until(`the program past the analyser's ${after} in data mode`, ([after, panel, strip]) => {
      const main = window.orvaneState?.state.windows[0];
      const find = (id) => (main?.children || []).find((c) => c.id === id);
      const clock = />(\d\d)\/(\d\d) (\d\d):(\d\d):(\d\d)</.exec(find(panel)?.svg || '');
      return !!clock && clock.slice(1).join('') > after &&
        (find(strip)?.svg || '').includes('>Data Mode<');
    }, [after, kPanel, kStrip]);
  }

  await step('a new user is created and logged in', () =>
    newUserLogsIn(tools, home, 'Uma Teller', userFolderName));
  const main = await windowNamed('Pelno QVT');
  await step('the program is online with the simulated analyser', async () => {
    await connected(tools, analyserLog);
    await settled(tools, analyserLog);
  });

  await step('Quick Info names the simulated analyser a PELNO-2', async () => {
    await menu('View', 'Quick Info');
    const info = await windowNamed('PELNO 2 - Received Settings');
    const text = await until('the hardware information', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      const t = w && w.children.find((c) => c.id === 213)?.text;
      return t && t.includes('Hardware Information') && t;
    }, info);
    check(text.includes('\tPELNO-2\t') && !text.includes('Unknown Pelno Type'),
      `the type named: ${JSON.stringify(text.split('\r\n').slice(1, 4))}`);
    check(text.includes('Memory OK. Free Records = 1006 [17 in Memory]'), 'and its memory');
    await ctl(info, 1).click();
    await until('Quick Info to close', (h) => !window.orvaneState.state.windows.some((w) => w.h === h), info);
  });

  await step('Diff Bal shows the balance counting, then data mode', async () => {
    await seeControlTexts(page, [kStrip]);
    const from = analyserLog().length;
    await menu('Utilities', 'Diff Bal');
    await untilHere('the analyser\'s balance to end', () =>
      sentInTurn(from, [' Y,1', ' Y,2', ' Y,3', ' M']));
    check(requests().slice(-1)[0] === 'Y', 'the analyser got "Y"');
    await measuringAfter(analyserLog().length - 1, 'the balance');
    const seen = await page.evaluate((id) => [...window.seenTexts[id]], kStrip);
    check(seen.some((t) => /^Diff-Bal \[\d\]$/.test(t)),
      `the strip counted the balance: ${JSON.stringify(seen)}`);
  });

  const dataFile = path.join(home, 'Users', userFolderName, 'Tabrixs', 'afterzero.dat');
  const records = () => (fs.existsSync(dataFile) ?
    fs.readFileSync(dataFile, 'latin1').split('\r\n').filter((l) => /^\d/.test(l)) : []);

  await step('Begin right after a zero reaches the data-file chooser with one OK', async () => {
    // A zero only 20 s (14 lines) after the balance.
    const balanced = analyserLog().length;
    await untilHere('15 measurements since the balance', () =>
      sentInTurn(balanced, Array(15).fill(' M')));
    await measuringAfter(analyserLog().length - 1, 'them');
    const from = analyserLog().length;
    await menu('Utilities', 'Zero');
    await untilHere('the analyser\'s zero and its balance to end', () =>
      sentInTurn(from, [' Z,1', ' Z,3', ' Y,1', ' Y,3', ' M']));
    await measuringAfter(analyserLog().length - 1, 'the zero');
    const zeroAt = requests().lastIndexOf('Z');
    await menu('Recording', 'Begin');
    const options = await windowNamed('Select Recording Options');
    await until('"Key Press" to be chosen', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return w && w.children.some((c) => c.id === 202 && c.checked === 1);
    }, options);
    await ctl(options, 314).click();  // "&OK"
    const chooser = page.locator('.chooser', {hasText: 'Select data file...'});
    const wait = page.locator('.box', {hasText: 'Please wait until PELNO is in Data Mode'});
    await chooser.or(wait).first().waitFor();
    check(await chooser.isVisible(), 'one OK: the data-file chooser, no "Please wait"');
    check(!requests().slice(zeroAt + 1).includes('B'),
      `the program asked for nothing after the zero (${JSON.stringify(requests().slice(zeroAt))})`);
    await chooser.locator('input[type=text]').fill('afterzero');
    await chooser.locator('button', {hasText: 'Save'}).click();
    await answerBox('afterzero.dat', 'Yes');
    await until('the recording control to show its record button', (id) => {
      const rec = window.orvaneState.state.windows[0].children.find((c) => c.id === id);
      return rec && rec.visible && rec.children.some((c) => c.id === 1002 && c.visible && c.enabled);
    }, kRecording);
    await ctl(main, kRecording, 1002).click();
    await untilHere('the record in the data file', () => records().length === 1);
  });

  await step('the live panel\'s control information shows the control settings', async () => {
    await ctl(main, kPanel).locator(':scope > img').click({button: 'right', position: {x: 40, y: 15}});
    await page.locator('.menu .item', {hasText: 'Control Info'}).click();
    const info = await windowNamed('Control Settings');
    await until('the control settings, asked for as the dialog opened', (h) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return (w?.children.find((c) => c.id === 213)?.text || '').includes('CO2 Control\t= ');
    }, info);
    console.log('screenshot: ' + await screenshot(page, 'utilities-control-settings.png'));
    await ctl(info, 221).click();  // "&OK"
    await until('the dialog to close', (h) => !window.orvaneState.state.windows.some((w) => w.h === h), info);
  });

  // The program's message for an initialise (the last errors), closed;
  // then the handshake anew (block 8 asked for after the F lines) and data
  // mode with the analyser's records erased.
  async function initialised(from, message) {
    // "Last Error", "Last 2 Errors", ...
    const errors = await windowNamed('Last ');
    await until(`the program's message "${message}"`, ([h, message]) => {
      const w = window.orvaneState.state.windows.find((x) => x.h === h);
      return (w?.children.find((c) => c.id === 205)?.text || '').includes(message);
    }, [errors, message]);
    console.log('screenshot: ' + await screenshot(page, `utilities-${message.slice(-5, -1)}.png`));
    await ctl(errors, 308).click();  // "&OK"
    await until('the last errors to close', (h) =>
      !window.orvaneState.state.windows.some((w) => w.h === h), errors);
    const handshake = await untilHere('the program to ask for block 8 again', () => {
      const log = analyserLog().slice(from);
      const f = log.findIndex((e) => e.out && e.out.startsWith(' F'));
      const asked = log.findIndex((e, i) => i > f && e.in === '8');
      return f >= 0 && asked > f && log.slice(f).filter((e) => e.in).map((e) => e.in);
    });
    check(true, `after the F lines the program asked ${JSON.stringify(handshake.slice(0, 4))}`);
    await inDataMode();
    await settled(tools, analyserLog);
    const block8 = analyserLog().filter((e) => e.out && e.out.startsWith(' B8,')).pop().out.trim();
    check(block8.startsWith('B8,123456,0,1023,'), `its records erased: ${block8}`);
  }

  await step('the analyser resets itself while recording: stopped, the record kept, connected anew', async () => {
    // The panel's request for its control values has been answered.
    await settled(tools, analyserLog);
    const from = analyserLog().length;
    fs.writeFileSync(resetFile, '');
    await until('the recording control to go', (id) =>
      !window.orvaneState.state.windows[0].children.find((c) => c.id === id).visible, kRecording);
    fs.rmSync(resetFile);  // the analyser has taken it
    await initialised(from, 'Unexpected PELNO initialization [1210]');
    check(records().length === 1, `the record kept in ${dataFile}`);
  });

  await step('Initialise (Yes): the program\'s message, a new handshake, data mode', async () => {
    const from = analyserLog().length;
    await menu('Utilities', 'Initialise');
    await answerBox('PELNO Reinitialisation', 'Yes');
    // The command reaches the analyser a moment after the box has gone.
    await untilHere('the analyser to get "I"', () =>
      analyserLog().slice(from).some((e) => e.in === 'I'));
    await initialised(from, 'User Requested PELNO initialization [1211]');
  });
});
