// The program's state as the page receives it: the whole state when a page
// connects, then what changed (operations made by the program's state diff).
// Every page of a browser shares one stream through a shared worker running
// this file: a browser opens only six connections to one address, and one
// stream a page would starve the pages beyond the sixth. Without shared
// workers a page runs the stream itself (openStream below).
'use strict';

// Applies the operations to doc (changing it) and returns the new document;
// throws when one does not fit, which means the page is out of step.
function applyOps(doc, ops) {
  for (const op of ops) {
    if (op.path === '' && op.op === 'replace') {
      doc = op.value;
      continue;
    }
    // The root is the one child of a holder, so that every path has a parent.
    const holder = {'': doc};
    const keys = [''].concat(op.path === '' ? [] :
      op.path.split('/').slice(1).map((k) => k.replace(/~1/g, '/').replace(/~0/g, '~')));
    const last = keys.pop();
    let parent = holder;
    for (const k of keys) {
      parent = parent[k];
      if (parent === null || typeof parent !== 'object') throw new Error('bad change path ' + op.path);
    }
    if (op.op === 'splice') {
      const target = parent[last];
      const fits = (n) => Number.isInteger(op.at) && Number.isInteger(op.del) && op.at >= 0 &&
        op.del >= 0 && op.at + op.del <= n;
      if (typeof target === 'string' && typeof op.value === 'string' && fits(target.length)) {
        parent[last] = target.slice(0, op.at) + op.value + target.slice(op.at + op.del);
      } else if (Array.isArray(target) && Array.isArray(op.value) && fits(target.length)) {
        target.splice(op.at, op.del, ...op.value);
      } else {
        throw new Error('bad change: splice ' + op.path);
      }
    } else if (Array.isArray(parent)) {
      const i = Number(last);
      if (op.op !== 'replace' || !(i >= 0 && i < parent.length)) throw new Error('bad change: ' + op.op + ' ' + op.path);
      parent[i] = op.value;
    } else if (op.op === 'remove' && last in parent) {
      delete parent[last];
    } else if (op.op === 'add' || (op.op === 'replace' && last in parent)) {
      parent[last] = op.value;
    } else {
      throw new Error('bad change: ' + op.op + ' ' + op.path);
    }
    doc = holder[''];
  }
  return doc;
}

// Follows the program's event stream and hands each message to deliver:
//   {kind: 'state', state, version, received}   the whole state
//   {kind: 'patch', ops, version, received}     the change since the last
//   {kind: 'status', status}                    'waiting': no answer (the
//     browser tries again), 'ended': the program said it ends, 'refused':
//     the address's token is not the program's, 'busy': too many streams
// `received` counts the characters of state and changes received so far.
// A stream that the browser gives up (a refusal) is asked about and opened
// again after a while, so a page survives the program's restart.
function openStream(token, deliver) {
  const url = '/api/events?token=' + encodeURIComponent(token);
  let source = null;
  let timer = 0;
  let delay = 1000;
  let ended = false;
  let received = 0;
  const status = (s) => deliver({kind: 'status', status: s});
  async function why() {
    try {
      const r = await fetch('/api/ping?token=' + encodeURIComponent(token), {cache: 'no-store'});
      return r.status === 403 ? 'refused' : r.status === 503 ? 'busy' : 'waiting';
    } catch (e) {
      return 'waiting';
    }
  }
  function start() {
    clearTimeout(timer);
    if (source) source.close();
    source = new EventSource(url);
    source.onmessage = (e) => {
      received += e.data.length;
      ended = false;
      delay = 1000;
      deliver({kind: 'state', state: JSON.parse(e.data), version: Number(e.lastEventId), received});
    };
    source.addEventListener('patch', (e) => {
      received += e.data.length;
      deliver({kind: 'patch', ops: JSON.parse(e.data), version: Number(e.lastEventId), received});
    });
    source.addEventListener('end', () => {
      ended = true;
      status('ended');
    });
    source.onerror = () => {
      if (source.readyState !== EventSource.CLOSED) {
        // The browser tries again by itself.
        if (!ended) status('waiting');
        return;
      }
      // Refused: the browser gives up; ask why and try again later.
      why().then((s) => {
        if (!ended || s !== 'waiting') status(s);
        timer = setTimeout(start, delay);
        delay = Math.min(delay * 2, 10000);
      });
    };
  }
  start();
  return {restart: start};
}

// The shared worker: one stream for every page of this address. It keeps the
// state, so that a page that comes later starts from it.
if (typeof SharedWorkerGlobalScope !== 'undefined' && self instanceof SharedWorkerGlobalScope) {
  const ports = new Set();
  const token = new URL(self.location.href).searchParams.get('token') || '';
  let doc = null;
  let version = 0;
  let received = 0;
  let status = null;
  const whole = () => ({kind: 'state', state: doc, version, received});
  const stream = openStream(token, (msg) => {
    if (msg.kind === 'state') {
      doc = msg.state;
      status = null;
    } else if (msg.kind === 'patch') {
      try {
        doc = applyOps(doc, msg.ops);
      } catch (e) {
        // Out of step: the whole state again.
        doc = null;
        stream.restart();
        return;
      }
    } else {
      status = msg;
    }
    if (msg.kind !== 'status') {
      version = msg.version;
      received = msg.received;
    }
    for (const port of ports) port.postMessage(msg);
  });
  self.onconnect = (e) => {
    const port = e.ports[0];
    port.onmessage = (m) => {
      // 'bye': the page goes; 'hello': it came back (from the back-forward
      // cache); 'state': it is out of step.
      if (m.data === 'bye') {
        ports.delete(port);
      } else {
        ports.add(port);
        if (doc) port.postMessage(whole());
      }
    };
    ports.add(port);
    if (doc) port.postMessage(whole());
    if (status) port.postMessage(status);
  };
}
