// The page applies the program's changes as the program means them: each
// case's operations (from the program's state diff, printed by the program
// named on the command line) turn its state before into its state after,
// with the page's own code (web/stream.js) and the page's string counting.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import util from 'node:util';
import vm from 'node:vm';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const page = {};
vm.runInNewContext(fs.readFileSync(path.join(here, '..', '..', 'web', 'stream.js'), 'utf8') +
  '\nthis.applyOps = applyOps;', page);
const lines = execFileSync(process.argv[2], {maxBuffer: 64 << 20}).toString().trim().split('\n');
let failed = 0;
for (const line of lines) {
  const c = JSON.parse(line);
  let got;
  try {
    got = page.applyOps(structuredClone(c.before), c.ops);
  } catch (e) {
    got = e.message;
  }
  if (!util.isDeepStrictEqual(JSON.parse(JSON.stringify(got)), c.after)) {
    ++failed;
    console.log(`FAIL ${c.name}: ${JSON.stringify(c.ops).slice(0, 400)}\n  got ${JSON.stringify(got).slice(0, 400)}`);
  }
}
console.log(`${lines.length - failed} of ${lines.length} changes applied as the program made them`);
process.exit(failed ? 1 : 0);
