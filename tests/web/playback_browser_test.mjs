// Hearing a run in the browser: measures chosen by dragging across the
// engraved score, an accelerando run through the plug-in's dialog, and the
// notes the page then plays, before and after, against the tempo map that
// `fxhost run --midi` writes for the same run: every note must sound when
// fxhost's tempo map says its place in the score is reached.
//
//   node playback_browser_test.mjs FXHOST NODE_MODULES CORPUS_DIR OUT_DIR
//
// CORPUS_DIR: the shared MusicXML corpus (the scores of CASES below).
//
// Exits 0 when every check holds, 1 with the failed checks listed, 77 when
// there is no Chromium to run.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { accelerandoInDialog, chromium, puppeteerOrSkip, settle, startServer, waitStatus } from './serve_harness.mjs';

const [fxhost, modules, corpusArg, outDir] = process.argv.slice(2);
const corpus = path.resolve(corpusArg);

// Eight measures of four quarter notes, a tempo mark, measures 3 to 5
// repeated: played 1 2 3 4 5 3 4 5 6 7 8.
function repeatScore() {
  const steps = ['C', 'D', 'E', 'F', 'G', 'A', 'B', 'C'];
  let measures = '';
  for (let m = 1; m <= 8; ++m) {
    measures += `<measure number="${m}">`;
    if (m === 1) measures += '<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes><direction placement="above"><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>100</per-minute></metronome></direction-type><sound tempo="100"/></direction>';
    if (m === 3) measures += '<barline location="left"><bar-style>heavy-light</bar-style><repeat direction="forward"/></barline>';
    for (let n = 0; n < 4; ++n) {
      measures += `<note><pitch><step>${steps[(m + n) % 8]}</step><octave>${4 + Math.floor((m + n) / 8)}</octave></pitch><duration>1</duration><type>quarter</type></note>`;
    }
    if (m === 5) measures += '<barline location="right"><bar-style>light-heavy</bar-style><repeat direction="backward"/></barline>';
    measures += '</measure>\n';
  }
  return `<?xml version="1.0" encoding="UTF-8"?>\n<score-partwise version="4.0"><part-list><score-part id="P1"><part-name>Piano</part-name></score-part></part-list><part id="P1">\n${measures}</part></score-partwise>\n`;
}

// Scores, the region run (an accelerando from q=60 to q=120) and played, and
// the measures playback must cover, counted as played (repeats taken): the
// one before the region to the region's last. `before`: a region whose run
// leaves the tempo of the played measures as it was.
const CASES = [
  {
    name: 'a quartet', score: 'Mozart_String_Quartet_in_G_K._387_1st_Mvmnt_excerpt.musicxml',
    region: [5, 12], played: [4, 12], before: '#13', writtenOnce: true,
  },
  {
    // The region's #4 and #5 are played at 4 and 5 (and again at 7 and 8), its #6 at 9.
    name: 'across a repeat', score: 'repeat.musicxml', text: repeatScore(),
    region: [4, 6], played: [3, 9], before: '#8', writtenOnce: false,
  },
];
const puppeteer = puppeteerOrSkip(modules);
mkdirSync(outDir, { recursive: true });
const failures = [];
function check(condition, what, detail = '') {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(`${what}${detail ? `: ${detail}` : ''}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Within this of fxhost's time a note counts as on time: well under what an
// ear hears, well over Verovio's whole milliseconds.
const TOLERANCE = 0.003;

// ---- fxhost's tempo map, read back from its Standard MIDI File ---------------

function readTempoMap(bytes) {
  let at = 0;
  const u32 = () => { const v = bytes.readUInt32BE(at); at += 4; return v; };
  const u16 = () => { const v = bytes.readUInt16BE(at); at += 2; return v; };
  const varlen = () => {
    let value = 0;
    for (;;) {
      const byte = bytes[at++];
      value = value * 128 + (byte & 0x7f);
      if (!(byte & 0x80)) return value;
    }
  };
  if (bytes.toString('latin1', 0, 4) !== 'MThd') throw new Error('not a MIDI file');
  at = 8;
  u16();
  const tracks = u16();
  const division = u16();
  const tempos = [];
  const meters = [];
  for (let t = 0; t < tracks; ++t) {
    if (bytes.toString('latin1', at, at + 4) !== 'MTrk') throw new Error('no MIDI track where one should be');
    at += 4;
    const end = u32() + at;
    let tick = 0;
    let running = 0;
    while (at < end) {
      tick += varlen();
      let status = bytes[at];
      if (status & 0x80) ++at; else status = running;
      if (status === 0xff) {
        const type = bytes[at++];
        const length = varlen();
        if (type === 0x51) tempos.push({ tick, microseconds: bytes.readUIntBE(at, 3) });
        if (type === 0x58) meters.push({ tick, quarters: (bytes[at] * 4) / 2 ** bytes[at + 1] });
        at += length;
      } else if (status === 0xf0 || status === 0xf7) {
        at += varlen();
      } else {
        running = status;
        at += (status & 0xf0) === 0xc0 || (status & 0xf0) === 0xd0 ? 1 : 2;
      }
    }
  }
  tempos.sort((a, b) => a.tick - b.tick);
  meters.sort((a, b) => a.tick - b.tick);
  // Seconds from the start of the score to a place given in quarters.
  const seconds = (quarters) => {
    const target = quarters * division;
    let time = 0;
    let tick = 0;
    let microseconds = 500000;
    for (const tempo of tempos) {
      if (tempo.tick >= target) break;
      time += ((tempo.tick - tick) * microseconds) / division / 1e6;
      tick = tempo.tick;
      microseconds = tempo.microseconds;
    }
    return time + ((target - tick) * microseconds) / division / 1e6;
  };
  // Where measure n (1 for the first) begins, in quarters, from the meters.
  const measureStart = (n) => {
    let quarters = 0;
    let length = 4;
    let index = 0;
    for (let measure = 1; measure < n; ++measure) {
      while (index < meters.length && meters[index].tick <= quarters * division + 1e-6) length = meters[index++].quarters;
      quarters += length;
    }
    return quarters;
  };
  return { seconds, measureStart, tempos };
}

function tempoMapOf(score, args, tmp) {
  const file = path.join(tmp, `tempo-${Math.random().toString(16).slice(2)}.mid`);
  try {
    execFileSync(fxhost, ['run', '--score', score, ...args, '--midi', file], { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    throw new Error(`fxhost run ${args.join(' ')} failed: ${error.stderr}`);
  }
  return readTempoMap(readFileSync(file));
}

// Notes a player strikes in measures first to last (1 for the first) of a
// plain MusicXML file: pitched, not the end of a tie, every part.
function struckNotes(text, first, last) {
  let count = 0;
  for (const [part] of text.matchAll(/<part\b[^>]*>[\s\S]*?<\/part>/g)) {
    const measures = [...part.matchAll(/<measure\b[\s\S]*?<\/measure>/g)].slice(first - 1, last);
    for (const [measure] of measures) {
      for (const [note] of measure.matchAll(/<note\b[\s\S]*?<\/note>/g)) {
        if (/<pitch>/.test(note) && !/<tie type="stop"/.test(note)) ++count;
      }
    }
  }
  return count;
}

// ---- the page --------------------------------------------------------------


// The middle of an engraved measure's box (0 for the first), in the window.
function measureCentre(tab, index) {
  return tab.$$eval('#score g.measure > rect.hit', (rects, i) => {
    const r = rects[i].getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, index);
}

// Presses on one measure, moves across the score as a hand does, releases on another.
async function drag(tab, from, to) {
  const start = await measureCentre(tab, from);
  const end = await measureCentre(tab, to);
  await tab.mouse.move(start.x, start.y);
  await tab.mouse.down();
  await tab.mouse.move(end.x, end.y, { steps: 12 });
  await tab.mouse.up();
}

const DRAGS = [
  { name: 'a drag forward selects from where it began to where it ended', from: 2, to: 6, region: '#3-#7' },
  { name: 'a drag backward selects the same way round', from: 10, to: 7, region: '#8-#11' },
  { name: 'a press and release in one measure selects that measure', from: 6, to: 6, region: '#7' },
  { name: 'a drag from the first measure to the last selects them all', from: 0, to: 12, region: '#1-#13' },
  { name: 'a drag from one system into the next selects across the break', from: 4, to: 11, region: '#5-#12' },
];

async function dragSelection(tab) {
  for (const { name, from, to, region } of DRAGS) {
    await drag(tab, from, to);
    const [first, last] = region.slice(1).split('-#').map(Number);
    const selected = await tab.$$eval('#score g.measure', (gs) => gs.flatMap((g, i) => (g.classList.contains('selected') ? [i + 1] : [])));
    const got = await tab.$eval('#region', (e) => e.value);
    const expected = Array.from({ length: (last ?? first) - first + 1 }, (_, i) => first + i);
    check(got === region && selected.join() === expected.join(), name, `region ${got}, highlighted ${selected.join()}`);
  }
}

// Oscillators the page starts, as the audio graph gets them: the frequency
// and the audio clock's time each is to sound at.
function listenToOscillators() {
  window.startedOscillators = [];
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function startAndRecord(when = 0, ...rest) {
    window.startedOscillators.push({ frequency: this.frequency.value, when });
    return start.call(this, when, ...rest);
  };
}

const frequencyOf = (pitch) => 440 * 2 ** ((pitch - 69) / 12);

// Plays `which` and checks each note's time against the tempo map.
async function checkPlayback(tab, which, map, { name, score, region: [first, last], played, writtenOnce }) {
  which = `${name}, ${which}`;
  await tab.evaluate(() => { window.startedOscillators = []; });
  await tab.click(which.endsWith('before') ? '#play-before' : '#play-after');
  const playback = await tab.evaluate(() => window.fxPlayback);
  const notes = playback.schedule;
  check(playback.state === 'playing' && which.endsWith(playback.which) && notes.length > 0, `${which}: playing starts`,
    JSON.stringify({ state: playback.state, which: playback.which, notes: notes.length }));
  if (notes.length === 0) return notes;

  const from = map.measureStart(played[0]);
  const to = map.measureStart(played[1] + 1);
  const quarters = notes.map((n) => n.quarter);
  check(Math.min(...quarters) === from && Math.max(...quarters) < to,
    `${which}: the notes played run from the measure before the region to its end`,
    `quarters ${Math.min(...quarters)}..${Math.max(...quarters)}, region with lead-in ${from}..${to}`);
  check(notes.some((n) => n.quarter >= map.measureStart(first)), `${which}: the region's own notes are played`);
  if (writtenOnce) {
    const struck = struckNotes(readFileSync(score, 'utf8'), first - 1, last);
    check(notes.length === struck, `${which}: each note struck once, a tied one held`, `${notes.length} played, ${struck} written`);
  }

  const late = notes.filter((n) => Math.abs(n.scoreTime - map.seconds(n.quarter)) > TOLERANCE);
  check(late.length === 0, `${which}: every note is where fxhost's tempo map puts its place in the score`,
    late.slice(0, 5).map((n) => `quarter ${n.quarter}: ${n.scoreTime} s, fxhost ${map.seconds(n.quarter).toFixed(4)} s`).join('; '));
  const origin = map.seconds(from);
  const offset = notes.filter((n) => Math.abs(n.time - (map.seconds(n.quarter) - origin)) > TOLERANCE);
  check(offset.length === 0, `${which}: played from the start of the lead-in, every note keeps its time`,
    offset.slice(0, 5).map((n) => `quarter ${n.quarter}: ${n.time} s after the start`).join('; '));

  // What reached the audio graph in the first seconds is what was scheduled.
  await sleep(2500);
  await tab.screenshot({ path: path.join(outDir, `playing-${which.replace(/\W+/g, '-')}.png`) });
  const lit = await tab.$$eval('#score g.note.playing', (gs) => gs.length);
  check(lit > 0, `${which}: the sounding notes are lit on the score`);
  const started = await tab.evaluate(() => window.startedOscillators);
  const due = notes.filter((n) => n.time < 1.5);
  const missing = due.filter((n) => !started.some((o) => Math.abs(o.when - (playback.startedAt + n.time)) < 1e-6
    && Math.abs(o.frequency - frequencyOf(n.pitch)) < 0.01));
  check(due.length > 0 && missing.length === 0, `${which}: the first notes sound at their times and pitches`,
    `${missing.length} of ${due.length} missing, e.g. ${JSON.stringify(missing[0])}`);

  await tab.click('#play-stop');
  const stopped = await tab.evaluate(() => ({
    state: window.fxPlayback.state, lit: document.querySelectorAll('#score g.note.playing').length,
  }));
  check(stopped.state === 'stopped' && stopped.lit === 0, `${which}: Stop stops and clears the cursor`, JSON.stringify(stopped));
  return notes;
}

async function page(server, tmp) {
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
      `--user-data-dir=${mkdtempSync(path.join(tmp, 'chromium-'))}`],
  });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 800 });
    const errors = [];
    tab.on('pageerror', (error) => errors.push(error.message));
    // Verovio logs what it makes of a score as errors of its own; they are not the page's.
    tab.on('console', (message) => {
      if (message.type() === 'error' && !/^\[(Error|Warning)\] /.test(message.text())) errors.push(message.text());
    });
    await tab.evaluateOnNewDocument(listenToOscillators);
    await tab.goto(server.url);
    await waitStatus(tab, /Click a measure/);
    check(await tab.$eval('#play-before', (b) => b.disabled), 'before any run there is nothing to play "before"');

    await dragSelection(tab);
    await tab.screenshot({ path: path.join(outDir, 'dragged.png') });

    for (const [index, testCase] of CASES.entries()) {
      const { name, score, region: [first, last], before } = testCase;
      if (index > 0) {
        await (await tab.$('#upload')).uploadFile(score);
        await waitStatus(tab, /Click a measure/);
        check(await tab.$eval('#play-before', (b) => b.disabled), `${name}: a score just opened has nothing to play "before"`);
      }
      await tab.click('#region');
      await tab.$eval('#region', (e) => e.select());
      await tab.keyboard.type(`#${first}-#${last}`);

      // The score as it is now is what "before" must play after the run: a
      // run on measures after the ones played leaves their tempo map as it is.
      const scoreFile = score;
      const beforeMap = tempoMapOf(scoreFile, ['--select', before, '--start', 'q=90', '--stop', 'q=70'], tmp);
      await tab.click('#run');
      await tab.waitForSelector('#dialog-layer:not([hidden]) #dialog [data-id="10"]').catch(async (error) => {
        throw new Error(`${error.message}; region ${await tab.$eval('#region', (e) => e.value)}; status: ${await tab.$eval('#status', (e) => e.textContent)}`);
      });
      await accelerandoInDialog(tab, '60', '120');
      await waitStatus(tab, /^Done/);

      const afterMap = tempoMapOf(scoreFile,
        ['--select', `#${first}-#${last}`, '--start', 'q=60', '--stop', 'q=120', '--after', 'next'], tmp);
      const after = await checkPlayback(tab, 'after', afterMap, testCase);
      const beforeNotes = await checkPlayback(tab, 'before', beforeMap, testCase);
      const notesOf = (notes) => notes.map((n) => `${n.quarter}:${n.pitch}`).join(' ');
      check(notesOf(beforeNotes) === notesOf(after), `${name}: before and after play the same notes`);
      const span = (notes) => Math.max(...notes.map((n) => n.time));
      check(span(beforeNotes) !== span(after), `${name}: before and after differ in time`, `${span(beforeNotes)} / ${span(after)}`);
    }
    check(errors.length === 0, 'the page reports no script errors', errors.slice(0, 5).join('; '));
  } finally {
    await browser.close();
  }
}

const tmp = mkdtempSync('/tmp/fxhost-playback-test-');
const serverTmp = path.join(tmp, 'server');
mkdirSync(serverTmp);
let server = null;
try {
  for (const testCase of CASES) {
    testCase.score = testCase.text ? path.join(tmp, testCase.score) : path.join(corpus, testCase.score);
    if (testCase.text) writeFileSync(testCase.score, testCase.text);
  }
  server = await startServer(fxhost, ['--worker-timeout', '30', '--score', CASES[0].score], serverTmp);
  await page(server, tmp);
} catch (error) {
  failures.push(`stopped: ${error.stack || error}`);
} finally {
  if (server) {
    const exited = new Promise((resolve) => server.child.on('exit', resolve));
    server.child.kill('SIGINT');
    await exited;
  }
  rmSync(tmp, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.log(`\n${failures.length} failed:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('\nall checks hold');
