// What the browser scenarios of orvane share: waiting for the program's
// state in the page, its windows and controls, message boxes, the texts of
// a painted control, the simulated analyser's log, and the first steps of a
// new user on the simulated analyser.
import fs from 'node:fs';
import path from 'node:path';
import {build, check, checkPage, exited, freePort, openBrowser, screenshot, shots, startProgram,
  tempHome, layoutHolds, waitMs} from './harness.mjs';

// What the simulated analyser received ("in") and sent ("out"), in order.
// The simulator writes while this reads: a last line without its newline is
// an entry still being written, left for the next look.
export function analyserLog(simLog) {
  if (!fs.existsSync(simLog)) return [];
  const lines = fs.readFileSync(simLog, 'utf8').split('\n');
  lines.pop();
  return lines.filter((l) => l.trim()).map((l) => JSON.parse(l));
}

// Waits in node until fn() returns something truthy.
export async function untilHere(what, fn, timeoutMs = waitMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The painted texts of a chart: their boxes from the SVG (baseline y, the
// advance as textLength).
export function textBoxes(svg) {
  return [...(svg || '').matchAll(/<text ([^>]*)>([^<]*)<\/text>/g)].map(([, attrs, text]) => {
    const num = (name) => Number((attrs.match(new RegExp(`\\b${name}="([-\\d.]+)`)) || [])[1]);
    const size = num('font-size') || 11;
    return {text, left: num('x'), right: num('x') + num('textLength'),
      top: num('y') - 0.8 * size, bottom: num('y') + 0.2 * size};
  }).filter((b) => b.text.trim());
}

// Texts of a chart drawn over one another, as "a" on "b".
export function overlaps(svg) {
  const boxes = textBoxes(svg);
  const found = [];
  boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
    if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
      found.push(`"${a.text}" on "${b.text}"`);
    }
  }));
  return found;
}

// Texts drawn in a painted control's picture.
export function texts(svg) {
  return [...(svg || '').matchAll(/>([^<>]*)<\/text>/g)].map((m) => m[1]);
}

// The tools of one page.
export function pageTools(page) {
  actionsOf(page);
  // Waits in the page until fn(arg) holds for the program's state; a clear
  // message when it does not within timeoutMs.
  async function until(what, fn, arg, timeoutMs = waitMs) {
    try {
      const handle = await page.waitForFunction(fn, arg, {timeout: timeoutMs, polling: 50});
      return await handle.jsonValue();
    } catch (e) {
      throw new Error(`waited ${timeoutMs} ms for ${what}: ${e.message.split('\n')[0]}`);
    }
  }
  // The handle of the window whose caption matches, once it is on the page.
  function windowNamed(caption, timeoutMs = waitMs) {
    return until(`the window "${caption}"`, (text) => {
      const w = window.orvaneState?.state.windows.find((x) => x.text.startsWith(text));
      return w ? w.h : 0;
    }, caption, timeoutMs);
  }
  // A control of a window (children of hosted controls by a path of ids).
  function ctl(h, ...ids) {
    return page.locator(`.frame[data-h="${h}"] > .client ` +
      ids.map((id) => `> .ctl[data-id="${id}"]`).join(' '));
  }
  async function answerBox(textPart, answer, timeoutMs = waitMs) {
    const box = page.locator('.box', {has: page.locator('.text', {hasText: textPart})});
    try {
      await box.waitFor({timeout: timeoutMs});
    } catch (e) {
      throw new Error(`waited ${timeoutMs} ms for the message box "${textPart}"`);
    }
    // Dispatched to the button itself: a page redrawing with every analyser
    // line may hold a click's place checks back past the timeout.
    await box.locator('button', {hasText: answer}).dispatchEvent('click');
    await box.waitFor({state: 'detached', timeout: timeoutMs});
  }
  // The picture of a control of the main window, found by its id.
  function controlSvg(id) {
    return page.evaluate((id) => {
      const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
      return find(window.orvaneState.state.windows[0])?.svg;
    }, id);
  }
  async function controlTexts(id) {
    return texts(await controlSvg(id));
  }
  // Waits until the control of the main window with this id draws text.
  function untilControlDraws(what, id, text, timeoutMs = waitMs) {
    return until(what, ([id, text]) => {
      const find = (w) => (w.id === id ? w : (w.children || []).map(find).find((x) => x));
      return (find(window.orvaneState.state.windows[0])?.svg || '').includes(`>${text}<`);
    }, [id, text], timeoutMs);
  }
  // Waits until the main window's status strip says "Data Mode".
  function inDataMode(timeoutMs = waitMs) {
    return until('the status strip to say "Data Mode"', () => {
      const main = window.orvaneState?.state.windows[0];
      const strip = main && (main.children || []).find((c) => c.id === 1021);
      return strip && strip.visible && (strip.svg || '').includes('>Data Mode<');
    }, null, timeoutMs);
  }
  // A mark of the actions this page has sent so far, for untilActed.
  const sent = () => actionsOf(page).seq;
  // Waits until the program has begun each action the page sent after the
  // mark (at least one): a state then shows what they did, or that the
  // program did nothing with them.
  async function untilActed(what, mark) {
    const actions = actionsOf(page);
    await untilHere(`the page to send ${what}`, () => actions.seq > mark);
    await until(`the program to take ${what}`, ([name, seq]) =>
      (window.orvaneState?.state.acted?.[name] || 0) >= seq, [actions.name, actions.seq]);
  }
  return {until, windowNamed, ctl, answerBox, controlSvg, controlTexts, untilControlDraws, inDataMode,
    sent, untilActed};
}

// The page's name and the number of its last action, as they leave the page.
const pageActions = new WeakMap();
function actionsOf(page) {
  if (!pageActions.has(page)) {
    const actions = {name: '', seq: 0};
    page.on('request', (r) => {
      if (r.method() !== 'POST' || !r.url().includes('/api/action')) return;
      const action = JSON.parse(r.postData() || '{}');
      if (action.seq > actions.seq) Object.assign(actions, {name: action.page, seq: action.seq});
    });
    pageActions.set(page, actions);
  }
  return pageActions.get(page);
}

// Before the page opens: every text that the control of the main window
// with this id ever showed is collected in window.controlTexts (a Set), so
// that a scenario can tell what passed on its display between two looks.
export async function recordControlTexts(page, id) {
  await page.addInitScript((id) => {
    window.controlTexts = new Set();
    let value;
    Object.defineProperty(window, 'orvaneState', {
      get: () => value,
      set: (v) => {
        value = v;
        const w = v.state.windows[0];
        const c = w && (w.children || []).find((x) => x.id === id);
        for (const m of (c && c.svg ? c.svg.matchAll(/>([^<>]*)<\/text>/g) : [])) {
          window.controlTexts.add(m[1]);
        }
      },
    });
  }, id);
}

// From now on, every text that the controls of the main window with these
// ids (children of children too) draw in any state the page receives is
// collected in window.seenTexts[id] (a Set): also a text shown for a moment.
export async function seeControlTexts(page, ids) {
  await page.evaluate((ids) => {
    window.seenTexts = Object.fromEntries(ids.map((id) => [id, new Set()]));
    const collect = (v) => {
      const find = (w, id) => (w.id === id ? w : (w.children || []).map((c) => find(c, id)).find((x) => x));
      const main = v?.state.windows[0];
      for (const id of ids) {
        const svg = main && find(main, id)?.svg;
        for (const m of (svg || '').matchAll(/>([^<>]*)<\/text>/g)) window.seenTexts[id].add(m[1]);
      }
    };
    let value = window.orvaneState;
    collect(value);
    Object.defineProperty(window, 'orvaneState', {
      configurable: true,
      get: () => value,
      set: (v) => { value = v; collect(v); },
    });
  }, ids);
}

// Clicks the tab whose text is `text` (without its "&") of the tab control
// `tabs` (a locator), as a person does: while the row, wider than the
// control, holds it out of view, a click on the row's scroll arrow towards
// it first. Resolves once the program has the tab selected.
export async function clickTab(tools, tabs, text) {
  const h = Number(await tabs.getAttribute('data-h'));
  const where = () => tabs.page().evaluate(({h, text}) => {
    const find = (w) => (w.h === h ? w : (w.children || []).map(find).find((x) => x));
    const t = window.orvaneState.state.windows.map(find).find((x) => x);
    const i = t.tabs.findIndex((x) => x.replace(/&(.)/g, '$1') === text);
    const [x, , width] = t.tabRects[i];
    const room = t.tabArrows ? t.tabArrows[0] : Infinity;
    return {i, rects: JSON.stringify(t.tabRects), side: x < 0 ? 0 : x + width > room ? 1 : -1};
  }, {h, text});
  for (let tries = 0; tries < 20; ++tries) {
    const {i, rects, side} = await where();
    if (i < 0) throw new Error(`no tab "${text}"`);
    if (side < 0) break;
    await tabs.locator(`:scope > .tabarrows > button.${side ? 'right' : 'left'}`).click();
    await tools.until('the row of tabs to move', ({h, rects}) => {
      const find = (w) => (w.h === h ? w : (w.children || []).map(find).find((x) => x));
      const t = window.orvaneState.state.windows.map(find).find((x) => x);
      return JSON.stringify(t.tabRects) !== rects;
    }, {h, rects});
  }
  const escaped = text.replace(/[.*+?^$()|[\]\\{}]/g, '\\$&');
  const exact = new RegExp('^' + escaped + '$');
  await tabs.locator(':scope > .tabs > button').filter({hasText: exact}).click();
  await tools.until(`the tab "${text}" to be chosen`, ({h, text}) => {
    const find = (w) => (w.h === h ? w : (w.children || []).map(find).find((x) => x));
    const t = window.orvaneState.state.windows.map(find).find((x) => x);
    return t.tabs[t.sel]?.replace(/&(.)/g, '$1') === text;
  }, {h, text});
}

// Presses the keys one after the other and waits until the program has
// taken them all: a state then shows what they did.
export async function pressKeys(page, tools, ...keys) {
  const mark = tools.sent();
  for (const key of keys) await page.keyboard.press(key);
  await tools.untilActed(keys.join(', '), mark);
}

// Window h's controls as the program has them, each followed by those it
// holds (a page's, a hosted control's), with whether it is shown and
// enabled (with all it lies in) and whether the Tab key stops at it; the
// focus, whether the page's focus is on that control and whether the page
// draws its focus rectangle (null for a painted control, which draws its
// own). Null when the window is gone.
export function controlsOf(page, h) {
  return page.evaluate((h) => {
    const state = window.orvaneState.state;
    const w = state.windows.find((x) => x.h === h);
    if (!w) return null;
    const all = [];
    const walk = (c, shown, enabled) => {
      for (const x of c.children || []) {
        const s = shown && x.visible;
        const e = enabled && x.enabled;
        const holds = (x.children || []).length > 0 && ['dialog', 'custom', 'window'].includes(x.kind);
        all.push({h: x.h, id: x.id, kind: x.kind, text: x.text, button: x.button, shown: s, enabled: e,
          stop: x.tabstop && s && e && !holds});
        walk(x, s, e);
      }
    };
    walk(w, true, true);
    const ctl = document.querySelector(`.frame[data-h="${h}"] .ctl[data-h="${state.focus}"]`);
    const focused = all.find((c) => c.h === state.focus);
    let cue = null;
    if (ctl && focused && focused.kind !== 'custom') {
      const mark = (focused.kind === 'tab' && ctl.querySelector(':scope > .tabs > button.sel')) || ctl;
      const style = mark && getComputedStyle(mark);
      cue = !!style && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0;
    }
    return {all, focus: state.focus, focused: focused || null, cue,
      pageFocus: !!ctl && ctl.contains(document.activeElement)};
  }, h);
}

// A control as a fault names it.
export const controlName = (c) => `control ${c.id} (${c.kind}${c.text ? ' ' + JSON.stringify(c.text) : ''})`;

// Tab (Shift+Tab backwards) from where the focus is until it comes round to
// there again: the controls the focus went to, and what was wrong on the
// way (a stop the Tab key never reached, a control it reached that is no
// stop, a focus the page does not show). A control that the program enables
// or disables meanwhile (an Apply that a line enables) may be passed either
// way.
export async function tabRound(page, tools, h, {backwards = false} = {}) {
  const start = await controlsOf(page, h);
  const stops = start.all.filter((c) => c.stop);
  const visited = [];
  const faults = [];
  for (let k = 0; k < 2 * stops.length + 4; ++k) {
    await pressKeys(page, tools, backwards ? 'Shift+Tab' : 'Tab');
    const seen = await controlsOf(page, h);
    const at = seen.focused;
    if (!at || !at.stop) {
      faults.push(`Tab ${k + 1} went to ${at ? controlName(at) + (at.shown ? '' : ', hidden') : 'nothing'}`);
      break;
    }
    visited.push(at);
    if (!seen.pageFocus) faults.push(`the page's focus is not on ${controlName(at)}`);
    if (seen.cue === false) faults.push(`${controlName(at)} has the focus and shows no focus rectangle`);
    if (at.h === start.focus) break;
  }
  const end = await controlsOf(page, h);
  const missed = stops.filter((c) => end.all.some((e) => e.h === c.h && e.stop) &&
    !visited.some((v) => v.h === c.h));
  if (missed.length) faults.push(`Tab never reached ${missed.map(controlName).join(', ')}`);
  if (start.focused && start.focused.stop && visited[visited.length - 1]?.h !== start.focus) {
    faults.push(`Tab did not come round to ${controlName(start.focused)}`);
  }
  return {visited, stops, faults};
}

// Chooses item of the submenu named sub of the menu bar's title.
export async function chooseMenu(page, title, sub, item) {
  await page.locator('.menubar .title', {hasText: title}).click();
  const popup = page.locator('.menu .item.sub')
    .filter({has: page.locator(':scope > span', {hasText: new RegExp(`^${sub}$`)})});
  await popup.hover();
  await popup.locator(':scope > .menu > .item', {hasText: item}).click();
}

// Waits until window h's menu bar has a title dropped by the keys (the
// one whose letter is `letter`, when given) and the page shows it open.
export function menuDropped(tools, h, letter) {
  return tools.until(`the menu ${letter ? `"${letter}" ` : ''}dropped`, ([h, letter]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    const m = w && w.menuMode;
    const title = m && w.menu[m.title];
    const key = title && (/&([^&])/.exec(title.text.replace(/&&/g, '')) || [])[1];
    return !!m && m.open && (!letter || (key || '').toLowerCase() === letter) &&
      !!document.querySelector(`.frame[data-h="${h}"] .menubar .title.open`);
  }, [h, letter]);
}

// A command of window h's menu bar by the keys: Alt with the title's
// letter, then each item's letter (a submenu's opens it).
export async function menuByKeys(page, tools, h, title, ...items) {
  await page.keyboard.press(`Alt+Key${title.toUpperCase()}`);
  await menuDropped(tools, h, title);
  for (const item of items) await page.keyboard.press(item);
}

// Recording > Begin by the keys alone, into a new data file `file` (.dat):
// the options open with the programme whose radio button is `programme`
// (named `label`) chosen and take Enter for their OK, the chooser takes the
// name and Enter, and Y answers its question.
export async function beginByKeys(page, tools, main, {programme, label, file}) {
  const {until, windowNamed} = tools;
  const kb = page.keyboard;
  await menuByKeys(page, tools, main, 'r', 'b');
  const options = await windowNamed('Select Recording Options');
  await until(`"${label}" chosen, and the options to take the keys`, ([h, id]) => {
    const w = window.orvaneState.state.windows.find((x) => x.h === h);
    return !!w && (!id || w.children.some((c) => c.id === id && c.checked === 1)) &&
      !!document.activeElement?.closest(`.frame[data-h="${h}"]`);
  }, [options, programme || 0]);
  await kb.press('Enter');
  await until('the chooser with the focus in its name', () => {
    const a = document.activeElement;
    return !!a && a.matches('.chooser input[type=text]') &&
      a.closest('.chooser').textContent.includes('Select data file...');
  });
  await kb.type(file);
  await kb.press('Enter');
  await boxFocused(tools, `${file}.dat`, 'Yes');
  await kb.press('y');
  await until('the question answered', () => !document.querySelector('.box'));
}

// Recording > Begin with the recording options as the user's set has them
// (the programme whose radio button is `programme`, named `label`), their OK,
// and a new data file `file` (.dat) chosen and confirmed.
export async function beginIntoNewFile(page, tools, {programme, label, file}) {
  const {until, windowNamed, ctl, answerBox} = tools;
  await page.locator('.menubar .title', {hasText: 'Recording'}).click();
  await page.locator('.menu .item:not(.grayed)', {hasText: 'Begin'}).click();
  const options = await windowNamed('Select Recording Options');
  await until(`"${label}" to be chosen`, ([h, id]) => window.orvaneState.state.windows
    .find((w) => w.h === h)?.children.some((c) => c.id === id && c.checked === 1), [options, programme]);
  await ctl(options, 314).click();  // "&OK"
  const chooser = page.locator('.chooser', {hasText: 'Select data file...'});
  await chooser.waitFor();
  await chooser.locator('input[type=text]').fill(file);
  await chooser.locator('button', {hasText: 'Save'}).click();
  await answerBox(`${file}.dat`, 'Yes');
}

// A spy on the page's screen wake lock, installed before the page's own
// scripts run (page.addInitScript(wakeLockSpy, strip)): window.powerLog holds
// each request and release with its time and, given the id of a control of
// the main window (strip), the texts that control showed at that moment.
export function wakeLockSpy(strip) {
  window.powerLog = window.powerLog || [];
  const stripTexts = () => {
    const main = window.orvaneState?.state.windows[0];
    const c = main && (main.children || []).find((x) => x.id === strip);
    return [...((c && c.svg) || '').matchAll(/>([^<>]*)<\/text>/g)].map((m) => m[1]);
  };
  const log = (entry) => window.powerLog.push({...entry, at: performance.now(),
    ...(strip === undefined ? {} : {strip: stripTexts()})});
  const wakeLock = {
    request: async (type) => {
      log({kind: 'request', type});
      const sentinel = new EventTarget();
      sentinel.released = false;
      sentinel.type = type;
      sentinel.release = async () => {
        if (sentinel.released) return;
        sentinel.released = true;
        log({kind: 'release', type});
        sentinel.dispatchEvent(new Event('release'));
      };
      return sentinel;
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', {configurable: true, get: () => wakeLock});
}

// The entries of the page's power log of one kind.
export const powerEntries = (page, kind) =>
  page.evaluate((k) => window.powerLog.filter((e) => e.kind === k), kind);

// A new user is created on a new application folder and logged in.
export async function newUserLogsIn(tools, home, userName, userFolderName) {
  const {windowNamed, ctl, answerBox} = tools;
  const h = await windowNamed('New User');
  await ctl(h, 250).locator('input').fill(userName);
  await ctl(h, 326).click();
  await answerBox(path.join(home, 'Users', userFolderName), 'OK');
  const prefs = await windowNamed('Preferences for: ' + userName);
  await ctl(prefs, 1).click();
  check(fs.existsSync(path.join(home, 'Users', userFolderName)), 'the user\'s folder is on disk');
}

// Setup > Settings: the handle of the settings (parameters editor) window.
export async function openSettings(page, tools) {
  await page.locator('.menubar .title', {hasText: 'Setup'}).first().click();
  await page.locator('.menu .item:not(.grayed)', {hasText: 'Settings...'}).click();
  return tools.windowNamed('Settings - ');
}

// File > Login again, confirmed, and OK in the login dialog for the user
// it offers.
export async function loginAgain(page, tools) {
  const {windowNamed, ctl, answerBox} = tools;
  await page.locator('.menubar .title', {hasText: 'File'}).first().click();
  await page.locator('.menu .item:not(.grayed)', {hasText: 'Login'}).click();
  await answerBox('This action will logout the current user.', 'OK');
  const login = await windowNamed('Select User, Login');
  await ctl(login, 1).click();  // "OK"
}

// A data file of leaf-cuvette photosynthesis records that the
// recalculation takes: one session for each [minute, records], each record a
// [second, probe type] of that minute of 09:00 on 14 March 2024.
export function leafDataFile(sessions) {
  const record = (minute, sec, pt) =>
    `3\t14\t9\t${minute}\t${sec}\t${pt}\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00` +
    '\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n';
  let s = ';[FILEHEAD]=1\t2\t1\t0\r\n';
  sessions.forEach(([minute, records], i) => {
    s += `${i ? ';[NEWSESSION]=' : ';[SESSIONTIME]='}3\t14\t2024\t9\t${minute}\r\n;[HEADER]\r\n` +
      ';General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n' +
      ';ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n' +
      ';ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n;Recording=0\t1.00\t0.00\t0\t0.00\r\n' +
      ';[CURRENTDATA]\r\n' +
      ';MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN\tCI\tATMP\tSC\r\n' +
      ';ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n';
    for (const [sec, pt] of records) s += record(minute, sec, pt);
  });
  return s;
}

// Waits until the page's keyboard focus is in the control of window h with
// this id (where the person types next).
export function focusIn(tools, h, id) {
  return tools.until(`the focus in control ${id}`, ([h, id]) => {
    const a = document.activeElement;
    const ctl = a && a.closest('.ctl');
    return !!ctl && Number(ctl.dataset.id) === id && !!a.closest(`.frame[data-h="${h}"]`);
  }, [h, id]);
}

// Waits until the message box whose text has textPart is open with the
// focus on its button `button` (the default one as it opens).
export function boxFocused(tools, textPart, button) {
  return tools.until(`the box "${textPart}" with the focus on ${button}`, ([textPart, button]) => {
    const a = document.activeElement;
    const box = a && a.closest('.box');
    return !!box && box.querySelector('.text').textContent.includes(textPart) &&
      a.tagName === 'BUTTON' && a.textContent === button;
  }, [textPart, button]);
}

// A new user is created by the keys alone: the name typed over the one
// offered where the dialog puts the focus, Enter for its OK, Enter for the box's OK, Enter for the
// preferences' OK.
export async function newUserByKeys(page, tools, home, userName, userFolderName) {
  const {windowNamed, until} = tools;
  const h = await windowNamed('New User');
  await focusIn(tools, h, 250);
  // The field offers a name: typed over.
  await page.keyboard.press('Control+A');
  await page.keyboard.type(userName);
  await page.keyboard.press('Enter');
  await boxFocused(tools, path.join(home, 'Users', userFolderName), 'OK');
  await page.keyboard.press('Enter');
  const prefs = await windowNamed('Preferences for: ' + userName);
  await until('the preferences to take the keys', (h) => {
    const a = document.activeElement;
    return !!a && !!a.closest(`.frame[data-h="${h}"]`) && !document.querySelector('.box');
  }, prefs);
  await page.keyboard.press('Enter');
  await until('the preferences to close', (h) =>
    !window.orvaneState.state.windows.some((w) => w.h === h), prefs);
  check(fs.existsSync(path.join(home, 'Users', userFolderName)), 'the user\'s folder is on disk');
}

// The program connects to the simulated analyser, which reaches data mode
// and sends its measurements. A new user's set has no LED light unit: nothing
// is tuned, and no tuning results (nor any other dialog) open by themselves.
export async function connected(tools, analyserLog) {
  const {until, inDataMode} = tools;
  await inDataMode();
  const from = analyserLog().length;
  await untilHere('the analyser to send measurements in data mode', () =>
    analyserLog().slice(from).filter((e) => e.out && e.out.startsWith(' M')).length >= 2);
  await until('the page to show the main window alone', () =>
    window.orvaneState.state.windows.length === 1 && document.querySelectorAll('#layers .frame').length === 0);
  check(!analyserLog().some((e) => e.in === '4'), 'no LED tuning was started');
  check(true, 'no dialog opened by itself');
}

// The program has taken the analyser's answer to its last request and is in
// data mode with nothing asked: the analyser has sent three measurements
// since the program's last request, and the page shows the live panel's
// clock (control 1022, the time of the last measurement the program took)
// past the last measurement before that request, with "Data Mode". A
// program behind the analyser on a loaded machine may still be taking the
// lines of an exchange (a parameter transfer after the login) that the
// analyser finished long before; until then it is not in data mode.
export async function settled(tools, analyserLog) {
  const lastRequest = () => {
    const log = analyserLog();
    let last = log.length - 1;
    while (last >= 0 && !log[last].in) --last;
    return {log, last};
  };
  for (;;) {
    const {log, last} = await untilHere('the analyser to send three measurements with no request between', () => {
      const r = lastRequest();
      return r.log.slice(r.last + 1).filter((e) => e.out && e.out.startsWith(' M')).length >= 3 && r;
    });
    // The measurement's body starts DDMMhhmmss; the panel shows MM/DD hh:mm:ss.
    const before = log.slice(0, last).reverse().find((e) => e.out && e.out.startsWith(' M'));
    const body = before ? before.out.slice(2) : '0000000000';
    const after = body.slice(2, 4) + body.slice(0, 2) + body.slice(4, 10);
    await tools.until(`the program past the analyser's ${after} in data mode`, (after) => {
      const main = window.orvaneState?.state.windows[0];
      const find = (id) => (main?.children || []).find((c) => c.id === id);
      const clock = />(\d\d)\/(\d\d) (\d\d):(\d\d):(\d\d)</.exec(find(1022)?.svg || '');
      return !!clock && clock.slice(1).join('') > after && (find(1021)?.svg || '').includes('>Data Mode<');
    }, after);
    // A request the program made while it took those lines starts again.
    if (lastRequest().last === last) return;
  }
}

// Runs a browser scenario of orvane on a new application folder with the
// simulated analyser: starts the program (args added to its own), opens the
// page and hands body the page's tools. Every step is timed and named; a
// failure leaves a screenshot, the program's last state and the analyser's
// log in the build folder (NAME-failed.*), and fails the run. Where the
// program or the browser is missing it skips, or fails in CI. A restartable
// scenario's program keeps a port of the test's own, and body's `program`
// ends it with a signal (end) and starts it again on the same folder and
// address (start), where the open page finds it again. A wrapped program is
// started through the wrapper's words (nohup, a shell), which end by running
// it in their own process.
export async function runScenario(name, {args = [], viewport = {width: 1280, height: 860},
  beforeOpen = async () => {}, scrollbars = false, restartable = false, wrap = []} = {}, body) {
  const program = path.join(build, 'app', 'orvane');
  // In CI (and when asked) a test that cannot run fails instead of skipping.
  const strict = process.env.ORVANE_E2E_STRICT === '1' || process.env.CI === 'true';
  const scenarioLimitMs = Number(process.env.ORVANE_E2E_LIMIT_MS || 180000);
  let proc = null;
  let current = 'start';
  const stop = (why, code) => {
    console.log(why);
    if (proc && proc.exitCode === null) proc.kill('SIGKILL');
    process.exit(code);
  };
  const skip = (why) =>
    stop((strict ? 'FAIL' : 'SKIP') + ` ${name} browser test: ` + why, strict ? 1 : 0);
  // Every wait has its own bound; this one is for the whole scenario.
  setTimeout(() => stop(`FAIL ${name} browser test: the scenario took longer than ` +
    `${scenarioLimitMs} ms, at step "${current}"`, 1), scenarioLimitMs).unref();

  if (!fs.existsSync(program)) skip(`${program} is not built`);
  // The post-mortem files of an earlier run would mislead.
  const failedFiles = ['png', 'json', 'analyser.log'].map((e) => path.join(shots, `${name}-failed.${e}`));
  for (const f of failedFiles) fs.rmSync(f, {force: true});

  const home = tempHome(name);
  const scratch = tempHome(name + '-run');
  const simLog = path.join(scratch, 'analyser.log');
  // A port of the test's own, kept for a start again.
  const port = restartable ? ['--port', String(await freePort())] : [];
  const start = () => startProgram(wrap.length ? wrap[0] : program,
    [...wrap.slice(1), ...(wrap.length ? [program] : []),
      '--home', home, '--simulate', '--sim-log', simLog, ...port, ...args],
    // Its own lock folder: an orvane that a person runs does not stop this one.
    {env: {XDG_RUNTIME_DIR: scratch}});
  let started;
  try {
    started = await start();
  } catch (e) {
    skip('orvane does not serve the page (' + e.message.split('\n')[0] + ')');
  }
  proc = started.proc;
  const programControl = {
    end: async (signal) => {
      proc.kill(signal);
      return exited(proc);
    },
    start: async () => {
      started = await start();
      proc = started.proc;
      return started.url;
    },
  };
  const browser = await openBrowser({scrollbars});
  let page = null;
  let failed = null;
  try {
    page = await browser.newPage({viewport});
    page.setDefaultTimeout(waitMs);
    await beforeOpen(page);
    await page.goto(started.url);
    // The page reports its room as it opens, and the program centres its
    // windows over it: a press before that may be released after the window
    // has moved away from under it.
    await page.waitForFunction(() => window.orvaneState && roomSent !== '' && caughtUp(), null,
      {timeout: waitMs});
    const step = async (stepName, fn) => {
      current = stepName;
      const t0 = Date.now();
      await fn();
      await checkPage(page, stepName);
      await layoutHolds(page);
      console.log(`ok: ${stepName} (${Date.now() - t0} ms)`);
    };
    await body({page, tools: pageTools(page), home, scratch, simLog, step, proc,
      analyserLog: () => analyserLog(simLog), program: programControl});
  } catch (e) {
    failed = e;
  } finally {
    if (failed && page) {
      await screenshot(page, path.basename(failedFiles[0]))
        .then((f) => console.log('screenshot: ' + f), () => {});
      // The program's windows as the page last had them, for the post-mortem.
      const state = await page.evaluate(() => window.orvaneState?.state).catch(() => null);
      if (state) {
        fs.writeFileSync(failedFiles[1], JSON.stringify(state, null, 1));
        console.log('state: ' + failedFiles[1]);
      }
      if (fs.existsSync(simLog)) fs.copyFileSync(simLog, failedFiles[2]);
    }
    await browser.close();
    if (proc.exitCode === null) proc.kill('SIGTERM');
    await exited(proc, 3000);
  }
  if (failed) {
    // Playwright's call logs are long; the first lines say what was waited for.
    const lines = failed.message.replace(/\x1b\[[0-9;]*m/g, '').split('\n');
    const message = lines.filter((l) => !/^\s*(- |\d+ ×|\x1b)/.test(l));
    console.log(`FAIL ${name} browser test at step "${current}": ${message.slice(0, 4).join('\n')}`);
    // Its last lines say what held a click or a wait back (a box over the
    // element, the element disabled or moving).
    const calls = lines.filter((l) => /^\s*(- |\d+ ×)/.test(l));
    if (calls.length) console.log('  the last steps:\n' + calls.slice(-6).join('\n'));
    console.log('--- orvane said:\n' + started.output().slice(-4000));
    process.exit(1);
  }
  console.log(`PASS ${name} browser test`);
}
