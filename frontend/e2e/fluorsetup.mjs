// What the fluorescence scenarios share: a KFL file with one definition and
// a user's set that has the module as its add-on with that file.
import fs from 'node:fs';
import path from 'node:path';

// A KFL file with one definition (index 0): no adaptation, the usual light
// unit settings and graph range.
export function kflFile(id) {
  const r = Buffer.alloc(296);
  r.writeInt32LE(0, 0);
  r.writeInt32LE(id, 4);
  r.write('Field KFL', 8, 'utf16le');
  r.writeInt16LE(50, 158);  // gain
  r.writeInt16LE(3, 160);  // modulation level
  r.writeInt16LE(1, 162);  // modulating beam on
  r.writeInt16LE(0, 164);  // no adaptation
  const calc = [[20, 0, 0, 5], [20, 0, 0, 5], [25, 5100, 7, 5], [25, 5100, 7, 5], [100, 0, 0, 7]];
  calc.forEach((set, k) => set.forEach((v, j) => r.writeInt16LE(v, 166 + 8 * k + 2 * j)));
  r.writeInt32LE(4000, 212);  // fluorescence maximum
  r.writeInt32LE(1, 220);  // average shown
  r.writeInt32LE(100, 232);
  r.writeFloatLE(0.85, 240);
  r.writeInt32LE(1000, 248);
  r.writeInt32LE(1800, 264);
  r.writeInt32LE(30, 268);
  r.writeInt32LE(100, 272);
  r.writeInt32LE(1, 276);  // Fs on record
  r.writeInt32LE(100, 280);
  r.writeInt32LE(100, 284);
  r.writeInt32LE(6, 288);
  r.writeInt16LE(3, 292);
  const head = Buffer.alloc(24);
  [1, 1, 1, 0, 0, id].forEach((v, k) => head.writeInt32LE(v, 4 * k));
  return Buffer.concat([head, r]);
}

// The user's set (its folder name) gets the module as its add-on, with a
// KFL file of the given id beside it.
export function giveTheModule(home, userFolder, id) {
  const settings = path.join(home, 'Users', userFolder, 'Settings');
  const kfl = path.join(settings, `${userFolder}.kfl`);
  fs.writeFileSync(kfl, kflFile(id));
  const prm = path.join(settings, `${userFolder}.prm`);
  const set = fs.readFileSync(prm);
  set.writeInt32LE(1, 24 + 572);
  set.writeInt32LE(0, 24 + 576);
  set.writeInt32LE(id, 24 + 580);
  set.fill(0, 24 + 584, 24 + 584 + 520);
  set.write(kfl, 24 + 584, 'utf16le');
  fs.writeFileSync(prm, set);
}
