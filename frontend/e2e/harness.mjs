// Starts a program that serves the page, finds the address it prints, and
// opens it in Debian's Chromium. Everything stays on 127.0.0.1.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

export const build = process.env.ORVANE_BUILD || path.resolve('build');
export const shots = path.join(build, 'e2e');

const homes = [];
process.on('exit', () => {
  for (const home of homes) fs.rmSync(home, {recursive: true, force: true});
});

// An application folder that goes when the test ends.
export function tempHome(name) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), `orvane-${name}-`));
  homes.push(home);
  return home;
}

// Resolves with {proc, url} once the program printed its address.
export function startProgram(program, args, timeoutMs = 15000) {
  return new Promise((resolve, reject) => {
    const proc = spawn(program, args, {stdio: ['ignore', 'pipe', 'pipe']});
    let out = '';
    let err = '';
    const timer = setTimeout(() => {
      proc.kill('SIGKILL');
      reject(new Error(`no address printed within ${timeoutMs} ms\n${out}${err}`));
    }, timeoutMs);
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/(http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32})/);
      if (m) { clearTimeout(timer); resolve({proc, url: m[1], output: () => out + err}); }
    });
    proc.stderr.on('data', (d) => { err += d; });
    proc.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${program} ended (${code}) before printing its address\n${out}${err}`));
    });
  });
}

export function exited(proc, timeoutMs = 5000) {
  if (proc.exitCode !== null) return Promise.resolve(proc.exitCode);
  return new Promise((resolve) => {
    const timer = setTimeout(() => { proc.kill('SIGKILL'); resolve('killed'); }, timeoutMs);
    proc.on('exit', (code) => { clearTimeout(timer); resolve(code); });
  });
}

export async function openBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    timeout: 30000,
    // No background traffic: this machine's network is closed.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

export async function screenshot(page, name) {
  fs.mkdirSync(shots, {recursive: true});
  const file = path.join(shots, name);
  // The page redraws as the program changes; shoot its place, not the element.
  const box = await page.locator('#windows .frame').first().boundingBox();
  await page.screenshot({path: file, clip: box});
  return file;
}

export function check(condition, what) {
  if (!condition) throw new Error('failed: ' + what);
  console.log('ok: ' + what);
}
