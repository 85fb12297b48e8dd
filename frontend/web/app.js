// Draws the program's windows from the state the server streams, and sends
// the person's clicks, typing, keys and menu choices back as actions.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const ANSWER_LABEL = {1: 'OK', 2: 'Cancel', 3: '&Abort', 4: '&Retry', 5: '&Ignore', 6: '&Yes', 7: '&No'};
// Icons are drawn here, never taken from a font that a machine may lack.
const SVG = {
  // Message boxes: stop, question, exclamation, information.
  0x10: '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" fill="#d42020" stroke="#8a0000"/>' +
    '<path d="M10 10L22 22M22 10L10 22" stroke="#fff" stroke-width="4" stroke-linecap="round"/></svg>',
  0x20: '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" fill="#2f6fd0" stroke="#16428a"/>' +
    '<path d="M11.5 12a4.5 4.5 0 1 1 6.5 4c-1.3.7-2 1.6-2 3v1.5" fill="none" stroke="#fff" ' +
    'stroke-width="3.2" stroke-linecap="round"/><circle cx="16" cy="25" r="2" fill="#fff"/></svg>',
  0x30: '<svg viewBox="0 0 32 32"><path d="M16 2L31 29H1Z" fill="#f5c400" stroke="#8a6d00" ' +
    'stroke-linejoin="round"/><path d="M16 11v9" stroke="#000" stroke-width="3.5" ' +
    'stroke-linecap="round"/><circle cx="16" cy="24.5" r="2" fill="#000"/></svg>',
  0x40: '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" fill="#2f6fd0" stroke="#16428a"/>' +
    '<circle cx="16" cy="9" r="2.2" fill="#fff"/><path d="M16 14v10" stroke="#fff" ' +
    'stroke-width="3.6" stroke-linecap="round"/></svg>',
  folder: '<svg viewBox="0 0 16 13"><path d="M.5 2.5V12.5H15.5V3.5H7.5L6 1.5H1.5Z" fill="#f2d073" ' +
    'stroke="#a47c12"/></svg>',
  close: '<svg viewBox="0 0 10 10"><path d="M2 2L8 8M8 2L2 8" stroke="#000" stroke-width="1.6"/></svg>',
  up: '<svg viewBox="0 0 8 5"><path d="M0 5L4 0L8 5Z" fill="#000"/></svg>',
  down: '<svg viewBox="0 0 8 5"><path d="M0 0L4 5L8 0Z" fill="#000"/></svg>',
  left: '<svg viewBox="0 0 5 8"><path d="M5 0L0 4L5 8Z" fill="#000"/></svg>',
  right: '<svg viewBox="0 0 5 8"><path d="M0 0L5 4L0 8Z" fill="#000"/></svg>',
  plus: '<svg viewBox="0 0 9 9"><rect x=".5" y=".5" width="8" height="8" fill="#fff" stroke="#888"/>' +
    '<path d="M2 4.5H7M4.5 2V7" stroke="#000"/></svg>',
  minus: '<svg viewBox="0 0 9 9"><rect x=".5" y=".5" width="8" height="8" fill="#fff" stroke="#888"/>' +
    '<path d="M2 4.5H7" stroke="#000"/></svg>',
};
function icon(name, cls) {
  const span = el('span', 'icon' + (cls ? ' ' + cls : ''));
  span.innerHTML = SVG[name];  // one of the constant pictures above
  return span;
}
const MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_ALT = 4;
const KEYS = {
  Enter: 0x0D, Escape: 0x1B, Tab: 0x09, F1: 0x70, ArrowLeft: 0x25, ArrowUp: 0x26,
  ArrowRight: 0x27, ArrowDown: 0x28, PageUp: 0x21, PageDown: 0x22, ' ': 0x20, Home: 0x24,
  End: 0x23, F4: 0x73, F10: 0x79,
};
const VK_MENU = 0x12;
// The key code of a letter's or digit's key (its capital or digit); 0 for
// other keys.
const LETTER = /^Key[A-Z]$|^Digit[0-9]$/;
const letterOf = (e) => (LETTER.test(e.code) ? e.code.charCodeAt(e.code.length - 1) : 0);

let state = null;
let lastFocus = 0;
// The menu bar in its menu mode, as the program has it (or as the page's
// last press made it, until the program has seen that): {h, index, open,
// items}, the title highlighted, whether its popup is dropped and the item
// highlighted in each popup open.
let openMenu = null;
// What the page expects of the menu mode after the keys it sent, until the
// program shows it: keys typed meanwhile go to the menu, or not.
let menuGuess = null;
const chosenEntry = {};   // file chooser id: selected name

// Actions leave one after the other, in the order the person made them,
// numbered: a state tells the number of this page's last action the program
// has begun, so the page knows a state older than what the person did.
let queue = Promise.resolve();
const pageName = Math.random().toString(36).slice(2, 12);
let sentActions = 0;
let lostActions = 0;  // the number of the last action that never arrived
// An action the program has not shown done after a moment shows the wait
// cursor until it has (a long session's graph, a file being read).
const kMoment = 150;
let pendingTimer = 0;

// action may be a function that makes it when its turn comes.
function send(action) {
  const seq = ++sentActions;
  clearTimeout(pendingTimer);
  pendingTimer = setTimeout(() => { if (!caughtUp()) document.body.classList.add('pending'); }, kMoment);
  queue = queue.then(() => fetch('/api/action', {
    method: 'POST',
    headers: {'Content-Type': 'application/json', 'X-Orvane-Token': token},
    body: JSON.stringify({...(typeof action === 'function' ? action() : action), page: pageName, seq}),
  })).then((r) => { if (!r.ok) { lostActions = seq; document.body.classList.remove('pending'); } })
    .catch(() => {
      lostActions = seq;
      document.body.classList.remove('pending');
      // What the stream knows (the program ended, the address is refused) says more.
      if (!streamStatus) showBanner('Orvane is not answering.');
    });
  return queue;
}

// The state shows every action this page sent.
function caughtUp() {
  const acted = (state.acted && state.acted[pageName]) || 0;
  return Math.max(acted, lostActions) >= sentActions;
}

function showBanner(text) {
  const b = document.getElementById('banner');
  b.textContent = text;
  b.hidden = !text;
}

function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

// "&Start" shows S underlined; "&&" is a plain ampersand.
function label(text) {
  const span = el('span');
  const s = String(text || '');
  for (let i = 0; i < s.length; ++i) {
    if (s[i] === '&' && i + 1 < s.length) {
      ++i;
      if (s[i] === '&') { span.append('&'); continue; }
      span.append(el('u', 'mn', s[i]));
    } else {
      span.append(s[i]);
    }
  }
  return span;
}

function place(node, w) {
  const [x, y, width, height] = w.rect;
  node.style.left = x + 'px';
  node.style.top = y + 'px';
  node.style.width = width + 'px';
  // A combo's rectangle holds its drop-down list too; the box is one line.
  node.style.height = (w.kind === 'combobox' ? Math.min(height, w.closed || 21) : height) + 'px';
  node.dataset.h = w.h;
  node.dataset.id = w.id;
  node.classList.add('ctl', w.kind);
  if (!w.visible) node.classList.add('hidden');
  node.addEventListener('contextmenu', (e) => {
    e.preventDefault();
    e.stopPropagation();
    // Where in the control, as for a left click: the control places its
    // menu from its own corner.
    const r = node.getBoundingClientRect();
    send({type: 'rclick', h: w.h, x: Math.round(e.clientX - r.left), y: Math.round(e.clientY - r.top)});
  });
  return node;
}

function disable(node, w) {
  if (!w.enabled) node.disabled = true;
}

// Nodes whose own state did not change are kept from one state to the next,
// so a list that is open or a field being typed in survives the live
// values' updates around it.
let cache = new Map();
let nextCache = new Map();
function cached(key, sig, make) {
  let entry = cache.get(key);
  if (!entry || entry.sig !== sig) entry = {sig, node: make()};
  nextCache.set(key, entry);
  return entry.node;
}

// Puts exactly these nodes, in this order, into parent (only those of the
// given class; other parts of parent stay). A node already in its place is
// not moved: the browser drops a click whose button was moved between the
// press and the release, and a state arrives at any moment.
function sync(parent, nodes, cls) {
  const ours = (c) => !cls || c.classList.contains(cls);
  const current = [...parent.children].filter(ours);
  if (current.length === nodes.length && current.every((c, i) => c === nodes[i])) return;
  const wanted = new Set(nodes);
  for (const c of current) if (!wanted.has(c)) c.remove();
  const live = current.filter((c) => wanted.has(c));
  nodes.forEach((n, i) => {
    if (live[i] === n) return;
    const from = live.indexOf(n);
    if (from >= 0) live.splice(from, 1);
    if (i < live.length) parent.insertBefore(n, live[i]);
    else parent.append(n);
    live.splice(i, 0, n);
  });
}

function control(w) {
  const {children, focus, ...own} = w;
  if (w.kind === 'edit') { delete own.text; delete own.sel; }
  // A painted control's pictures are set in place (paint), not with a new node.
  if (w.kind === 'custom') { delete own.svg; delete own.overlay; delete own.overlayRect; }
  const key = 'w' + w.h;
  const sig = JSON.stringify(own);
  const old = cache.get(key);
  if (old && old.sig !== sig && w.kind === 'custom' && old.node.classList.contains('custom')) {
    // A painted control keeps its node, its pictures and the controls it
    // hosts, so that these stay where they are (a click on one that moved
    // would be lost); paint() gives it the new pictures.
    const fresh = build(w);
    old.node.className = fresh.className;
    old.node.style.cssText = fresh.style.cssText;
    const kept = (c) => c.classList && ['ctl', 'picture', 'overlay'].some((k) => c.classList.contains(k));
    for (const c of [...old.node.childNodes]) if (!kept(c)) c.remove();
    old.node.prepend(...fresh.childNodes);
    old.sig = sig;
  }
  if (old && old.sig !== sig && (w.kind === 'listview' || w.kind === 'grid') &&
      old.node.classList.contains(w.kind)) {
    // A list keeps its scroller and takes the new rows: the browser ends a
    // drag of the scroll bar's thumb whose element was replaced, and rows
    // arrive while the thumb moves.
    const fresh = build(w);
    old.node.className = fresh.className;
    old.node.style.cssText = fresh.style.cssText;
    old.node.replaceChildren(...fresh.childNodes);
    old.node.rows = fresh.rows;
    old.sig = sig;
  }
  const node = cached(key, sig, () => build(w));
  if (w.kind === 'custom') paint(node, w);
  node.classList.toggle('focus', !!focus);
  if (w.kind === 'edit' || (w.kind === 'combobox' && !w.droplist)) {
    const input = node.querySelector('input,textarea');
    if (input) programText(input, w.text);
  }
  sync(node, stacked((children || []).map(control)), 'ctl');
  return node;
}

// The program's text of a field reaches it, also while it has the focus:
// only what the person typed and the program has not seen yet stays.
function programText(input, text) {
  input.fromProgram = true;
  if (document.activeElement === input && !caughtUp()) return;
  // A text area holds its line breaks as line feeds.
  const shown = input.tagName === 'TEXTAREA' ? text.replace(/\r\n?/g, '\n') : text;
  if (input.value === shown) return;
  const [start, end] = [input.selectionStart, input.selectionEnd];
  input.value = shown;
  if (document.activeElement === input) {
    try { input.setSelectionRange(Math.min(start, shown.length), Math.min(end, shown.length)); } catch (e) { /* no caret */ }
  }
}

// Siblings overlap as in a dialog: the first in the window's order lies on
// top (the live panel over the graph). Group boxes and labels let clicks
// through to what lies under them.
function stacked(nodes) {
  nodes.forEach((n, i) => { n.style.zIndex = String(nodes.length - i); });
  return nodes;
}

function build(w) {
  let node;
  switch (w.kind) {
    case 'button': node = button(w); break;
    case 'edit': node = edit(w); break;
    case 'combobox': node = combo(w); break;
    case 'listbox': node = listbox(w); break;
    case 'listview': node = listview(w); break;
    case 'tab': node = tabs(w); break;
    case 'spin': node = spin(w); break;
    case 'slider': node = slider(w); break;
    case 'progress': node = el('progress'); node.max = w.range[1] - w.range[0]; node.value = w.pos - w.range[0]; break;
    case 'treeview': node = tree(w); break;
    case 'grid': node = grid(w); break;
    case 'custom': node = custom(w); break;
    case 'static':
      node = el('div', [w.align !== 'left' ? w.align : '', w.border ? 'border' : ''].join(' ').trim());
      node.append(label(w.text));
      break;
    default: node = el('div'); break;
  }
  return place(node, w);
}

function button(w) {
  if (w.button === 'group') {
    const f = el('fieldset');
    const legend = el('legend');
    legend.append(label(w.text));
    f.append(legend);
    return f;
  }
  if (w.button === 'check' && w.pushlike) {
    // A check box that looks like a button staying down while checked.
    const b = el('button', w.checked ? 'down' : '');
    b.append(label(w.text));
    disable(b, w);
    clickable(b, b, w);
    return b;
  }
  if (w.button === 'check' || w.button === 'radio') {
    const box = el('label', w.button + (w.multiline ? ' multiline' : ''));
    const input = el('input');
    input.type = w.button === 'check' ? 'checkbox' : 'radio';
    input.checked = w.checked === 1;
    input.indeterminate = w.checked === 2;
    disable(input, w);
    clickable(box, input, w);
    box.append(input, label(w.text));
    return box;
  }
  const b = el('button', w.button === 'default' ? 'default' : '');
  b.append(label(w.text));
  disable(b, w);
  clickable(b, b, w);
  return b;
}

// A press and its release on one button are its click, as on the desktop,
// where the button holds the mouse between them. The program may draw the
// button anew in between (a new caption, its latch, a live value), and the
// browser drops a click whose element was replaced: the release sends it.
// The element's own click event then only carries a click the keyboard
// made (Space on a focused button) or one that came some other way.
let pressedButton = 0;
let releasedOn = 0;
function clickable(node, target, w) {
  node.addEventListener('mousedown', (e) => {
    if (e.button === 0 && !target.disabled) pressedButton = w.h;
  });
  // A check box's own click would tick it before the program says so.
  target.addEventListener('click', (e) => {
    e.preventDefault();
    if (releasedOn === w.h) {
      releasedOn = 0;
      return;
    }
    if (!target.disabled) send({type: 'click', h: w.h});
  });
}
document.addEventListener('mouseup', (e) => {
  const h = pressedButton;
  pressedButton = 0;
  if (!h || e.button !== 0) return;
  const ctl = e.target instanceof Element && e.target.closest('.ctl');
  if (!ctl || Number(ctl.dataset.h) !== h) return;
  const target = ctl.matches('button') ? ctl : ctl.querySelector('input, button');
  if (!target || target.disabled) return;
  send({type: 'click', h});
  // The click event of the same gesture follows at once, if its element
  // is still there: it must not click again.
  releasedOn = h;
  setTimeout(() => { if (releasedOn === h) releasedOn = 0; }, 0);
}, true);

function edit(w) {
  const wrap = el('div');
  const input = w.multiline ? el('textarea') : el('input');
  if (!w.multiline) input.type = w.password ? 'password' : 'text';
  input.value = w.text;
  input.readOnly = w.readonly;
  // Typed or pasted text stops at the edit's limit, as on the desktop: what
  // the page shows is what the program keeps.
  if (w.limit > 0) input.maxLength = w.limit;
  // A number-only edit takes digits alone, typed or pasted.
  if (w.number) {
    input.inputMode = 'numeric';
    input.addEventListener('beforeinput', (e) => {
      const text = e.data ?? e.dataTransfer?.getData('text/plain') ?? '';
      if (/\D/.test(text)) e.preventDefault();
    });
  }
  // The colours the edit asks for (an invalid value in red, say).
  if (w.color) input.style.color = w.color;
  if (w.background) input.style.background = w.background;
  input.dataset.key = 'e' + w.h;
  disable(input, w);
  input.addEventListener('focus', () => {
    if (!pageFocusing && (state.focus !== w.h || !caughtUp())) send({type: 'click', h: w.h});
  });
  // A line break typed in the page is the Enter key for a multi-line edit,
  // which makes it a carriage return and line feed.
  input.addEventListener('input', () => send({type: 'typeover', h: w.h,
    text: w.multiline ? input.value.replace(/\r?\n/g, '\r') : input.value}));
  wrap.append(input);
  return wrap;
}

function combo(w) {
  const wrap = el('div');
  if (!w.droplist) {
    // Editable: a field and the arrow beside it, and under them the list
    // while the program holds it open. The keys go to the program, which
    // moves the selection and picks as a desktop combo box does.
    const box = el('div', 'box');
    const input = el('input');
    input.type = 'text';
    input.value = w.text;
    input.dataset.key = 'c' + w.h;
    disable(input, w);
    input.addEventListener('focus', () => {
      if (!pageFocusing && (state.focus !== w.h || !caughtUp())) send({type: 'focus', h: w.h});
    });
    input.addEventListener('input', () => send({type: 'typeover', h: w.h, text: input.value}));
    const arrow = el('button', 'arrow');
    arrow.tabIndex = -1;
    arrow.append(icon('down'));
    disable(arrow, w);
    // The caret stays in the field.
    arrow.addEventListener('mousedown', (e) => e.preventDefault());
    arrow.addEventListener('click', () => send({type: 'click', h: w.h}));
    box.append(input, arrow);
    wrap.append(box);
    if (w.dropped) {
      wrap.classList.add('dropped');
      const list = el('div', 'list');
      list.style.maxHeight = Math.max(w.rect[3] - (w.closed || 21), 16) + 'px';
      w.items.forEach((text, i) => {
        const row = el('div', 'item' + (i === w.sel ? ' sel' : ''), text);
        row.dataset.i = i;
        row.addEventListener('mousedown', (e) => e.preventDefault());
        row.addEventListener('click', () => send({type: 'choose', h: w.h, index: i}));
        list.append(row);
      });
      wrap.append(list);
      // The selected item in view.
      requestAnimationFrame(() => {
        const sel = list.querySelector('.sel');
        if (!sel) return;
        if (sel.offsetTop < list.scrollTop) list.scrollTop = sel.offsetTop;
        else if (sel.offsetTop + sel.offsetHeight > list.scrollTop + list.clientHeight) {
          list.scrollTop = sel.offsetTop + sel.offsetHeight - list.clientHeight;
        }
      });
    }
    return wrap;
  }
  const s = el('select');
  s.dataset.key = 'c' + w.h;
  w.items.forEach((text, i) => { const o = el('option', '', text); o.value = i; s.append(o); });
  if (w.sel < 0) { const o = el('option', '', ''); o.value = -1; o.hidden = true; s.prepend(o); }
  s.value = String(w.sel);
  disable(s, w);
  s.addEventListener('change', () => send({type: 'choose', h: w.h, index: Number(s.value)}));
  wrap.append(s);
  return wrap;
}

function listbox(w) {
  const wrap = el('div');
  const s = el('select');
  s.size = Math.max(2, Math.floor(w.rect[3] / 16));
  s.dataset.key = 'l' + w.h;
  w.items.forEach((text, i) => {
    const o = el('option', '', text);
    o.value = i;
    o.selected = w.selected.includes(i) || w.sel === i;
    s.append(o);
  });
  disable(s, w);
  s.addEventListener('change', () => send({type: 'choose', h: w.h, index: s.selectedIndex}));
  s.addEventListener('dblclick', () => send({type: 'choose', h: w.h, index: s.selectedIndex, double: true}));
  wrap.append(s);
  return wrap;
}

// Lists and grids of any length: the program sends the rows the page's pages
// show; the page keeps the scroll bar of all the rows (spacers stand for the
// rows it has not got) and asks for others as it scrolls. A list view's
// heading stays over its rows, as on the desktop.
const rowsAsked = new Map();  // list: the rows last asked for, "first:count"
const ensured = new Map();    // list: the last of the program's "scroll into view" followed
const topSent = new Map();    // list view: the first row shown, as last told
const rowsWaiting = new Map();  // list: its newest request of rows, not sent yet

// Puts the rows ({i, ...}, in order) into table at their places among count
// rows of height rh.
function placeRows(table, count, rh, rows, columns, make) {
  let next = 0;
  const gap = (n) => {
    if (n <= 0) return;
    const tr = el('tr', 'gap');
    tr.style.height = (n * rh) + 'px';
    const td = el('td');
    td.colSpan = Math.max(1, columns);
    tr.append(td);
    table.append(tr);
  };
  for (const row of rows) {
    gap(row.i - next);
    const tr = make(row);
    tr.style.height = rh + 'px';
    table.append(tr);
    next = row.i + 1;
  }
  gap(count - next);
}

// Only the newest request of rows of a list waits to be sent: a thumb
// dragged over thousands of rows asks for many, of which the last counts.
function askRows(action) {
  const waiting = rowsWaiting.has(action.h);
  rowsWaiting.set(action.h, action);
  if (waiting) return;
  send(() => {
    const newest = rowsWaiting.get(action.h);
    rowsWaiting.delete(action.h);
    return newest;
  });
}

// After each drawing and as the list scrolls: the list scrolls to the row
// the program scrolled into view (once for each time it did), and asks for
// the rows it shows but has not got, with a screenful on either side. Once
// the person's scrolling settles, a list view tells the program its first
// row shown, where Page Up and Page Down go from.
function followRows(wrap, settled) {
  const d = wrap.rows;
  if (!d || !wrap.isConnected || !wrap.clientHeight) return;
  const {w, rh, present} = d;
  const head = wrap.querySelector('tr.head');
  const headHeight = head ? head.offsetHeight : 0;
  if (w.ensure && ensured.get(w.h) !== w.ensure[1]) {
    ensured.set(w.h, w.ensure[1]);
    // Row i lies under the heading when the list is scrolled by i rows.
    const top = w.ensure[0] * rh;
    if (top < wrap.scrollTop) wrap.scrollTop = top;
    else if (headHeight + top + rh > wrap.scrollTop + wrap.clientHeight) {
      wrap.scrollTop = headHeight + top + rh - wrap.clientHeight;
    }
  }
  const screen = Math.ceil(wrap.clientHeight / rh) + 1;
  const first = Math.max(0, Math.floor(wrap.scrollTop / rh));
  const end = Math.min(w.count, first + screen);
  let missing = false;
  for (let i = first; i < end && !missing; ++i) missing = !present.has(i);
  // The first row wholly shown.
  const top = Math.max(0, Math.ceil(wrap.scrollTop / rh - 0.01));
  const moved = w.kind === 'listview' && settled && topSent.get(w.h) !== top;
  if (!missing && !moved) return;
  const from = Math.max(0, first - screen);
  const ask = from + ':' + 3 * screen;
  // Asked again only once the program has seen the page's last request.
  if (!moved && rowsAsked.get(w.h) === ask && !caughtUp()) return;
  rowsAsked.set(w.h, ask);
  const action = {type: 'rows', h: w.h, first: from, count: 3 * screen};
  if (w.kind === 'listview') {
    action.top = top;
    topSent.set(w.h, top);
  }
  askRows(action);
}

// A list's scroller, built once for the list: its rows change within it.
function scroller(w, rh, present) {
  const wrap = el('div');
  wrap.rows = {w, rh, present};
  let pending = false;
  wrap.addEventListener('scroll', () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => { pending = false; followRows(wrap, false); });
  });
  wrap.addEventListener('scrollend', () => followRows(wrap, true));
  return wrap;
}

function listview(w) {
  const rh = w.rowHeight || 16;
  const wrap = scroller(w, rh, new Set(w.rows.map((r) => r.i)));
  wrap.dataset.key = 'v' + w.h;
  const table = el('table');
  const head = el('tr', 'head');
  // A row's height, as the program counts the rows under it.
  head.style.height = rh + 'px';
  // Columns as wide as the program made them: a cell too narrow for its
  // text ends in "...", as the window's list draws it.
  if (w.columns.length && w.columns.every((c) => c.width > 0)) {
    table.classList.add('columns');
    table.style.width = w.columns.reduce((sum, c) => sum + c.width, 0) + 'px';
  }
  w.columns.forEach((c, i) => {
    const th = el('th', '', c.text);
    if (c.width > 0) th.style.width = c.width + 'px';
    th.addEventListener('click', () => send({type: 'column', h: w.h, index: i}));
    head.append(th);
  });
  if (w.columns.length) table.append(head);
  placeRows(table, w.count, rh, w.rows, w.columns.length, (row) => {
    const i = row.i;
    const tr = el('tr', row.selected ? 'selected' : '');
    tr.dataset.i = i;
    row.cells.forEach((text, c) => {
      const td = el('td', '', text);
      const image = row.images ? row.images[c] : -1;
      if (image >= 0 && w.images && w.images[image]) {
        const img = el('img', 'lvimg');
        img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(w.images[image]);
        img.alt = '';
        td.prepend(img);
      }
      if (c === 0 && w.checkboxes) {
        const box = el('input');
        box.type = 'checkbox';
        box.checked = !!row.checked;
        box.addEventListener('click', (e) => { e.preventDefault(); e.stopPropagation(); send({type: 'check', h: w.h, index: i}); });
        td.prepend(box);
      }
      tr.append(td);
    });
    tr.addEventListener('click', () => w.enabled && send({type: 'choose', h: w.h, index: i}));
    tr.addEventListener('dblclick', () => w.enabled && send({type: 'choose', h: w.h, index: i, double: true}));
    return tr;
  });
  wrap.append(table);
  return wrap;
}

function tabs(w) {
  const wrap = el('div');
  const bar = el('div', 'tabs');
  // Tabs wider than the control: the row ends at the scroll arrows and shows
  // the tabs that lie wholly in it; the arrows move it by a tab.
  const arrows = w.tabArrows;
  if (arrows) bar.style.width = arrows[0] + 'px';
  w.tabs.forEach((text, i) => {
    // At the place and width the control gives the tab for its text.
    const r = (w.tabRects || [])[i];
    if (arrows && r && (r[0] < 0 || r[0] + r[2] > arrows[0])) return;
    const b = el('button', i === w.sel ? 'sel' : '');
    b.append(label(text));
    if (r) {
      b.style.left = r[0] + 'px';
      b.style.top = r[1] + 'px';
      b.style.width = r[2] + 'px';
      b.style.height = r[3] + 'px';
    }
    disable(b, w);
    b.addEventListener('click', () => send({type: 'choose', h: w.h, index: i}));
    b.addEventListener('dblclick', () => send({type: 'choose', h: w.h, index: i, double: true}));
    bar.append(b);
  });
  wrap.append(bar);
  if (arrows) {
    const box = el('div', 'tabarrows');
    box.style.left = arrows[0] + 'px';
    box.style.top = arrows[1] + 'px';
    box.style.width = arrows[2] + 'px';
    box.style.height = arrows[3] + 'px';
    [['left', -1], ['right', 1]].forEach(([name, delta], k) => {
      const b = el('button', 'arrow ' + name);
      b.append(icon(name));
      b.title = delta < 0 ? 'Previous tabs' : 'Next tabs';
      if (!w.enabled || !(w.tabScroll || [])[k]) b.disabled = true;
      b.addEventListener('click', () => send({type: 'tabscroll', h: w.h, delta}));
      box.append(b);
    });
    wrap.append(box);
  }
  return wrap;
}

function spin(w) {
  const wrap = el('div');
  for (const [name, delta] of [['up', 1], ['down', -1]]) {
    const b = el('button');
    b.append(icon(name));
    disable(b, w);
    b.addEventListener('click', () => send({type: 'spin', h: w.h, delta}));
    wrap.append(b);
  }
  return wrap;
}

function slider(w) {
  const wrap = el('div');
  const r = el('input');
  r.type = 'range';
  r.min = w.range[0];
  r.max = w.range[1];
  r.value = w.pos;
  disable(r, w);
  r.addEventListener('change', () => send({type: 'slide', h: w.h, pos: Number(r.value)}));
  wrap.append(r);
  return wrap;
}

function tree(w) {
  const wrap = el('div');
  wrap.dataset.key = 't' + w.h;
  const build = (items) => {
    const ul = el('ul');
    for (const item of items) {
      const li = el('li');
      const tog = el('span', 'tog');
      if (item.children) tog.append(icon(item.expanded ? 'minus' : 'plus'));
      tog.addEventListener('click', () => item.children && send({type: 'expand', h: w.h, item: item.item}));
      const text = el('span', item.item === w.selectedItem ? 'sel' : '', item.text);
      text.addEventListener('click', () => send({type: 'choose', h: w.h, item: item.item}));
      text.addEventListener('dblclick', () => send({type: 'choose', h: w.h, item: item.item, double: true}));
      li.append(tog, text);
      if (item.children && item.expanded) li.append(build(item.children));
      ul.append(li);
    }
    return ul;
  };
  wrap.append(build(w.tree || []));
  wrap.selectedItem = w.selectedItem;
  return wrap;
}

// A tree scrolls to the item the program selected (a key moved it there),
// once each time the selection changes.
const treeSelection = new Map();  // tree: the selected item it last scrolled to
function followTree(wrap) {
  const h = Number(wrap.dataset.h);
  if (treeSelection.get(h) === wrap.selectedItem) return;
  treeSelection.set(h, wrap.selectedItem);
  const sel = wrap.querySelector('span.sel');
  if (!sel || !wrap.clientHeight) return;
  const top = sel.getBoundingClientRect().top - wrap.getBoundingClientRect().top - wrap.clientTop +
    wrap.scrollTop;
  if (top < wrap.scrollTop) wrap.scrollTop = top;
  else if (top + sel.offsetHeight > wrap.scrollTop + wrap.clientHeight) {
    wrap.scrollTop = top + sel.offsetHeight - wrap.clientHeight;
  }
}

// A grid: the person presses the pointer on one cell and releases it on
// another (the same one for a click); a row's label selects the row.
function grid(w) {
  const at = w.cellRows || w.cells.map((_, r) => r);
  const count = w.count === undefined ? w.cells.length : w.count;
  const rh = w.rowHeight || 16;
  const wrap = scroller({...w, count}, rh, new Set(at));
  wrap.dataset.key = 'g' + w.h;
  const table = el('table');
  const [row, col, rowSel, colSel] = w.selection || [-1, -1, -1, -1];
  const inRun = (r, c) => r >= Math.min(row, rowSel) && r <= Math.max(row, rowSel) &&
    c >= Math.min(col, colSel) && c <= Math.max(col, colSel);
  let pressed = null;
  const rows = w.cells.map((cells, k) => ({i: at[k], cells}));
  placeRows(table, count, rh, rows, rows.length ? rows[0].cells.length : 1, ({i: r, cells}) => {
    const tr = el('tr');
    cells.forEach((text, c) => {
      const cell = el(r < w.fixed[0] || c < w.fixed[1] ? 'th' : 'td', inRun(r, c) ? 'sel' : '', text);
      cell.dataset.r = r;
      cell.dataset.c = c;
      tr.append(cell);
    });
    return tr;
  });
  const cellOf = (e) => e.target.closest('td[data-r],th[data-r]');
  table.addEventListener('mousedown', (e) => {
    const cell = cellOf(e);
    if (!w.enabled || !cell || e.button !== 0) return;
    e.preventDefault();
    pressed = cell;
  });
  table.addEventListener('mouseup', (e) => {
    const cell = cellOf(e);
    if (!pressed || !cell) return;
    send({type: 'gridselect', h: w.h, row: Number(pressed.dataset.r), col: Number(pressed.dataset.c),
      endRow: Number(cell.dataset.r), endCol: Number(cell.dataset.c)});
    pressed = null;
  });
  wrap.append(table);
  return wrap;
}

function custom(w) {
  const wrap = el('div');
  // A hosted control that draws nothing is invisible at run time: clicks go
  // to what lies under it.
  if (!w.svg) wrap.classList.add('blank');
  wrap.addEventListener('click', (e) => {
    if (e.target !== wrap && e.target.tagName !== 'IMG') return;
    // Where in the control, for controls that care (a graph's cursor).
    const r = wrap.getBoundingClientRect();
    send({type: 'click', h: w.h, x: Math.round(e.clientX - r.left), y: Math.round(e.clientY - r.top)});
  });
  return wrap;
}

// A painted control's picture, and over it the part that changes often (a
// graph's cursor) as a small picture of its own: a click that moves the
// cursor has the page decode only that. As images: a picture cannot run
// anything, whatever its texts say.
function paint(wrap, w) {
  wrap.classList.toggle('blank', !w.svg);
  const image = (img, svg, width, height, alt) => {
    if (img.alt !== alt) img.alt = alt;
    if (img.width !== width) img.width = width;
    if (img.height !== height) img.height = height;
    if (img.svg !== svg) {
      img.svg = svg;
      img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
    }
  };
  let picture = wrap.querySelector(':scope > img.picture');
  let over = wrap.querySelector(':scope > div.overlay');
  if (!w.svg) {
    if (picture) picture.remove();
    if (over) over.remove();
    return;
  }
  if (!picture) { picture = el('img', 'picture'); wrap.prepend(picture); }
  image(picture, w.svg, w.rect[2], w.rect[3], w.text);
  if (!w.overlay) { if (over) over.remove(); return; }
  if (!over) { over = el('div', 'overlay'); over.append(el('img')); }
  // Right over the picture, under the controls the window hosts.
  if (picture.nextSibling !== over) picture.after(over);
  const [x, y, width, height] = w.overlayRect;
  const where = [x, y, width, height].join();
  if (over.dataset.place !== where) {
    over.dataset.place = where;
    over.style.cssText = `position:absolute;left:${x}px;top:${y}px;width:${width}px;` +
      `height:${height}px;z-index:0;pointer-events:none`;
  }
  image(over.firstChild, w.overlay, width, height, '');
}

// hot: the item highlighted by the keys here, then in each submenu opened
// from it.
function menuList(items, onChoose, hot) {
  const m = el('div', 'menu');
  items.forEach((item, i) => {
    if (item.separator) { m.append(el('div', 'sep')); return; }
    const cls = ['item'];
    if (item.grayed || item.disabled) cls.push('grayed');
    if (item.checked) cls.push('checked');
    if (item.popup) cls.push('sub');
    const isHot = !!hot && hot[0] === i;
    if (isHot) cls.push('hot');
    const row = el('div', cls.join(' '));
    row.append(label(item.text));
    if (item.popup) {
      const keyOpen = isHot && hot.length > 1;
      const sub = menuList(item.popup, onChoose, keyOpen ? hot.slice(1) : null);
      sub.style.left = '100%';
      sub.style.top = '0';
      sub.hidden = !keyOpen;
      row.append(sub);
      row.addEventListener('mouseenter', () => { sub.hidden = false; });
      row.addEventListener('mouseleave', () => { sub.hidden = !keyOpen; });
    } else if (!item.grayed && !item.disabled) {
      // Chosen on release, as on the desktop: an item the program redraws
      // between press and release (it sets a menu's items as it opens) is
      // still chosen, where a click would be lost.
      row.addEventListener('mouseup', (e) => {
        if (e.button !== 0) return;
        e.stopPropagation();
        onChoose(item.id);
      });
    }
    row.addEventListener('click', (e) => e.stopPropagation());
    m.append(row);
  });
  return m;
}

function menuBar(w) {
  const bar = el('div', 'menubar');
  const mode = openMenu && openMenu.h === w.h ? openMenu : null;
  w.menu.forEach((item, index) => {
    if (item.separator) return;
    const hot = !!mode && mode.index === index;
    // A grayed title is highlighted by the keys but drops nothing.
    const open = hot && mode.open && !!item.popup && !item.grayed;
    const title = el('div', 'title' + (open ? ' open' : hot ? ' hot' : '') + (item.grayed ? ' grayed' : ''));
    title.append(label(item.text));
    // Opened on the press, as on the desktop: a menu bar redrawn before the
    // release (a window enabled again, an item grayed) does not lose it.
    title.addEventListener('mousedown', (e) => {
      // The open menu's list lies inside its title: a press on it is not one
      // on the title.
      if (e.button !== 0 || e.target.closest('.menu') || item.grayed) return;
      if (open) { closeMenu(); return; }
      openMenu = {h: w.h, index, open: true, items: [-1]};
      send({type: 'initmenu', h: w.h, index});
      render();
    });
    title.addEventListener('click', (e) => e.stopPropagation());
    if (open) {
      const list = menuList(item.popup, (id) => { openMenu = null; send({type: 'menu', h: w.h, id}); render(); },
        mode.items);
      list.style.left = '0';
      list.style.top = '100%';
      title.style.position = 'relative';
      title.append(list);
    }
    bar.append(title);
  });
  return bar;
}

function frame(w) {
  const open = openMenu && openMenu.h === w.h ? JSON.stringify(openMenu) : '';
  const key = 'f' + w.h;
  const sig = JSON.stringify([w.text, w.rect, w.menu, w.enabled, open, w.font, w.resizable, w.sysmenu]);
  const captionSig = JSON.stringify([w.text, w.sysmenu]);
  const menuSig = JSON.stringify([w.menu, open]);
  const old = cache.get(key);
  if (old && old.sig !== sig) {
    // The window changed (caption, menu, size, enabled as a dialog over it
    // comes and goes): it keeps its node and its client area, and takes the
    // new caption, menu and grip, so that its controls stay where they are
    // (a click on one that moved would be lost).
    const fresh = frameOf(w);
    const client = old.node.querySelector(':scope > .client');
    const freshClient = fresh.querySelector(':scope > .client');
    client.style.width = freshClient.style.width;
    client.style.height = freshClient.style.height;
    client.style.font = freshClient.style.font;
    // A caption or menu bar that says the same stays too: a window enabled
    // again as a dialog over it ends redraws nothing of them, so a click on
    // a menu title or the close box at that moment is not lost.
    const keep = (part, same) => same && old.node.querySelector(`:scope > .${part}`);
    const kept = {caption: keep('caption', old.node.captionSig === captionSig),
      menubar: keep('menubar', old.node.menuSig === menuSig)};
    for (const c of [...old.node.children]) if (c !== client && !Object.values(kept).includes(c)) c.remove();
    let prev = null;
    for (const c of [...fresh.children]) {
      if (c === freshClient) { prev = client; continue; }
      const stays = kept[c.classList[0]];
      // The grip sizes the client that stays.
      const node = stays || (c.classList.contains('grip') ? grip(w, client) : c);
      if (!stays) { if (prev) prev.after(node); else old.node.prepend(node); }
      prev = node;
    }
    old.sig = sig;
  }
  const f = cached(key, sig, () => frameOf(w));
  f.captionSig = captionSig;
  f.menuSig = menuSig;
  const client = f.querySelector('.client');
  painted(client, w.svg);
  sync(client, stacked(w.children.map(control)), 'ctl');
  return f;
}

// What a dialog paints itself, under its controls.
function painted(client, svg) {
  let img = client.querySelector(':scope > img.paint');
  if (!svg) { if (img) img.remove(); return; }
  if (!img) { img = el('img', 'paint'); img.alt = ''; client.prepend(img); }
  const src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
  if (img.getAttribute('src') !== src) img.src = src;
}

// The dialog's font as the program measures it (size, line height), in the
// face the program serves.
function fontOf(f) {
  if (!f) return '';
  const family = f.fixed ? '"Orvane Mono", "Liberation Mono", monospace'
    : '"Orvane Sans", "Liberation Sans", Arial, Helvetica, sans-serif';
  return `${f.bold ? 'bold ' : ''}${f.size}px/${f.line}px ${family}`;
}

function frameOf(w) {
  const f = el('div', 'frame');
  f.dataset.h = w.h;
  const cap = el('div', 'caption');
  cap.append(el('span', '', w.text));
  // The close box belongs to the system menu: a window without one has none.
  if (w.sysmenu) {
    const x = el('button', 'x');
    x.append(icon('close'));
    x.title = 'Close';
    x.addEventListener('click', () => send({type: 'close', h: w.h}));
    cap.append(x);
  }
  f.append(cap);
  if (w.menu) f.append(menuBar(w));
  const client = el('div', 'client');
  client.style.width = w.rect[2] + 'px';
  client.style.height = w.rect[3] + 'px';
  if (w.font) client.style.font = fontOf(w.font);
  f.append(client);
  if (w.resizable) f.append(grip(w, client));
  return f;
}

// The corner of a resizable window: dragged, it gives the window a new size,
// which the program keeps within the window's limits.
function grip(w, client) {
  const g = el('div', 'grip');
  g.title = 'Size';
  g.addEventListener('mousedown', (e) => {
    e.preventDefault();
    const start = {x: e.clientX, y: e.clientY, w: w.rect[2], h: w.rect[3]};
    const size = (m) => [Math.round(start.w + m.clientX - start.x), Math.round(start.h + m.clientY - start.y)];
    const move = (m) => { const [cw, ch] = size(m); client.style.width = cw + 'px'; client.style.height = ch + 'px'; };
    const up = (m) => {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', up);
      const [width, height] = size(m);
      send({type: 'resize', h: w.h, width, height});
    };
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', up);
  });
  return g;
}

// A window stands where the program placed it (the program centres a dialog
// over its owner): the page's origin is the corner of the room it reported.
function position(f, w, origin) {
  const [x, y] = w.rect;
  if (origin) {
    f.style.position = 'absolute';
    f.style.left = (origin.left + x) + 'px';
    f.style.top = (origin.top + y) + 'px';
  } else {
    f.style.left = x + 'px';
    f.style.top = y + 'px';
  }
  return f;
}

function overlay(key, node) {
  const o = cached('o' + key, '', () => el('div', 'overlay'));
  if (node.parentNode !== o) o.replaceChildren(node);
  return o;
}

function messageBox(box) {
  const f = el('div', 'frame box');
  f.dataset.box = box.id;
  const cap = el('div', 'caption');
  cap.append(el('span', '', box.caption || (state && state.title) || 'Orvane'));
  f.append(cap);
  const body = el('div', 'body');
  if (SVG[box.icon]) body.append(icon(box.icon, 'big'));
  body.append(el('div', 'text', box.text));
  f.append(body);
  const buttons = el('div', 'buttons');
  box.buttons.forEach((answer, i) => {
    // The letters that answer the box are underlined, as on the desktop.
    const b = el('button');
    b.append(label(ANSWER_LABEL[answer] || String(answer)));
    b.dataset.answer = answer;
    if (i === box.defaultButton) b.classList.add('default');
    b.addEventListener('click', () => send({type: 'answer', id: box.id, answer}));
    buttons.append(b);
  });
  f.append(buttons);
  return f;
}

// The chooser's list selects by the keys as by a click (a file's name goes
// into the name field) and opens the entry chosen (a folder, or the file).
function chooser(file) {
  const f = el('div', 'frame chooser');
  f.dataset.file = file.id;
  const cap = el('div', 'caption');
  cap.append(el('span', '', file.title));
  f.append(cap);
  const body = el('div', 'body');
  body.append(el('div', 'folder', 'Application folder' + (file.folder ? ' / ' + file.folder : '')));
  const list = el('div', 'list');
  list.dataset.key = 'f' + file.id;
  list.tabIndex = 0;
  const name = el('input');
  name.type = 'text';
  name.dataset.key = 'n' + file.id;
  name.value = chosenEntry[file.id] !== undefined ? chosenEntry[file.id] : file.fileName;
  const entries = file.folder ? [{name: '..', dir: true}].concat(file.entries) : file.entries;
  const kept = chooserSel[file.id];
  const selected = kept !== undefined && kept < entries.length ? kept : entries.findIndex((e) => e.name === name.value);
  // What the person did here shows already: the chooser is not drawn anew
  // for it, as a click on its button across that redraw would be lost.
  const drawnAsIs = () => {
    const drawn = cache.get('file' + file.id);
    if (drawn && drawn.node === f) drawn.sig = chooserSig(file);
  };
  const select = (i) => {
    if (i < 0 || i >= entries.length) return;
    chooserSel[file.id] = i;
    [...list.children].forEach((row, k) => row.classList.toggle('sel', k === i));
    if (!entries[i].dir) {
      name.value = entries[i].name;
      chosenEntry[file.id] = name.value;
    }
    const row = list.children[i].getBoundingClientRect();
    const box = list.getBoundingClientRect();
    if (row.top < box.top) list.scrollTop -= box.top - row.top;
    else if (row.bottom > box.top + list.clientHeight) list.scrollTop += row.bottom - box.top - list.clientHeight;
    drawnAsIs();
  };
  const openEntry = (i) => {
    const entry = entries[i];
    if (!entry) return;
    if (entry.dir) { delete chosenEntry[file.id]; send({type: 'filedir', id: file.id, name: entry.name}); }
    else send({type: 'file', id: file.id, name: entry.name});
  };
  entries.forEach((entry, i) => {
    const row = el('div', 'entry' + (i === selected ? ' sel' : ''));
    if (entry.dir) row.append(icon('folder'));
    row.append(entry.name);
    row.addEventListener('click', () => select(i));
    row.addEventListener('dblclick', () => openEntry(i));
    list.append(row);
  });
  body.append(list);
  const nameRow = el('label', '', 'File name: ');
  name.addEventListener('input', () => {
    chosenEntry[file.id] = name.value;
    drawnAsIs();
  });
  nameRow.append(name);
  body.append(nameRow);
  const filter = el('select');
  file.filters.forEach((text, i) => { const o = el('option', '', text); o.value = i; filter.append(o); });
  filter.value = String(file.filter);
  filter.addEventListener('change', () => send({type: 'filefilter', id: file.id, index: Number(filter.value)}));
  body.append(filter);
  if (file.error) body.append(el('div', 'error', file.error));
  f.append(body);
  const buttons = el('div', 'buttons');
  const ok = el('button', 'default', file.open ? 'Open' : 'Save');
  ok.addEventListener('click', () => send({type: 'file', id: file.id, name: name.value}));
  buttons.append(ok);
  if (file.error && file.error.includes('already exists')) {
    const replace = el('button', '', 'Replace');
    replace.addEventListener('click', () => send({type: 'file', id: file.id, name: name.value, overwrite: true}));
    buttons.append(replace);
  }
  const cancel = el('button', '', 'Cancel');
  cancel.addEventListener('click', () => send({type: 'filecancel', id: file.id}));
  buttons.append(cancel);
  f.append(buttons);
  f.chooserKeys = {list, name, entries, select, openEntry,
    selected: () => (chooserSel[file.id] !== undefined ? chooserSel[file.id] : selected)};
  return f;
}

const chooserSel = {};   // file chooser id: the entry its list has selected
const chooserView = {};  // file chooser id: the folder and filter its list shows
function chooserSig(file) {
  return JSON.stringify([file, chosenEntry[file.id], chooserSel[file.id]]);
}

// Another folder or filter: the list starts again, and the name field with
// the name the program offered.
function chooserViews() {
  for (const file of state.files) {
    const view = file.folder + '\n' + file.filter;
    if (chooserView[file.id] !== undefined && chooserView[file.id] !== view) {
      delete chosenEntry[file.id];
      delete chooserSel[file.id];
    }
    chooserView[file.id] = view;
  }
}

// The focus to the next node of a round (back: the one before); to the first
// when none of them has it.
function focusRound(nodes, back) {
  const i = nodes.indexOf(document.activeElement);
  const next = nodes[(i < 0 ? 0 : i + (back ? nodes.length - 1 : 1)) % nodes.length];
  if (next) next.focus();
}

// The file chooser's keys: Tab goes round its own fields and buttons, Enter
// opens what the list has selected or takes the name (a folder's name opens
// the folder), and in the list the arrows, Home, End and the pages move the
// selection, a letter goes to the next entry with it and Backspace goes up a
// folder.
function chooserKey(e, file) {
  const f = document.querySelector(`[data-file="${file.id}"]`);
  const k = f && f.chooserKeys;
  if (!k) return;
  const at = document.activeElement;
  if (e.key === 'Escape') {
    e.preventDefault();
    send({type: 'filecancel', id: file.id});
    return;
  }
  if (e.key === 'Tab') {
    e.preventDefault();
    focusRound([...f.querySelectorAll('.list, input, select, button')].filter((n) => !n.disabled), e.shiftKey);
    return;
  }
  if (e.key === 'Enter') {
    e.preventDefault();
    if (e.repeat) return;
    if (at && at.tagName === 'BUTTON' && f.contains(at)) at.click();
    else if (at === k.list) k.openEntry(k.selected());
    else send({type: 'file', id: file.id, name: k.name.value});
    return;
  }
  if (at !== k.list || e.ctrlKey || e.altKey || e.metaKey) return;
  const count = k.entries.length;
  const row = k.list.firstElementChild;
  const page = Math.max(1, Math.floor(k.list.clientHeight / ((row && row.offsetHeight) || 16)) - 1);
  const now = k.selected();
  const moves = {ArrowDown: now + 1, ArrowUp: now < 0 ? 0 : now - 1, Home: 0, End: count - 1,
    PageDown: now + page, PageUp: now - page};
  if (moves[e.key] !== undefined) {
    e.preventDefault();
    k.select(Math.max(0, Math.min(count - 1, moves[e.key])));
  } else if (e.key === 'Backspace') {
    e.preventDefault();
    if (file.folder) send({type: 'filedir', id: file.id, name: '..'});
  } else if (e.key.length === 1 && e.key !== ' ') {
    e.preventDefault();
    const c = e.key.toLowerCase();
    for (let step = 1; step <= count; ++step) {
      const i = (now + step + count) % count;
      if (k.entries[i].name.toLowerCase().startsWith(c)) { k.select(i); break; }
    }
  }
}

// A message box answers its keys: Enter its focused (else default) button,
// Escape its Cancel (or its only button), the letters of Yes, No, Abort,
// Retry and Ignore those buttons; Tab and the arrows go round its buttons.
const BOX_LETTERS = {KeyA: 3, KeyR: 4, KeyI: 5, KeyY: 6, KeyN: 7};
function boxKey(e, box) {
  const node = document.querySelector(`[data-box="${box.id}"]`);
  const buttons = node ? [...node.querySelectorAll('.buttons button')] : [];
  const answer = (a) => {
    e.preventDefault();
    // A key held down from before the box does not answer it.
    if (!e.repeat) send({type: 'answer', id: box.id, answer: a});
  };
  if (e.key === 'Escape') {
    if (box.buttons.includes(2) || box.buttons.length === 1) answer(box.cancel);
  } else if (e.key === 'Enter') {
    const b = buttons.includes(document.activeElement) ? document.activeElement
      : (node && node.querySelector('button.default')) || buttons[0];
    if (b) answer(Number(b.dataset.answer));
  } else if (['Tab', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'].includes(e.key)) {
    e.preventDefault();
    focusRound(buttons, e.key === 'ArrowLeft' || e.key === 'ArrowUp' || (e.key === 'Tab' && e.shiftKey));
  } else if (BOX_LETTERS[e.code] && box.buttons.includes(BOX_LETTERS[e.code]) && !e.ctrlKey && !e.metaKey) {
    answer(BOX_LETTERS[e.code]);
  }
}

// The question (message box or file chooser) that has the keys, as 'box3'
// or 'file5'; '' for none.
let questionShown = '';
function topQuestion() {
  const top = topWait();
  return top && (top.kind === 'box' || top.kind === 'file') ? top : null;
}

// A question that opens takes the focus (a box on its default button, the
// chooser in its name field with the name selected), also from a field
// that had it; while it is open the focus stays in it. True when the last
// question went, so the focus goes back to the program's.
function focusQuestion() {
  const q = topQuestion();
  const key = q ? q.kind + q.item.id : '';
  const was = questionShown;
  questionShown = key;
  if (!q) return was !== '';
  const node = document.querySelector(q.kind === 'box' ? `[data-box="${q.item.id}"]` : `[data-file="${q.item.id}"]`);
  if (!node || (key === was && node.contains(document.activeElement))) return false;
  if (q.kind === 'box') {
    const b = node.querySelector('button.default') || node.querySelector('button');
    if (b) b.focus();
  } else {
    const name = node.querySelector('input[type=text]');
    name.focus();
    if (key !== was) name.select();
  }
  return false;
}

function popupMenu(popup) {
  const o = el('div', 'overlay');
  o.style.background = 'transparent';
  o.dataset.popup = popup.id;
  const m = menuList(popup.items, (id) => send({type: 'popup', id: popup.id, command: id}));
  const main = document.querySelector('#windows .client');
  const r = main ? main.getBoundingClientRect() : {left: 0, top: 0};
  m.style.left = (r.left + popup.x) + 'px';
  m.style.top = (r.top + popup.y) + 'px';
  m.style.position = 'fixed';
  o.append(m);
  o.addEventListener('click', () => send({type: 'popup', id: popup.id, command: 0}));
  return o;
}

// Notes (help that cannot be shown) lie in a strip of their own below the
// main window, which the program lays out in the room left above it: a note
// covers no control.
let notesShown = '';
function notes() {
  const box = document.getElementById('notes');
  const sig = JSON.stringify(state.notes.map((n) => [n.id, n.text]));
  if (sig === notesShown) return;
  notesShown = sig;
  box.replaceChildren();
  for (const note of state.notes) {
    const n = el('div', 'note', note.text || ('Help: ' + note.helpFile + ', topic ' + note.context));
    n.dataset.note = note.id;
    const x = el('button');
    x.append(icon('close'));
    x.title = 'Close';
    x.addEventListener('click', () => send({type: 'note', id: note.id}));
    n.append(x);
    box.append(n);
  }
  box.hidden = state.notes.length === 0;
  reportRoom();
}

// What the person was doing survives a redraw: the field being typed in,
// its caret, and scrolled lists.
function remember() {
  const a = document.activeElement;
  const kept = {scroll: {}};
  if (a && a.dataset && a.dataset.key) {
    kept.key = a.dataset.key;
    if (a.tagName === 'INPUT' || a.tagName === 'TEXTAREA') {
      kept.value = a.value;
      kept.start = a.selectionStart;
      kept.end = a.selectionEnd;
    }
  }
  for (const n of document.querySelectorAll('[data-key]')) {
    if (n.scrollTop) kept.scroll[n.dataset.key] = {node: n, top: n.scrollTop};
  }
  return kept;
}

// The page puts the focus back where it was, or where the program moved it:
// not the person's doing, so no action goes to the program.
let pageFocusing = false;
function quietFocus(node) {
  pageFocusing = true;
  try {
    node.focus({preventScroll: true});
  } finally {
    pageFocusing = false;
  }
}

function restore(kept) {
  for (const [key, {node, top}] of Object.entries(kept.scroll)) {
    // A node that stayed scrolls as the person scrolls it (a thumb dragged
    // right now): only a new one takes the old one's place.
    const n = document.querySelector(`[data-key="${key}"]`);
    if (n && n !== node) n.scrollTop = top;
  }
  if (!kept.key) return false;
  const n = document.querySelector(`[data-key="${kept.key}"]`);
  if (!n) return false;
  if (document.activeElement === n) return true;
  if (kept.value !== undefined) {
    // What the person typed, until the program has seen it; then the
    // program's text, which the new field holds already.
    if (!n.fromProgram || !caughtUp()) n.value = kept.value;
    try { n.setSelectionRange(kept.start, kept.end); } catch (e) { /* not a text field */ }
  }
  quietFocus(n);
  return true;
}

function render() {
  if (!state) return;
  // The menu bar as the program has it, once it has seen the page's last
  // presses and keys.
  if (caughtUp()) {
    const w = state.windows.find((x) => x.menuMode);
    openMenu = w ? {h: w.h, index: w.menuMode.title, open: w.menuMode.open, items: w.menuMode.items} : null;
    menuGuess = null;
  }
  const kept = remember();
  document.title = state.title || 'Orvane';
  document.body.classList.toggle('wait', !!state.wait);
  if (caughtUp()) document.body.classList.remove('pending');
  const windows = document.getElementById('windows');
  const layers = document.getElementById('layers');
  nextCache = new Map();
  const main = [];
  const desk = windows.getBoundingClientRect();
  const origin = {left: desk.left, top: desk.top};
  // Windows and questions stack in the order the program opened them: what
  // opened last (a dialog opened while a box waits) lies on top.
  const stack = [];
  chooserViews();
  state.windows.forEach((w, i) => {
    if (i === 0) main.push(position(frame(w), w, null));
    else stack.push([w.layer, () => overlay(w.h, position(frame(w), w, origin))]);
  });
  for (const file of state.files) {
    stack.push([file.layer, () => overlay('file' + file.id, cached('file' + file.id,
      chooserSig(file), () => chooser(file)))]);
  }
  for (const box of state.boxes) {
    stack.push([box.layer, () => overlay('box' + box.id, cached('box' + box.id, JSON.stringify(box), () => messageBox(box)))]);
  }
  for (const popup of state.popups) {
    stack.push([popup.layer, () => cached('popup' + popup.id, JSON.stringify(popup), () => popupMenu(popup))]);
  }
  stack.sort((a, b) => (a[0] || 0) - (b[0] || 0));
  sync(windows, main);
  sync(layers, stack.map(([, make]) => make()));
  cache = nextCache;
  notes();
  if (window.orvanePower) window.orvanePower(state);
  let focused = restore(kept);
  // The last question answered: the focus goes back where the program has it.
  if (focusQuestion()) lastFocus = -1;
  for (const list of document.querySelectorAll('.ctl.listview, .ctl.grid')) followRows(list, false);
  for (const tree of document.querySelectorAll('.ctl.treeview')) followTree(tree);
  // A state from before the person's last actions would take the focus
  // back from where the person has just put it: only a state that has seen
  // them moves it.
  if (caughtUp()) {
    if (state.focus && state.focus !== lastFocus) {
      // The program moved the focus (Tab, a dialog opening): follow it.
      const target = focusTarget(document.querySelector(`.ctl[data-h="${state.focus}"]`));
      if (target) { quietFocus(target); showProgramSelection(target, state.focus); focused = true; }
    }
    lastFocus = state.focus;
  }
  const mainWindow = state.windows.length ? state.windows[0].h : null;
  if (mainWindow !== roomFor) {
    roomFor = mainWindow;
    reportRoom();
  }
  // The program's focus follows into the window behind only once the
  // question is answered.
  focusQuestion();
}

// The element of a control that takes the page's focus when the program
// gives the control the focus: its field, its chosen tab, its button, or the
// control itself (a list, a tree), so that the keys typed next go to the
// program's focus and never into a field the person left.
function focusTarget(ctl) {
  if (!ctl) return null;
  if (ctl.matches('input,select,textarea,button')) return ctl;
  // A painted control that holds the focus itself, not one of its buttons.
  const inner = !ctl.classList.contains('custom') &&
    (ctl.querySelector(':scope > .tabs > button.sel') || ctl.querySelector('input,select,textarea,button'));
  if (inner) return inner;
  ctl.tabIndex = -1;
  return ctl;
}

// A field the focus came to shows the program's selection: all of its text
// when the Tab key brought it there, so that typing replaces it.
function showProgramSelection(input, h) {
  if (input.tagName !== 'INPUT' && input.tagName !== 'TEXTAREA') return;
  const find = (w) => (w.h === h ? w : (w.children || []).map(find).find(Boolean));
  const w = state.windows.map(find).find(Boolean);
  if (!w || w.kind !== 'edit' || !w.sel) return;
  try { input.setSelectionRange(w.sel[0], w.sel[1]); } catch (e) { /* no selection here */ }
}

// The room the page has for the main window's client area: the program
// lays a maximised window out for it. Told again when the window changes or
// the page is resized.
let roomSent = '';
let roomFor = null;
function reportRoom() {
  const desk = document.getElementById('desk');
  const pad = getComputedStyle(desk);
  let chromeW = 4, chromeH = 46;  // borders, caption and menu bar
  const frame = document.querySelector('#windows .frame');
  const client = frame && frame.querySelector('.client');
  if (client && frame.querySelector('.menubar')) {
    chromeW = frame.offsetWidth - client.offsetWidth;
    chromeH = frame.offsetHeight - client.offsetHeight;
  }
  const width = Math.floor(document.documentElement.clientWidth - parseFloat(pad.paddingLeft) -
    parseFloat(pad.paddingRight) - chromeW);
  const notesBox = document.getElementById('notes');
  const notesH = notesBox && !notesBox.hidden ? notesBox.offsetHeight : 0;
  const height = Math.floor(window.innerHeight - parseFloat(pad.paddingTop) -
    parseFloat(pad.paddingBottom) - chromeH - notesH);
  const room = width + 'x' + height;
  if (room === roomSent) return;
  roomSent = room;
  send({type: 'screen', width, height});
}
let resizeTimer = 0;
window.addEventListener('resize', () => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(reportRoom, 100);
});

function modifiers(e) {
  return (e.shiftKey ? MOD_SHIFT : 0) | (e.ctrlKey ? MOD_CONTROL : 0) | (e.altKey ? MOD_ALT : 0);
}

// The innermost wait: the question or modal window that opened last, which
// takes the keys ({kind, item}); null when none is open over the main window.
function topWait() {
  let top = null;
  const take = (kind, item) => { if (!top || (item.layer || 0) > (top.item.layer || 0)) top = {kind, item}; };
  state.windows.forEach((w, i) => { if (i > 0 && w.modal) take('window', w); });
  for (const box of state.boxes) take('box', box);
  for (const file of state.files) take('file', file);
  for (const popup of state.popups) take('popup', popup);
  return top;
}

// Alt with a key that makes a punctuation character (not a letter's or a
// digit's key, which go as their key codes).
function altCharacter(e) {
  return e.altKey && !e.ctrlKey && !e.metaKey && e.key.length === 1 &&
    /^[!-/:-@[-`{-~]$/.test(e.key) && !letterOf(e);
}

document.addEventListener('keydown', (e) => {
  if (!state) return;
  const top = topWait();
  if (top && top.kind === 'box') { boxKey(e, top.item); return; }
  if (top && top.kind === 'file') { chooserKey(e, top.item); return; }
  if (top && top.kind === 'popup') {
    if (e.key === 'Escape') {
      e.preventDefault();
      send({type: 'popup', id: top.item.id, command: 0});
    }
    return;
  }
  if (menuKey(e)) return;
  const t = e.target;
  const inText = t && (t.tagName === 'INPUT' && (t.type === 'text' || t.type === 'password') || t.tagName === 'TEXTAREA');
  const inList = t && t.tagName === 'SELECT';
  // The field of an editable combo: the arrows, Page Up and Down and F4 (and
  // Home and End while it is open) work its list.
  const inCombo = inText && t.closest('.ctl.combobox');
  const comboKeys = ['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'F4'];
  if (inCombo && inCombo.classList.contains('dropped')) comboKeys.push('Home', 'End');
  if (altCharacter(e)) {
    // Alt with punctuation ("&?", "&+", ".&.."): no key code names it, so
    // the character goes, as the window system makes it.
    e.preventDefault();
    send({type: 'syschar', char: e.key});
    return;
  }
  let vk = 0;
  if (e.altKey && letterOf(e)) {
    vk = letterOf(e);
  } else if (['Enter', 'Escape', 'Tab', 'F1'].includes(e.key)) {
    if (e.key === 'Enter' && t && t.tagName === 'TEXTAREA') return;
    vk = KEYS[e.key];
  } else if (inCombo && comboKeys.includes(e.key)) {
    vk = KEYS[e.key];
  } else if (!inText && !inList && KEYS[e.key] !== undefined) {
    vk = KEYS[e.key];
  } else if (!inText && !inList && !e.ctrlKey && !e.metaKey && /^Key[A-Z]$/.test(e.code)) {
    // A letter outside a field is a key for the window (a graph's view key).
    vk = e.code.charCodeAt(3);
  }
  if (!vk) return;
  e.preventDefault();
  send({type: 'key', vk, mods: modifiers(e)});
});

// The letter of "&Start" (s); '' for none.
function mnemonicOf(text) {
  const m = /&([^&])/.exec(String(text || '').replace(/&&/g, ''));
  return m ? m[1].toLowerCase() : '';
}

// The window the keys go to: the one that holds the program's focus, else
// the innermost modal one.
function keyWindow() {
  const holds = (w, h) => w.h === h || (w.children || []).some((c) => holds(c, h));
  const top = topWait();
  return (state.focus && state.windows.find((w) => holds(w, state.focus))) ||
    (top && top.kind === 'window' ? top.item : state.windows[0]);
}

// Whether the keys go to the menu bar, and whether a popup is dropped.
function menuKeysOn() {
  return menuGuess && !caughtUp() ? menuGuess.on : !!openMenu;
}
function menuDropped() {
  return menuGuess && !caughtUp() ? menuGuess.open : !!(openMenu && openMenu.open);
}

// A key for the menu bar goes to the program, which keeps the menu mode;
// until a state shows what it made of it, the page guesses where the next
// keys go.
function sendMenuKey(vk, mods) {
  const on = menuKeysOn();
  const open = menuDropped();
  if (vk === VK_MENU || vk === KEYS.F10) {
    const w = keyWindow();
    menuGuess = {on: !on && !!w && !!w.menu, open: false};
  } else if (vk === KEYS.Escape) {
    menuGuess = {on: on && open, open: false};
  } else {
    // Enter or a letter may choose an item (and leave the mode): a choice
    // opens what it opens only once the program has it.
    const letter = (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x30 && vk <= 0x39);
    const drops = [KEYS.Enter, KEYS.ArrowDown, KEYS.ArrowUp].includes(vk) || letter;
    menuGuess = {on, open: open || (on && drops)};
  }
  send({type: 'key', vk, mods});
}

// The menu bar's keys: every key while its menu mode is on, and F10; Alt
// with a letter that drops a title makes the page guess the mode on (the
// program gives a control of the window with that mnemonic the key first).
// True when the key was taken.
function menuKey(e) {
  if (menuKeysOn()) {
    // Alt alone is the menu's when it is released.
    if (['Alt', 'Shift', 'Control', 'Meta'].includes(e.key)) return true;
    e.preventDefault();
    const vk = letterOf(e) || KEYS[e.key] || 0;
    if (vk) sendMenuKey(vk, modifiers(e));
    return true;
  }
  if (e.key === 'F10' && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) {
    e.preventDefault();
    sendMenuKey(KEYS.F10, 0);
    return true;
  }
  const vk = letterOf(e);
  if (e.altKey && !e.ctrlKey && vk) {
    const w = keyWindow();
    const letter = String.fromCharCode(vk).toLowerCase();
    // As the program looks: the shown controls, and inside a hosted control
    // only while it has the focus (it answers its own letters then, some
    // also while their button is disabled for a moment; a wrong guess is
    // mended by the next state).
    const holdsFocus = (c) => c.h === state.focus || (c.children || []).some(holdsFocus);
    const control = (c, hosted) => c.visible && (((c.enabled || hosted) && mnemonicOf(c.text) === letter) ||
      ((c.kind !== 'custom' || holdsFocus(c)) &&
        (c.children || []).some((x) => control(x, hosted || c.kind === 'custom'))));
    const title = w && (w.menu || []).some((m) => !m.separator && mnemonicOf(m.text) === letter);
    if (title && !(w.children || []).some((c) => control(c, false))) menuGuess = {on: true, open: true};
  }
  return false;
}

// Alt pressed and released alone is a key of its own: the menu bar's.
let altAlone = false;
document.addEventListener('keydown', (e) => {
  if (e.key !== 'Alt') altAlone = false;
  else if (!e.repeat) altAlone = true;
}, true);
document.addEventListener('mousedown', () => { altAlone = false; }, true);
window.addEventListener('blur', () => { altAlone = false; });
document.addEventListener('keyup', (e) => {
  if (e.key !== 'Alt' || !altAlone || !state) return;
  altAlone = false;
  const top = topWait();
  // A question takes the keys, not the menu bar behind it.
  if (top && top.kind !== 'window') return;
  e.preventDefault();
  sendMenuKey(VK_MENU, 0);
});

// The menu bar leaves its menu mode (a press beside it, or on the title of
// the popup that is open).
function closeMenu() {
  const h = openMenu.h;
  openMenu = null;
  send({type: 'menuclose', h});
  render();
}

// A press anywhere but on the menu bar or an open menu closes the menu.
document.addEventListener('mousedown', (e) => {
  if (openMenu && !e.target.closest('.menubar, .menu')) closeMenu();
});

// A press anywhere but on a combo's open list or its box closes the list
// without a choice, as on the desktop.
document.addEventListener('mousedown', (e) => {
  for (const open of document.querySelectorAll('.ctl.combobox.dropped')) {
    if (!open.contains(e.target)) send({type: 'closelist', h: Number(open.dataset.h)});
  }
}, true);

// The program's state arrives through the stream (stream.js): shared with
// the browser's other pages of this address where the browser can.
let stateVersion = 0;
let run = null;
let port = null;    // to the shared stream
let direct = null;  // or the page's own
const STATUS_TEXT = {
  waiting: 'Orvane is not answering (the program may have ended); trying again\u2026',
  ended: 'Orvane has ended. Close this page.',
  refused: 'Orvane refuses this address: open the address that Orvane printed.',
  busy: 'Too many pages of Orvane are open; trying again\u2026',
};
let streamStatus = '';
function onStream(msg) {
  if (msg.kind === 'status') {
    streamStatus = msg.status;
    showBanner(STATUS_TEXT[msg.status] || '');
    // Nothing the page holds for the program outlives its stream.
    if (window.orvanePowerLost) window.orvanePowerLost();
    return;
  }
  streamStatus = '';
  if (msg.kind === 'state') {
    state = msg.state;
  } else if (msg.kind === 'patch' && state) {
    try {
      state = applyOps(structuredClone(state), msg.ops);
    } catch (err) {
      // Out of step: the whole state again.
      state = null;
      if (port) port.postMessage('state');
      else if (direct) direct.restart();
      return;
    }
  } else {
    return;
  }
  if (state.run !== run) {
    if (run !== null) {
      // Another run of the program: it knows nothing of this page's
      // actions or windows.
      lostActions = sentActions;
      cache = new Map();
      openMenu = null;
      rowsAsked.clear();
      ensured.clear();
      topSent.clear();
      treeSelection.clear();
    }
    run = state.run;
  }
  stateVersion = msg.version;
  // For tests and for a person who wonders how fresh the page is.
  window.orvaneState = {version: stateVersion, receivedAt: performance.now(), state, received: msg.received};
  showBanner('');
  render();
}

function connect() {
  if (typeof SharedWorker !== 'undefined') {
    try {
      const worker = new SharedWorker('stream.js?token=' + encodeURIComponent(token), {name: 'orvane'});
      port = worker.port;
      port.onmessage = (e) => onStream(e.data);
      port.start();
      window.addEventListener('pagehide', () => port.postMessage('bye'));
      window.addEventListener('pageshow', (e) => { if (e.persisted) port.postMessage('hello'); });
      return;
    } catch (e) {
      port = null;
    }
  }
  direct = openStream(token, onStream);
}

if (!token) showBanner('Open the address that Orvane printed, with its token.');
else connect();
