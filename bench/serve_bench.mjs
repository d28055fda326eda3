// fxhost serve, how long a musician waits, on the corpus's largest score:
//
//   node bench/serve_bench.mjs FXHOST NODE_MODULES SCORE [ROUNDS]
//   (or: cmake --build build --target bench_serve)
//
// server: from the run request (an accelerando over a region, through the
//   plug-in's dialog as the page works it) to the worker's result and the
//   engraving data of the changed score, over HTTP as the page asks.
// browser: from opening the page in headless Chromium to the first engraved
//   page on screen (Verovio's WebAssembly compiled, the score engraved), and
//   from pressing OK in the dialog to the score engraved again.
// Prints the figures (median, fastest, slowest, in ms); times nothing in the tests.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const [fxhost, modules, scoreArg, roundsArg] = process.argv.slice(2);
if (!fxhost || !modules || !scoreArg) {
  console.error('usage: node bench/serve_bench.mjs FXHOST NODE_MODULES SCORE [ROUNDS]');
  process.exit(2);
}
const score = path.resolve(scoreArg);
const rounds = Number(roundsArg ?? 10);
const chromium = '/usr/bin/chromium';

function startServer(tmp) {
  const child = spawn(fxhost, ['serve', '--port', '0', '--score', score], {
    env: { ...process.env, TMPDIR: tmp }, stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (data) => {
      out += data;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\/#token=([0-9a-f]+)/.exec(out);
      if (found) resolve({ child, port: Number(found[1]), token: found[2], url: found[0] });
    });
    child.on('exit', (code) => reject(new Error(`serve ended (${code})`)));
  });
}

function post(server, target, body) {
  const text = JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port: server.port, method: 'POST', path: target, agent: keepAlive,
      headers: {
        Host: `127.0.0.1:${server.port}`, Origin: `http://127.0.0.1:${server.port}`, 'X-Fxhost-Token': server.token,
        'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text),
      },
    }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => {
        const answer = JSON.parse(Buffer.concat(chunks).toString());
        if (res.statusCode !== 200) reject(new Error(`${target}: ${res.statusCode} ${answer.error}`));
        else resolve(answer);
      });
    });
    req.on('error', reject);
    req.end(text);
  });
}
const keepAlive = new http.Agent({ keepAlive: true });

function figures(name, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  console.log(`${name.padEnd(52)} median ${median.toFixed(0).padStart(5)} ms   fastest ${sorted[0].toFixed(0).padStart(5)}`
    + `   slowest ${sorted.at(-1).toFixed(0).padStart(5)}   (${times.length} rounds)`);
}

// The region and tempos change each round, so that every run writes records.
const regions = ['#2-#40', '#10-#60', '#30-#90', '#1-#92'];
const actions = (round) => `type 10 "${60 + (round % 5) * 4}"; type 19 "${120 + (round % 7) * 3}"; click 1`;

async function serverSide(server) {
  const { session, measures } = await post(server, '/api/session', {});
  console.log(`${path.basename(score)}: ${measures} measures`);
  const [total, run, engraving, sizes] = [[], [], [], []];
  for (let round = 0; round < rounds; ++round) {
    const t0 = performance.now();
    const dialog = await post(server, '/api/worker', { session, op: 'run', select: regions[round % regions.length] });
    if (dialog.event !== 'dialog') throw new Error(`the run gave ${dialog.event}, not the dialog`);
    const result = await post(server, '/api/worker', { session, op: 'action', actions: actions(round) });
    if (result.event !== 'result' || result.status !== 0) throw new Error(`the run failed: ${result.errors}`);
    const t1 = performance.now();
    const engraved = await post(server, '/api/worker', { session, op: 'engraving' });
    const t2 = performance.now();
    total.push(t2 - t0);
    run.push(t1 - t0);
    engraving.push(t2 - t1);
    sizes.push((engraved.base64 ?? engraved.musicxml).length);
  }
  figures('server: run request to result + engraving data', total);
  figures('  of which the run and its dialog', run);
  figures('  of which the engraving data', engraving);
  console.log(`  engraving data: about ${(sizes.at(-1) / 1e6).toFixed(1)} MB (base64)`);
}

async function browserSide(server, tmp) {
  if (!existsSync(chromium)) {
    console.log(`browser: skipped, no ${chromium}`);
    return;
  }
  const puppeteer = createRequire(path.join(path.resolve(modules), 'x.js'))('puppeteer-core');
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${mkdtempSync(path.join(tmp, 'chromium-'))}`],
  });
  try {
    const [firstPage, rerun] = [[], []];
    const browserRounds = Math.min(rounds, 5);
    for (let round = 0; round < browserRounds; ++round) {
      const tab = await browser.newPage();
      await tab.setViewport({ width: 1280, height: 800 });
      await tab.goto(server.url);
      // Milliseconds since the navigation began, read in the page.
      await tab.waitForSelector('#score svg', { timeout: 60000 });
      firstPage.push(await tab.evaluate(() => performance.now()));
      await tab.waitForFunction(() => /Click a measure/.test(document.querySelector('#status').textContent), { timeout: 60000 });
      await tab.$eval('#region', (input, region) => { input.value = region; }, regions[round % regions.length]);
      await tab.click('#run');
      await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="10"]');
      // The dialog sends the fields' text with the click on OK.
      await tab.$eval('#dialog [data-id="10"]', (e) => { e.value = '60'; });
      await tab.$eval('#dialog [data-id="19"]', (e) => { e.value = '120'; });
      const svg = await tab.$('#score svg');
      const t0 = performance.now();
      await tab.click('#dialog [data-id="1"]');
      await tab.waitForFunction((old) => document.querySelector('#score svg') !== old
        && /^Done/.test(document.querySelector('#status').textContent), { timeout: 60000, polling: 10 }, svg);
      rerun.push(performance.now() - t0);
      await tab.close();
    }
    figures('browser: page opened to first engraved page', firstPage);
    figures('browser: OK pressed to the score engraved again', rerun);
  } finally {
    await browser.close();
  }
}

const tmp = mkdtempSync('/tmp/fxhost-serve-bench-');
let server = null;
try {
  server = await startServer(tmp);
  await serverSide(server);
  await browserSide(server, tmp);
} finally {
  if (server) {
    const exited = new Promise((resolve) => server.child.on('exit', resolve));
    server.child.kill('SIGINT');
    await exited;
  }
  keepAlive.destroy();
  rmSync(tmp, { recursive: true, force: true });
}
