// fxhost serve's page: the score engraved by Verovio, a region chosen on it,
// the plug-in's own dialog worked through the server, and what came of it.
import { drawDialog } from '/dialog.js';
import { Playback } from '/playback.js';
import { selectable } from '/selection.js';
import { downloadPlot, downloadScore } from '/downloads.js';
import { setupHistory } from '/history.js';
import createVerovioModule from '/verovio/verovio-module.mjs';
import { VerovioToolkit } from '/verovio/verovio.mjs';

const $ = (selector) => document.querySelector(selector);
const token = new URLSearchParams(location.hash.slice(1)).get('token') || '';
let session = '';
let toolkit = null;
let playback = null;
let measures = [];      // the engraved measures, in score order
let anchor = null;      // the measure a shift-click extends from
let scoreName = '';     // the open score's name, for the downloads' file names
let plot = '';          // the last run's tempo curve (SVG)

function status(text, error = false) {
  $('#status').textContent = text;
  $('#status').classList.toggle('error', error);
}

async function call(path, options = {}) {
  const response = await fetch(path, {
    ...options, headers: { 'X-Fxhost-Token': token, ...(options.headers || {}) },
  });
  if (!response.ok) {
    let message = `${response.status} ${response.statusText}`;
    try { message = (await response.json()).error || message; } catch { /* not JSON */ }
    throw new Error(message);
  }
  return response;
}

// While the worker is asked, the page is busy (tests wait for it to settle).
let busy = 0;
async function worker(request) {
  document.body.dataset.busy = ++busy;
  try {
    const response = await call('/api/worker', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ session, ...request }),
    });
    return await response.json();
  } finally {
    document.body.dataset.busy = --busy;
  }
}

function enable(on) {
  $('#run').disabled = !on;
  $('#part').disabled = !on;
  for (const button of document.querySelectorAll('.downloads button')) {
    button.disabled = !on || (button.dataset.format === 'plot' && !plot);
  }
  if (!on) undoRedo.disable();
}

async function engrave() {
  const answer = await worker({ op: 'engraving' });
  const text = answer.musicxml ?? new TextDecoder().decode(Uint8Array.from(atob(answer.base64), (c) => c.charCodeAt(0)));
  // Pages as wide as the score's pane, so that it scrolls only down.
  const scale = 40;
  const width = Math.max(800, Math.floor(($('#score').clientWidth - 24) * 100 / scale));
  toolkit.setOptions({
    pageWidth: width, pageHeight: Math.round(width * 1.414), scale, adjustPageHeight: true,
    svgAdditionalAttribute: ['measure@n'], footer: 'none', header: 'none',
  });
  if (!toolkit.loadData(text)) throw new Error('Verovio could not engrave this score');
  playback.engraved(text);
  const pages = [];
  for (let page = 1; page <= toolkit.getPageCount(); ++page) {
    const div = document.createElement('div');
    div.className = 'page';
    div.innerHTML = toolkit.renderToSVG(page);
    pages.push(div);
  }
  $('#score').replaceChildren(...pages);
  measures = [...$('#score').querySelectorAll('g.measure')];
  // A measure is clicked anywhere in its box, not only on its ink: a rect
  // behind it takes the clicks and shows the selection.
  measures.forEach((g, index) => {
    const box = g.getBBox();
    const hit = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
    for (const [key, value] of Object.entries({ x: box.x, y: box.y, width: box.width, height: box.height })) {
      hit.setAttribute(key, value);
    }
    hit.setAttribute('class', 'hit');
    g.prepend(hit);
    selectable(g, index, select);
  });
  highlight();
}

// The region box holds what the CLI's --select takes; measures are named by
// their place (#N), which no printed number can make ambiguous.
function select(index, extend) {
  if (!extend || anchor === null) anchor = index;
  const [from, to] = [Math.min(anchor, index), Math.max(anchor, index)];
  $('#region').value = from === to ? `#${from + 1}` : `#${from + 1}-#${to + 1}`;
  highlight();
}

function highlight() {
  const match = /^#(\d+)(?:-#(\d+))?$/.exec($('#region').value.trim());
  const from = match ? Number(match[1]) - 1 : -1;
  const to = match ? Number(match[2] ?? match[1]) - 1 : -2;
  measures.forEach((g, index) => g.classList.toggle('selected', index >= from && index <= to));
}

function showEvent(answer) {
  if (answer.event === 'dialog') return showDialog(answer);
  $('#dialog-layer').hidden = true;
  $('#box-layer').hidden = true;
  if (answer.event === 'result') return showResult(answer);
  status(answer.message || 'unexpected answer', true);
}

let lastLine = '';
async function act(line) {
  lastLine = line;
  try {
    showEvent(await worker({ op: 'action', actions: line }));
  } catch (error) {
    ended(error);
  }
}

function showDialog(answer) {
  const layer = $('#dialog-layer');
  if (answer.dialog) {
    layer.hidden = false;
    drawDialog($('#dialog'), answer.dialog, answer.refused, act);
  }
  const boxLayer = $('#box-layer');
  boxLayer.hidden = !answer.box;
  if (answer.box) {
    $('#box-text').textContent = answer.box.text;
    const buttons = answer.box.answers.map((word) => {
      const button = document.createElement('button');
      button.textContent = word[0].toUpperCase() + word.slice(1);
      button.addEventListener('click', () => act(`answer ${word}`));
      return button;
    });
    $('#box-answers').replaceChildren(...buttons);
    buttons.at(-1)?.focus();
  }
  const focused = answer.dialog?.controls.find((c) => c.id === answer.dialog.focus);
  const pressedOk = /(^|; )click 1$/.test(lastLine);
  lastLine = '';
  if (answer.box) {
    status('The plug-in asks…');
  } else if (pressedOk && focused) {
    // The plug-in gives no message for some input: it moves the focus back.
    status(`The plug-in did not take the input: it moved the focus back to ${focused.label}`, true);
  } else {
    status('The plug-in\'s dialog is open');
  }
}

function cell(row, text) {
  const td = document.createElement('td');
  td.textContent = text;
  row.append(td);
}

function showPlot(svg) {
  plot = svg || '';
  $('.downloads button[data-format="plot"]').disabled = !plot;
  if (!plot) return $('#plot').replaceChildren();
  const image = document.createElement('img');
  image.alt = 'The tempo curve';
  image.src = URL.createObjectURL(new Blob([plot], { type: 'image/svg+xml' }));
  $('#plot').replaceChildren(image);
}

function showRecords(records, writtenRows) {
  const written = new Set(writtenRows.map((r) => `${r.measure}/${r.index}`));
  const rows = records.map((r) => {
    const row = document.createElement('tr');
    if (written.has(`${r.measure}/${r.index}`)) row.className = 'written';
    cell(row, written.has(`${r.measure}/${r.index}`) ? '+' : '');
    cell(row, r.label);
    cell(row, r.position);
    cell(row, r.quarterBpm.toFixed(2));
    return row;
  });
  $('#table tbody').replaceChildren(...rows);
}

// The score after undo or redo: its records, and engraved again.
async function showState(state) {
  const what = state.action === 'undo' ? 'Undone' : 'Redone';
  $('#results').hidden = false;
  $('#outcome').textContent = `${what}: removed ${state.removed.length}, wrote ${state.written.length} tempo records.`;
  showRecords(state.records, state.written);
  // The curve and the report were the run's, which the score no longer shows.
  showPlot('');
  $('#timing').replaceChildren();
  $('#warnings').replaceChildren();
  $('#report').textContent = '';
  // "Play before" then plays the score as it was before this step.
  playback.ran();
  await engrave();
  status(`${what}: the score below has the tempo records of ${state.action === 'undo' ? 'before' : 'after'} the run`);
}

async function showResult(result) {
  undoRedo.update(result);
  $('#results').hidden = false;
  const done = result.status === 0;
  $('#outcome').textContent = done
    ? `Removed ${result.removed.length}, wrote ${result.written.length} tempo records.`
    : (result.errors.join(' ') || 'Nothing was done.');
  showRecords(result.after, result.written);
  if (result.plot) showPlot(result.plot);
  const seconds = (s) => (s >= 60 ? `${Math.floor(s / 60)}:${(s % 60).toFixed(2).padStart(5, '0')}` : `${s.toFixed(2)} s`);
  const timing = [];
  for (const [what, key] of [['Region', 'region'], ['Whole score', 'score']]) {
    if (result.timingBefore[key] === undefined) continue;
    const dt = document.createElement('dt');
    dt.textContent = what;
    const dd = document.createElement('dd');
    dd.textContent = `${seconds(result.timingBefore[key])} before, ${seconds(result.timingAfter[key])} after`;
    timing.push(dt, dd);
  }
  $('#timing').replaceChildren(...timing);
  $('#warnings').replaceChildren(...result.warnings.map((w) => {
    const li = document.createElement('li');
    li.textContent = w.replace(/^fxhost: warning: /, '');
    return li;
  }));
  $('#report').textContent = result.report;
  status(done ? 'Done: the score below has the new tempo records' : 'The plug-in left the score as it was', !done);
  if (done) {
    playback.ran();
    await engrave();
  }
}

// The parts of a score with more than one, offered by number and name; the
// id only tells apart parts whose names are missing or the same.
let partIds = [];
function showParts(parts) {
  partIds = parts.map((p) => p.id);
  const names = parts.map((p) => p.name.trim());
  const options = parts.map((part, index) => {
    const name = names[index];
    const unclear = !name || names.indexOf(name) !== names.lastIndexOf(name);
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = [`${index + 1}`, name, unclear && part.id ? `(${part.id})` : '', part.shown ? '' : '(not printed)']
      .filter(Boolean).join(' ');
    return option;
  });
  $('#part').replaceChildren(...options);
  $('#part').value = '0';
  $('#part-choice').hidden = parts.length < 2;
}

// The part as the worker takes it: its id, which it looks for first; the
// number where the id is missing or shared (an empty one would mean the top
// part). Nothing for the top part, as before.
function chosenPart() {
  const index = Number($('#part').value || 0);
  if ($('#part-choice').hidden || index <= 0 || index >= partIds.length) return {};
  const id = partIds[index];
  return { part: id && partIds.indexOf(id) === partIds.lastIndexOf(id) ? id : String(index + 1) };
}

async function run() {
  try {
    status('Running the plug-in…');
    showEvent(await worker({ op: 'run', select: $('#region').value.trim(), ...chosenPart() }));
  } catch (error) {
    ended(error);
  }
}

async function download(format) {
  try {
    if (format === 'plot') return downloadPlot(plot, scoreName);
    await downloadScore(call, session, format, scoreName);
  } catch (error) {
    status(error.message, true);
  }
}

function ended(error) {
  $('#dialog-layer').hidden = true;
  $('#box-layer').hidden = true;
  status(error.message, true);
  if (/session has ended/.test(error.message)) enable(false);
}

async function opened(answer) {
  measures = [];
  anchor = null;
  $('#region').value = '';
  $('#results').hidden = true;
  playback.opened();
  scoreName = answer.name;
  showPlot('');
  showRecords(answer.records, []);
  showParts(answer.parts || []);
  undoRedo.update(answer);
  status(`Engraving ${answer.name} (${answer.measures} measures)…`);
  await engrave();
  const warnings = answer.warnings.length ? ` (${answer.warnings.join('; ')})` : '';
  status(`${answer.name}: ${answer.measures} measures. Click a measure, shift-click another or drag across them to select a region.${warnings}`);
  enable(true);
}

async function upload(file) {
  try {
    status(`Opening ${file.name}…`);
    const response = await call(`/api/open?session=${session}&name=${encodeURIComponent(file.name)}`, {
      method: 'POST', headers: { 'Content-Type': 'application/octet-stream' }, body: file,
    });
    await opened(await response.json());
  } catch (error) {
    status(error.message, true);
  }
}

async function start() {
  try {
    // Verovio compiles while the server starts the session's worker.
    const [module, answer] = await Promise.all([
      createVerovioModule(), call('/api/session', { method: 'POST' }).then((response) => response.json()),
    ]);
    toolkit = new VerovioToolkit(module);
    playback = new Playback({ Toolkit: VerovioToolkit, module, shown: toolkit, score: $('#score'), onChange: playButtons });
    session = answer.session;
    await opened(answer);
  } catch (error) {
    status(error.message, true);
  }
}

function playButtons() {
  const playing = window.fxPlayback.state === 'playing';
  $('#play-before').disabled = !playback.canPlay('before');
  $('#play-after').disabled = !playback.canPlay('after');
  $('#play-stop').disabled = !playing;
  $('#play-after').textContent = playback.canPlay('before') ? 'Play after' : 'Play';
}

const undoRedo = setupHistory({ worker, shown: showState, failed: ended });
$('#run').addEventListener('click', run);
function play(which) {
  try {
    if (playback.play(which) === 0) status('Nothing to play in these measures (a score not read from MusicXML is engraved as rests)');
  } catch (error) {
    status(error.message, true);
  }
}
$('#play-before').addEventListener('click', () => play('before'));
$('#play-after').addEventListener('click', () => play('after'));
$('#play-stop').addEventListener('click', () => playback.stop());
$('#region').addEventListener('input', highlight);
$('#region').addEventListener('keydown', (event) => { if (event.key === 'Enter') run(); });
$('#upload').addEventListener('change', (event) => event.target.files[0] && upload(event.target.files[0]));
for (const button of document.querySelectorAll('.downloads button')) {
  button.addEventListener('click', () => download(button.dataset.format));
}
window.addEventListener('pagehide', () => {
  if (session) fetch(`/api/close?session=${session}`, { method: 'POST', headers: { 'X-Fxhost-Token': token }, keepalive: true });
});
start();
