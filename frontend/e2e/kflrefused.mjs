// A fluorescence module that does not identify itself: the login connects it,
// the program refuses it and says to check it and its cable and connect it
// again; Connections > "Add-On Connect [KFL]" then offers Connect, unticked.
// The person sees to the module (in the simulator: one that identifies
// itself takes its place) and chooses Connect: the module wakes, reads
// "Fl Data", and the menu shows it connected.
import fs from 'node:fs';
import path from 'node:path';
import {check, screenshot} from './harness.mjs';
import {giveTheModule, moduleScenario} from './fluorsetup.mjs';
import {chooseMenu, seeControlTexts} from './session.mjs';

const run = await moduleScenario('kflrefused', 'kflrefused');
const {home, scratch} = run;
const putRight = path.join(scratch, 'module-identifies');
const kControl = 1031;

// The add-on popup of Connections and its two items, as the program has them.
function addOnMenu(page) {
  return page.evaluate(() => {
    const plain = (t) => (t || '').replace(/&/g, '');
    const bar = window.orvaneState.state.windows[0].menu;
    const connections = bar.find((t) => plain(t.text) === 'Connections');
    const popup = connections.popup.find((i) => plain(i.text).startsWith('Add-On Connect'));
    const item = (name) => {
      const i = popup.popup.find((x) => plain(x.text) === name);
      return {grayed: !!(i.grayed || i.disabled), checked: !!i.checked};
    };
    return {text: plain(popup.text), grayed: !!(popup.grayed || popup.disabled),
      connect: item('Connect'), disconnect: item('Disconnect')};
  });
}

let failed = null;
try {
  await run.newUser('Kim Park', 'KimPark');
  giveTheModule(home, 'KimPark', 4242);

  const {until, windowNamed, answerBox} = await run.start(
    ['--sim-module-major', '0', '--sim-module-identifies-when', putRight],
    async (p) => {
      await seeControlTexts(p, [kControl]);
      await p.evaluate((id) => { window.glimmetTexts = window.seenTexts[id]; }, kControl);
    });
  const page = run.page;
  await windowNamed('Pelno QVT');

  // The login connects the module, which answers but names no firmware the
  // program knows.
  await answerBox('The KFL did not identify itself', 'OK');
  const refused = await until('the add-on menu to offer Connect', () => {
    const plain = (t) => (t || '').replace(/&/g, '');
    const bar = window.orvaneState.state.windows[0].menu;
    const popup = bar.find((t) => plain(t.text) === 'Connections').popup
      .find((i) => plain(i.text).startsWith('Add-On Connect'));
    const connect = popup.popup.find((x) => plain(x.text) === 'Connect');
    return !popup.grayed && !connect.grayed;
  }, null).then(() => addOnMenu(page));
  check(refused.text === 'Add-On Connect [KFL]' && !refused.grayed,
    `the popup is offered (${JSON.stringify(refused)})`);
  check(!refused.connect.grayed && !refused.connect.checked, 'Connect is offered, unticked');
  check(refused.disconnect.grayed, 'Disconnect is greyed');
  await screenshot(page, 'kflrefused-refused.png');

  // The person sees to the module and connects it again from the menu.
  await page.evaluate(() => window.glimmetTexts.clear());
  fs.writeFileSync(putRight, '');
  await chooseMenu(page, 'Connections', 'Add-On Connect \\[KFL\\]', /^Connect$/);
  await until('the module to read "Fl Data"', () => window.glimmetTexts.has('Fl Data'), null);
  const connected = await addOnMenu(page);
  check(connected.connect.grayed && connected.connect.checked, 'Connect is ticked and greyed');
  check(!connected.disconnect.grayed, 'Disconnect is offered');
  check(await page.evaluate(() => window.orvaneState.state.windows.length) === 1,
    'no message box');
  await screenshot(page, 'kflrefused-connected.png');
  await run.end();
} catch (e) {
  failed = e;
}
await run.finish(failed);
