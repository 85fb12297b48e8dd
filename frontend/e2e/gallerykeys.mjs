// Every dialog template of resources/dialogs by keys, as the web demo's
// dialog gallery opens each one: from the dialog's first focus, Tab visits
// every shown and enabled control with a tab stop and no other, and comes
// round to the first; at each stop the page's focus and its focus
// rectangle are on that control; every mnemonic of the dialog (letters,
// digits, punctuation: "&?", "&+", ".&..") presses its button (the
// gallery's line "pressed N: ID" says so) or focuses its control, or the
// control its label names. Where two controls share a mnemonic the first
// answers, as on the desktop (the captions are left as they are): those are
// counted, not tried. Failures are listed by dialog and control id.
import {check, runGallery} from './harness.mjs';
import {controlName, controlsOf, pageTools, pressKeys, tabRound} from './session.mjs';

const kPressed = 1303;  // the gallery's line "pressed N: ID"

// The person's key for a caption's mnemonic ("&Start" has "s", "&&" is a
// plain ampersand); null for none.
function mnemonicOf(text) {
  const s = text || '';
  for (let i = 0; i + 1 < s.length; ++i) {
    if (s[i] !== '&') continue;
    if (s[i + 1] !== '&') return s[i + 1].toLowerCase();
    ++i;
  }
  return null;
}

const totals = {dialogs: 0, stops: 0, mnemonics: 0, punctuation: 0, shared: 0};
await runGallery('dialogs by keys', async ({page, items, open, failures}) => {
  const tools = pageTools(page);
  const pressedLine = () => page.evaluate((id) =>
    window.orvaneState.state.windows[0].children.find((c) => c.id === id).text, kPressed);
  const closed = () => tools.until('the dialog to close', () => window.orvaneState.state.windows.length === 1);

  for (let i = 0; i < items.length; ++i) {
    const [id, name] = items[i].split(/\s+/);
    const fail = (text) => failures.push(`dialog ${id} (${name}): ${text}`);
    let h = await open(i);
    const first = await controlsOf(page, h);
    totals.dialogs += 1;

    // The Tab round from the first focus.
    const stops = first.all.filter((c) => c.stop);
    totals.stops += stops.length;
    if (stops.length) {
      if (!first.focused || !first.focused.stop) {
        fail(`the first focus is not a tab stop (${first.focused ? controlName(first.focused) : 'nowhere'})`);
      }
      for (const f of (await tabRound(page, tools, h)).faults) fail(f);
    }

    // The mnemonics: the first control of each, in the dialog's order (by
    // its place there: a dialog opened again has new handles).
    const taken = new Set();
    const tried = [];
    first.all.forEach((c, k) => {
      const key = mnemonicOf(c.text);
      const label = c.kind === 'static' || c.button === 'group';
      if (!key || !c.shown || (!label && !c.enabled)) return;
      // A label answers for the next control that takes the focus.
      const at = label ? first.all.findIndex((x, j) => j > k && x.stop) : k;
      if (at < 0) return;
      if (taken.has(key)) {
        totals.shared += 1;
        return;
      }
      taken.add(key);
      tried.push({k, key, at});
    });
    const punctuation = tried.filter(({key}) => !/[a-z0-9]/.test(key)).map(({key}) => key);
    console.log(`  ${id} ${name}: ${stops.length} tab stops, ${tried.length} mnemonics` +
      (punctuation.length ? ` (${punctuation.join(' ')})` : ''));
    let all = first.all;
    for (const {k, key, at} of tried) {
      const c = all[k];
      const target = all[at];
      totals.mnemonics += 1;
      let press = `Alt+${key}`;
      if (/[a-z]/.test(key)) press = `Alt+Key${key.toUpperCase()}`;
      else if (/[0-9]/.test(key)) press = `Alt+Digit${key}`;
      else totals.punctuation += 1;
      const before = await pressedLine();
      await pressKeys(page, tools, press);
      const seen = await controlsOf(page, h);
      const line = await pressedLine();
      const pressed = line !== before && line.endsWith(': ' + (target.id >>> 0));
      // A label only focuses; a button presses (a check box or radio
      // button takes the focus too).
      const button = target === c && c.kind === 'button';
      if (button && !pressed) fail(`${press} (${controlName(c)}) did not press it: "${line}"`);
      const push = button && ['push', 'default'].includes(c.button);
      if (!push && (!seen || seen.focus !== target.h)) fail(`${press} (${controlName(c)}) did not focus ${controlName(target)}`);
      if (!seen) {
        // Its Cancel closed the dialog: it opens again for the next.
        await closed();
        h = await open(i);
        all = (await controlsOf(page, h)).all;
      }
    }
    await pressKeys(page, tools, 'Escape');
    await closed();
  }
  check(totals.dialogs === items.length, `all ${totals.dialogs} dialogs: ${totals.stops} tab stops reached, ` +
    `${totals.mnemonics} mnemonics answered (${totals.punctuation} punctuation); ${totals.shared} shared ` +
    'mnemonics answered by their first control');
  check(totals.punctuation > 20, 'mnemonics that are punctuation were typed');
});
