// fxhost serve end to end: the server started as a user starts it, its
// requests refused as they must be, and the page worked in headless Chromium
// against what `fxhost run` prints and writes with the same options.
//
//   node serve_browser_test.mjs FXHOST NODE_MODULES CORPUS_SCORE OUT_DIR
//
// Exits 0 when every check holds, 1 with the failed checks listed, 77 when
// there is no Chromium to run.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import { accelerandoInDialog, chromium, puppeteerOrSkip, settle, startServer, typeIntoField, waitStatus } from './serve_harness.mjs';

const [fxhost, modules, corpusArg, outDir] = process.argv.slice(2);
// Chromium reads no file whose path holds '..'.
const corpusScore = path.resolve(corpusArg);
const puppeteer = puppeteerOrSkip(modules);
mkdirSync(outDir, { recursive: true });
const failures = [];
function check(condition, what, detail = '') {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(`${what}${detail ? `: ${detail}` : ''}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A raw request, with any Host and headers, and its status and body.
function request(port, { method = 'GET', path: target = '/', headers = {}, body = null }) {
  return new Promise((resolve, reject) => {
    const length = body === null ? {} : { 'Content-Length': Buffer.byteLength(body) };
    const req = http.request({ host: '127.0.0.1', port, method, path: target, headers: { ...length, ...headers } }, (res) => {
      let data = '';
      res.on('data', (chunk) => { data += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, body: data, headers: res.headers }));
    });
    req.on('error', reject);
    if (body !== null) req.write(body);
    req.end();
  });
}

async function securityChecks(server) {
  const host = `127.0.0.1:${server.port}`;
  const origin = `http://${host}`;
  const api = (extra) => ({ method: 'POST', path: '/api/session', ...extra });
  const csp = (await request(server.port, { headers: { Host: host } })).headers['content-security-policy'] || '';
  check(csp.startsWith("default-src 'self'") && !/https?:/.test(csp), 'the page names no other host', csp);
  check((await request(server.port, api({ headers: { Host: host, Origin: origin } }))).status === 403,
    'no token: 403');
  check((await request(server.port, api({ headers: { Host: host, Origin: origin, 'X-Fxhost-Token': (server.token[0] === '0' ? '1' : '0') + server.token.slice(1) } }))).status === 403,
    'wrong token: 403');
  check((await request(server.port, api({ headers: { Host: host, Origin: 'http://evil.example', 'X-Fxhost-Token': server.token } }))).status === 403,
    'foreign Origin: 403');
  check((await request(server.port, api({ headers: { Host: `evil.example:${server.port}`, Origin: origin, 'X-Fxhost-Token': server.token } }))).status === 403,
    'foreign Host: 403');
  // Refused by its length, before a byte of the body is sent.
  const big = await request(server.port, {
    method: 'POST', path: '/api/open?session=x',
    headers: { Host: host, Origin: origin, 'X-Fxhost-Token': server.token, 'Content-Length': String(128 * 1024 * 1024 + 1) },
  });
  check(big.status === 413, 'oversized upload: 413', String(big.status));

  // Nothing a client sends names a file on the server.
  const headers = { Host: host, Origin: origin, 'X-Fxhost-Token': server.token };
  const session = JSON.parse((await request(server.port, api({ headers }))).body).session;
  const opened = await request(server.port, {
    method: 'POST', path: '/api/worker', headers: { ...headers, 'Content-Type': 'application/json' },
    body: JSON.stringify({ session, op: 'open', path: '/etc/passwd' }),
  });
  check(opened.status === 400 && !opened.body.includes('root:'), 'the worker cannot be told a path to open',
    `${opened.status} ${opened.body}`);
  const format = await request(server.port, {
    path: `/api/score?session=${session}&format=${encodeURIComponent('../../../etc/passwd')}`, headers,
  });
  check(format.status >= 400 && !format.body.includes('root:'), 'a download format holding a path is refused',
    `${format.status} ${format.body}`);
  const named = await request(server.port, {
    method: 'POST', path: `/api/open?session=${session}&name=${encodeURIComponent('../../../tmp/elsewhere.musicxml')}`,
    headers, body: '<score-partwise version="4.0"><part-list/></score-partwise>',
  });
  check(named.body.includes('the score') && !named.body.includes('..') && !named.body.includes('elsewhere'),
    "an upload's name holding a path is not taken", named.body);
}

// Two sessions; one worker killed, one stopped (hung): each ends alone.
async function workerFailures(server) {
  const headers = { Host: `127.0.0.1:${server.port}`, Origin: `http://127.0.0.1:${server.port}`, 'X-Fxhost-Token': server.token };
  const open = async () => JSON.parse((await request(server.port, { method: 'POST', path: '/api/session', headers })).body).session;
  const engrave = (session) => request(server.port, {
    method: 'POST', path: '/api/worker', headers: { ...headers, 'Content-Type': 'application/json' },
    body: JSON.stringify({ session, op: 'engraving' }),
  });
  const children = () => execFileSync('pgrep', ['-P', String(server.child.pid)]).toString().trim().split('\n').map(Number);
  const earlier = new Set(children());
  const [a, b, c] = [await open(), await open(), await open()];
  const workers = children().filter((pid) => !earlier.has(pid));
  check(workers.length === 3, 'one worker process per session', workers.join(' '));
  process.kill(workers[0], 'SIGKILL');
  const killed = await engrave(a);
  check(killed.status === 502 && /ended unexpectedly/.test(killed.body), 'a killed worker ends its session', killed.body);
  process.kill(workers[1], 'SIGSTOP');
  const first = engrave(b);
  await sleep(300);
  // A second request of the session while the first waits for the worker:
  // refused at once, the first one's answer left to it.
  const second = await engrave(b);
  check(second.status === 409 && /busy/.test(second.body), 'a second request of a busy session is refused', second.body);
  const hung = await first;
  check(hung.status === 502 && /did not answer/.test(hung.body), 'a hung worker ends its session', hung.body);
  check((await engrave(c)).status === 200, 'the other session goes on');
  check((await engrave(a)).status === 404, 'an ended session is gone');
}

async function stopAndCheckFiles(server, tmp) {
  const exited = new Promise((resolve) => server.child.on('exit', (code) => resolve(code)));
  server.child.kill('SIGINT');
  const code = await exited;
  check(code === 0, 'SIGINT stops the server', String(code));
  check(readdirSync(tmp).length === 0, 'SIGINT leaves no files', readdirSync(tmp).join(' '));
}

function cli(args, command = 'run') {
  try {
    return execFileSync(fxhost, [command, ...args], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    return error.stdout;
  }
}

// The file a download button gives: clicked, waited for, read and removed
// (so that the next download of the same name is not renamed).
async function downloaded(tab, downloads, format, fileName) {
  const file = path.join(downloads, fileName);
  rmSync(file, { force: true });
  await tab.click(`.downloads button[data-format="${format}"]`);
  for (let i = 0; i < 100 && !existsSync(file); ++i) await sleep(100);
  if (!existsSync(file)) {
    throw new Error(`no ${fileName} was downloaded (${readdirSync(downloads).join(' ')}); status: ${await tab.$eval('#status', (e) => e.textContent)}`);
  }
  const bytes = readFileSync(file);
  rmSync(file);
  return bytes;
}

// The tempo records the table shows (measure, position, tempo), without the
// marks of what the last step wrote.
const tableText = (tab) => tab.$$eval('#table tbody tr',
  (rows) => rows.map((row) => [...row.cells].slice(1).map((c) => c.textContent).join(' ')).join('\n'));

// The text the CLI prints, without the lines naming files of the run.
const comparable = (text) => text.split('\n').filter((line) => !/written to /.test(line)).join('\n').trim();

// Clicks the engraved measure (0 for the first) where a user would: in its
// box, at the middle of its staff lines (shift-click extends the region).
async function clickMeasure(tab, index, shift = false) {
  const box = await tab.$$eval('#score g.measure > rect.hit', (rects, i) => {
    rects[i].scrollIntoView({ block: 'center' });
    const r = rects[i].getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, index);
  if (shift) await tab.keyboard.down('Shift');
  await tab.mouse.click(box.x, box.y);
  if (shift) await tab.keyboard.up('Shift');
}

// The text of one <part> of a MusicXML file.
function partText(bytes, id) {
  const text = bytes.toString();
  const from = text.indexOf(`<part id="${id}">`);
  return from < 0 ? '' : text.slice(from, text.indexOf('</part>', from));
}

// The quartet open with a run redone: back to the file as read, the marks
// put over the second violin from the keyboard, and the file downloaded
// against fxhost run --part 2.
async function partChosen(tab, downloads, corpusName, original, tmp) {
  const labels = await tab.$$eval('#part option', (options) => options.map((o) => o.textContent));
  check(!(await tab.$eval('#part-choice', (e) => e.hidden)) &&
    labels.join('|') === '1 Violin (P1)|2 Violin (P2)|3 Viola|4 Violoncello',
  'the parts are offered by number and name, the id only where names repeat', labels.join('|'));
  await tab.click('#undo');
  await waitStatus(tab, /^Undone/);
  await tab.focus('#part');
  await tab.keyboard.press('ArrowDown');
  check(await tab.$eval('#part', (e) => e.value) === '1', 'the part is chosen from the keyboard');
  await tab.screenshot({ path: path.join(outDir, '8-part-chosen.png') });
  await tab.click('#run');
  await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="10"]');
  await accelerandoInDialog(tab, '80', '100');
  await waitStatus(tab, /^Done/);
  // The status comes before the score is engraved again with the marks.
  await tab.waitForFunction(() => [...document.querySelectorAll('#score g.tempo')].some((g) => g.textContent.includes('accel.')));
  await tab.screenshot({ path: path.join(outDir, '9-part-2-result.png') });
  const inPart2 = await downloaded(tab, downloads, 'musicxml', `${corpusName}.musicxml`);
  const out = path.join(tmp, 'cli-part2.musicxml');
  cli(['--score', corpusScore, '--part', '2', '--select', '#2-#4', '--start', 'q=80', '--stop', 'q=100',
    '--after', 'next', '--out', out]);
  check(existsSync(out) && inPart2.equals(readFileSync(out)),
    'the MusicXML of a run over part 2 is what fxhost run --part 2 writes');
  const tempos = (bytes, id) => (partText(bytes, id).match(/<sound[^>]* tempo=/g) || []).length;
  check(tempos(original, 'P2') === 0 && tempos(inPart2, 'P2') > 0 && tempos(inPart2, 'P1') === tempos(original, 'P1'),
    'the tempo directions went into part 2, none into part 1',
    `P1 ${tempos(original, 'P1')} -> ${tempos(inPart2, 'P1')}, P2 ${tempos(original, 'P2')} -> ${tempos(inPart2, 'P2')}`);
  check(await tab.$eval('#part', (e) => e.value) === '1', 'the part stays chosen after the run');
  // The choice is the next run's: the file stays as this run wrote it.
  await tab.focus('#part');
  await tab.keyboard.press('ArrowDown');
  check((await downloaded(tab, downloads, 'musicxml', `${corpusName}.musicxml`)).equals(inPart2),
    'another part chosen after a run leaves its file as it wrote it');

  // Another score opened: the top part again.
  // Emptied first, so that the same file chosen again is a change.
  await tab.$eval('#upload', (e) => { e.value = ''; });
  await (await tab.$('#upload')).uploadFile(corpusScore);
  await waitStatus(tab, /Click a measure/);
  check(await tab.$eval('#part', (e) => e.value) === '0', 'a score opened starts with the top part');
}

async function page(server, tmp) {
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${mkdtempSync(path.join(tmp, 'chromium-'))}`],
  });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 800 });
    const errors = [];
    tab.on('pageerror', (error) => errors.push(error.message));
    tab.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    const downloads = mkdtempSync(path.join(tmp, 'downloads-'));
    const cdp = await tab.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

    await tab.goto(server.url);
    await waitStatus(tab, /Click a measure/);
    const count = await tab.$$eval('#score g.measure', (gs) => gs.length);
    check(count === 16, 'the demo is engraved, every measure', String(count));
    await tab.screenshot({ path: path.join(outDir, '1-demo.png') });
    check(await tab.$eval('#part-choice', (e) => e.hidden), 'a score of one part offers no part to choose');

    // Measures 5 to 12 by clicking the engraved score.
    await clickMeasure(tab, 4);
    await clickMeasure(tab, 11, true);
    check(await tab.$eval('#region', (e) => e.value) === '#5-#12', 'click and shift-click select measures 5 to 12');
    check(await tab.$$eval('#score g.measure.selected', (gs) => gs.length) === 8, 'the region is highlighted');

    await tab.click('#run');
    await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="10"]');
    await tab.screenshot({ path: path.join(outDir, '2-dialog.png') });
    await accelerandoInDialog(tab, '60', '120');
    await tab.waitForSelector('#results:not([hidden])', { timeout: 10000 }).catch(async (error) => {
      await tab.screenshot({ path: path.join(outDir, 'failed.png') });
      throw new Error(`${error.message}; status: ${await tab.$eval('#status', (e) => e.textContent)}`);
    });
    await waitStatus(tab, /^Done/);
    await tab.screenshot({ path: path.join(outDir, '3-result.png') });
    const report = await tab.$eval('#report', (e) => e.textContent);
    const expected = cli(['--select', '#5-#12', '--start', 'q=60', '--stop', 'q=120', '--after', 'next']);
    check(comparable(report) === comparable(expected), 'the page shows the numbers fxhost run prints',
      `\n--- page\n${report}\n--- run\n${expected}`);
    const written = await tab.$$eval('#table tr.written', (rows) => rows.length);
    check(written > 0 && (await tab.$('#plot img')) !== null, 'the table marks the records written; the curve is drawn');

    // A tempo out of range: the plug-in moves the focus back, and the page says so.
    await tab.click('#run');
    await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="10"]');
    await typeIntoField(tab, 10, '700');
    await tab.click('#dialog [data-id="1"]');
    await settle(tab);
    check(/moved the focus back to Start tempo/.test(await tab.$eval('#status', (e) => e.textContent)),
      'a tempo out of range is reported', await tab.$eval('#status', (e) => e.textContent));
    // The same start and stop tempo: the plug-in's message in a modal box.
    await typeIntoField(tab, 10, '90');
    await typeIntoField(tab, 19, '90');
    await tab.click('#dialog [data-id="1"]');
    await tab.waitForSelector('#box-layer:not([hidden])');
    await tab.screenshot({ path: path.join(outDir, '4-refused.png') });
    const box = await tab.$eval('#box-text', (e) => e.textContent);
    const cliRefusal = cli(['--select', '#5-#12', '--start', 'q=90', '--stop', 'q=90']);
    check(box !== '' && cliRefusal.includes(`"${box}"`), "a refused tempo shows the plug-in's message", `${box} / ${cliRefusal}`);
    await tab.click('#box-answers button');
    await settle(tab);
    await tab.click('#dialog [data-id="2"]');
    await tab.waitForSelector('#dialog-layer[hidden]');
    await settle(tab);

    // Remove, then Cancel: the records go as with fxhost run --remove.
    const tableBeforeRemove = await tableText(tab);
    await tab.click('#run');
    await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="24"]');
    await tab.click('#dialog [data-id="24"]');
    await tab.waitForSelector('#box-layer:not([hidden])');
    const yes = await tab.$$eval('#box-answers button', (buttons) => buttons.findIndex((b) => b.textContent === 'Yes'));
    check(yes >= 0, 'Remove asks first');
    await tab.click(`#box-answers button:nth-child(${yes + 1})`);
    await settle(tab);
    await tab.click('#dialog [data-id="2"]');
    await waitStatus(tab, /^Done/);
    const removedJson = await downloaded(tab, downloads, 'json', 'demo.json');
    const session = path.join(tmp, 'remove-session.txt');
    const removedOut = path.join(tmp, 'removed.json');
    // '#' starts a comment in a session file; the demo's measures are numbered from 1.
    writeFileSync(session, '--select 5-12 --start q=60 --stop q=120 --after next\n' +
      `--select 5-12 --remove --out ${removedOut}\n`);
    cli([session], 'session');
    check(existsSync(removedOut) && removedJson.equals(readFileSync(removedOut)),
      'Remove removes the records as fxhost run --remove does');
    check(await tableText(tab) !== tableBeforeRemove, 'the table shows the records gone');
    await tab.screenshot({ path: path.join(outDir, '4b-removed.png') });

    // Cancel after typing: nothing changes.
    await tab.click('#run');
    await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="10"]');
    await typeIntoField(tab, 10, '70');
    await typeIntoField(tab, 19, '130');
    await tab.click('#dialog [data-id="2"]');
    await tab.waitForSelector('#dialog-layer[hidden]');
    await settle(tab);
    check((await downloaded(tab, downloads, 'json', 'demo.json')).equals(removedJson), 'Cancel leaves the score as it was');

    // Ctrl+Z takes back the Remove (the Cancel was no run to undo), Ctrl+Shift+Z puts it back.
    await tab.click('#status');
    await tab.keyboard.down('Control');
    await tab.keyboard.press('z');
    await tab.keyboard.up('Control');
    await waitStatus(tab, /^Undone/);
    check(await tableText(tab) === tableBeforeRemove, 'Ctrl+Z gives the records back');
    await tab.keyboard.down('Control');
    await tab.keyboard.down('Shift');
    await tab.keyboard.press('z');
    await tab.keyboard.up('Shift');
    await tab.keyboard.up('Control');
    await waitStatus(tab, /^Redone/);
    check((await downloaded(tab, downloads, 'json', 'demo.json')).equals(removedJson), 'Ctrl+Shift+Z removes them again');

    // A corpus score: uploaded, run, downloaded, against fxhost run --out.
    const input = await tab.$('#upload');
    await input.uploadFile(corpusScore);
    await waitStatus(tab, /Click a measure/);
    check(await tab.$eval('#undo', (e) => e.disabled), 'a score just opened has no run to undo');
    const corpusName = path.basename(corpusScore).replace(/\.musicxml$/, '');
    const original = await downloaded(tab, downloads, 'musicxml', `${corpusName}.musicxml`);
    const tableOriginal = await tableText(tab);
    await clickMeasure(tab, 1);
    await clickMeasure(tab, 3, true);
    await tab.screenshot({ path: path.join(outDir, '5-corpus-selected.png') });
    check(await tab.$eval('#region', (e) => e.value) === '#2-#4', 'measures of a corpus score selected by clicks');
    await tab.click('#run');
    await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="10"]');
    await typeIntoField(tab, 10, '80');
    await typeIntoField(tab, 19, '100');
    await tab.click('#dialog [data-id="1"]');
    await waitStatus(tab, /^Done/);
    await tab.screenshot({ path: path.join(outDir, '6-corpus-result.png') });
    const afterRun = await downloaded(tab, downloads, 'musicxml', `${corpusName}.musicxml`);
    const tableAfterRun = await tableText(tab);
    const out = path.join(tmp, 'cli.musicxml');
    const midi = path.join(tmp, 'cli.mid');
    cli(['--score', corpusScore, '--select', '#2-#4', '--start', 'q=80', '--stop', 'q=100', '--out', out, '--midi', midi]);
    check(existsSync(out) && afterRun.equals(readFileSync(out)),
      'the downloaded MusicXML is what fxhost run --out writes');
    check(existsSync(midi) && (await downloaded(tab, downloads, 'midi', `${corpusName}.mid`)).equals(readFileSync(midi)),
      'the downloaded MIDI is what fxhost run --midi writes');
    const plot = (await downloaded(tab, downloads, 'plot', `${corpusName}-tempo.svg`)).toString();
    check(plot.startsWith('<svg') || plot.startsWith('<?xml'), 'the plot downloads as SVG', plot.slice(0, 40));

    // Undo and redo: the score goes back to the bytes before the run, and forward again.
    check(!original.equals(afterRun), 'the run changed the MusicXML');
    await tab.click('#undo');
    await waitStatus(tab, /^Undone/);
    await tab.screenshot({ path: path.join(outDir, '7-undone.png') });
    check(await tableText(tab) === tableOriginal, 'undo gives the table of before the run');
    check((await downloaded(tab, downloads, 'musicxml', `${corpusName}.musicxml`)).equals(original),
      'undo gives the MusicXML of before the run');
    check(await tab.$eval('#undo', (e) => e.disabled) && !(await tab.$eval('#redo', (e) => e.disabled)),
      'nothing more to undo; the run to redo');
    await tab.click('#redo');
    await waitStatus(tab, /^Redone/);
    check(await tableText(tab) === tableAfterRun, 'redo gives the table of after the run');
    check((await downloaded(tab, downloads, 'musicxml', `${corpusName}.musicxml`)).equals(afterRun),
      'redo gives the MusicXML of after the run');

    await partChosen(tab, downloads, corpusName, original, tmp);
    check(errors.length === 0, 'the page reports no script errors', errors.join('; '));
  } finally {
    await browser.close();
  }
}

const tmp = mkdtempSync('/tmp/fxhost-serve-test-');
const serverTmp = path.join(tmp, 'server');
mkdirSync(serverTmp);
let server = null;
try {
  // Long enough for a busy machine, short enough for the hung worker's wait.
  server = await startServer(fxhost, ['--worker-timeout', '10'], serverTmp);
  await securityChecks(server);
  await page(server, tmp);
  await workerFailures(server);
  await stopAndCheckFiles(server, serverTmp);
  server = null;
} catch (error) {
  failures.push(`stopped: ${error.stack || error}`);
} finally {
  if (server) server.child.kill('SIGKILL');
  rmSync(tmp, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.log(`\n${failures.length} failed:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('\nall checks hold');
