// fxhost serve under load, on loopback only: 8 sessions at once, each doing
// 50 runs of the plug-in through its dialog, with no error; the memory of
// each session's worker (its resident set, from /proc) is printed. Bounded
// in count; the time limit is CTest's.
//
//   node serve_load_test.mjs FXHOST
//
// Exits 0 when every check holds, 1 with the failed checks listed.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import http from 'node:http';

import { startServer } from './serve_harness.mjs';

const [fxhost] = process.argv.slice(2);
const sessionCount = 8;
const runsPerSession = 50;
const failures = [];
function check(condition, what, detail = '') {
  if (!condition) {
    console.log(`FAIL ${what}${detail ? `: ${detail}` : ''}`);
    failures.push(`${what}${detail ? `: ${detail}` : ''}`);
  }
  return condition;
}

const agent = new http.Agent({ keepAlive: true, maxSockets: sessionCount * 2 });
function post(server, target, body) {
  const text = JSON.stringify(body);
  const host = `127.0.0.1:${server.port}`;
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port: server.port, method: 'POST', path: target, agent,
      headers: {
        Host: host, Origin: `http://${host}`, 'X-Fxhost-Token': server.token,
        'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text),
      },
    }, (res) => {
      let data = '';
      res.on('data', (chunk) => { data += chunk; });
      res.on('end', () => {
        let answer = null;
        try { answer = JSON.parse(data); } catch { /* told below */ }
        resolve({ status: res.statusCode, answer, body: data });
      });
    });
    req.on('error', reject);
    req.end(text);
  });
}

// The server's child processes (pgrep fails when there are none).
function children(server) {
  try {
    return execFileSync('pgrep', ['-P', String(server.child.pid)], { encoding: 'utf8' })
      .split('\n').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

const residentKiB = (pid) => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1]);

// One session's runs: the dialog filled and confirmed, each run with another
// start tempo so that each one writes new records.
async function work(server, n) {
  const opened = await post(server, '/api/session', {});
  if (!check(opened.status === 200, `session ${n} starts`, opened.body)) return null;
  const session = opened.answer.session;
  const worker = (request) => post(server, '/api/worker', { session, ...request });
  // While the dialog waits, another request of the session is refused and
  // the dialog goes on.
  const dialog = await worker({ op: 'run', select: '#5-#12' });
  check(dialog.answer?.event === 'dialog', `session ${n}: the dialog opens`, dialog.body);
  const meanwhile = await worker({ op: 'engraving' });
  check(meanwhile.status === 409, `session ${n}: a request during the dialog is refused`, meanwhile.body);
  const cancelled = await worker({ op: 'cancel' });
  check(cancelled.answer?.event === 'result' && cancelled.answer.status === 1, `session ${n}: cancel ends the run`, cancelled.body);
  for (let i = 0; i < runsPerSession; ++i) {
    const shown = await worker({ op: 'run', select: '#5-#12' });
    if (!check(shown.answer?.event === 'dialog', `session ${n} run ${i}: the dialog`, shown.body)) return null;
    const result = await worker({ op: 'action', actions: `type 10 ${60 + (i % 30)}; type 19 120; click 1` });
    if (!check(result.answer?.event === 'result' && result.answer.status === 0 && result.answer.written.length > 0,
      `session ${n} run ${i}: done`, result.body)) return null;
  }
  const undone = await worker({ op: 'undo' });
  check(undone.answer?.event === 'state' && undone.answer.canUndo, `session ${n}: the last run undone`, undone.body);
  return session;
}

const tmp = mkdtempSync('/tmp/fxhost-serve-load-');
let server = null;
// A hang fails the test here, before CTest's limit, so that the server and
// its workers are not left behind.
const limit = setTimeout(() => {
  console.log('FAIL the load did not finish within 200 s');
  if (server) server.child.kill('SIGKILL');
  rmSync(tmp, { recursive: true, force: true });
  process.exit(1);
}, 200000);
limit.unref();
try {
  server = await startServer(fxhost, ['--max-sessions', String(sessionCount)], tmp, { inheritStderr: true });
  const before = new Set(children(server));
  const started = Date.now();
  const sessions = await Promise.all(Array.from({ length: sessionCount }, (_, n) => work(server, n)));
  const seconds = (Date.now() - started) / 1000;
  check(sessions.every(Boolean), 'every session did all its runs');
  const workers = children(server).filter((pid) => !before.has(pid));
  check(workers.length === sessionCount, 'a worker per session after the runs', workers.join(' '));
  const memory = workers.map(residentKiB);
  console.log(`${sessionCount} sessions x ${runsPerSession} runs in ${seconds.toFixed(1)} s`);
  console.log(`worker memory (resident, MiB): ${memory.map((k) => (k / 1024).toFixed(1)).join(' ')}`);
  console.log(`mean ${(memory.reduce((a, b) => a + b, 0) / memory.length / 1024).toFixed(1)} MiB a session`);
  const exited = new Promise((resolve) => server.child.on('exit', (code) => resolve(code)));
  server.child.kill('SIGINT');
  check(await exited === 0, 'SIGINT stops the server');
  server = null;
  check(readdirSync(tmp).length === 0, 'no session files are left', readdirSync(tmp).join(' '));
} catch (error) {
  failures.push(`stopped: ${error.stack || error}`);
} finally {
  if (server) server.child.kill('SIGKILL');
  agent.destroy();
  rmSync(tmp, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.log(`\n${failures.length} failed:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('all checks hold');
