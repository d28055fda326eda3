// What the page's tests and the serve benchmark share: fxhost serve started as
// a user starts it, Chromium found (or the test skipped), and waiting for the
// page to finish what it was asked.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

export const chromium = '/usr/bin/chromium';

// Starts `fxhost serve` on a free port with its files under tmp; resolves with
// the child, its port, token and address once it prints the address.
export function startServer(fxhost, args, tmp, { inheritStderr = false } = {}) {
  const child = spawn(fxhost, ['serve', '--port', '0', ...args], {
    env: { ...process.env, TMPDIR: tmp }, stdio: ['ignore', 'pipe', inheritStderr ? 'inherit' : 'pipe'],
  });
  let stderr = '';
  child.stderr?.on('data', (data) => { stderr += data; });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`serve printed no address; stderr: ${stderr}`)), 20000);
    child.stdout.on('data', (data) => {
      out += data;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\/#token=([0-9a-f]+)/.exec(out);
      if (found) {
        clearTimeout(timer);
        resolve({ child, port: Number(found[1]), token: found[2], url: found[0], stderr: () => stderr });
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`serve ended (${code}): ${stderr}`));
    });
  });
}

// puppeteer-core from the page's packages; a test without Chromium is skipped
// (exit 77, which CTest reports as skipped).
export function puppeteerOrSkip(modules) {
  if (!existsSync(chromium)) {
    console.log(`SKIP: no ${chromium}`);
    process.exit(77);
  }
  return createRequire(path.join(path.resolve(modules), 'x.js'))('puppeteer-core');
}

// Waits for the status line to say what it should; a timeout tells what it says.
export async function waitStatus(tab, pattern) {
  try {
    await tab.waitForFunction((source) => new RegExp(source).test(document.querySelector('#status').textContent),
      { timeout: 60000 }, pattern.source);
  } catch (error) {
    throw new Error(`the page never said ${pattern}; it says: ${await tab.$eval('#status', (e) => e.textContent)}`);
  }
}

// Waits until the page has the worker's answer to what was sent.
export const settle = (tab) => tab.waitForFunction(() => document.body.dataset.busy === '0');

// Types into one of the dialog's number fields in place of what it held.
export async function typeIntoField(tab, id, value) {
  await tab.click(`#dialog [data-id="${id}"]`);
  await tab.$eval(`#dialog [data-id="${id}"]`, (e) => e.select());
  await tab.keyboard.type(value);
}

// Works the plug-in's dialog in the page as a user would: types the start
// and stop tempos into their fields, chooses the stop tempo after the region
// (radio button 22, as --after next) and presses OK.
export async function accelerandoInDialog(tab, start, stop) {
  await typeIntoField(tab, 10, start);
  await typeIntoField(tab, 19, stop);
  await tab.click('#dialog [data-id="22"] input');
  await settle(tab);
  await tab.click('#dialog [data-id="1"]');
}
