import { readTempoMarks, tempoClock } from '/tempo_map.js';

// Hearing the region: the written notes as Verovio reads them, timed by the
// score's own tempo marks, played by a small Web Audio synthesizer, with the
// sounding notes lit on the engraved score. "Before" is the score as the last
// run found it, "after" the score shown now.
//
// The whole schedule is worked out before the first note sounds and kept in
// window.fxPlayback, so that what will be heard can be read back and checked.

const LOOKAHEAD = 0.2;       // seconds of notes handed to the audio clock at a time
const START_DELAY = 0.15;    // room for the first notes to be scheduled on time

// Verovio plays repeats by copying their measures and notes, whose ids it
// suffixes; the engraved score has the written one.
const written = (id) => id.replace(/-rend\d+$/, '');

// One timemap of a score, in the order it is played (repeats taken): where
// each note starts and stops and where each measure begins, in quarters from
// the start (qstamp).
function readTimemap(toolkit) {
  const entries = toolkit.renderToTimemap({ includeMeasures: true, includeRests: true });
  const offs = new Map();
  const measures = [];  // { id, index (in the written score), qstamp, end }, as played
  const indexes = new Map();
  for (const entry of entries) {
    for (const id of entry.off ?? []) offs.set(id, entry.qstamp);
    if (entry.measureOn) {
      const base = written(entry.measureOn);
      if (!indexes.has(base)) indexes.set(base, indexes.size);
      if (measures.length) measures.at(-1).end = entry.qstamp;
      measures.push({ id: entry.measureOn, index: indexes.get(base), qstamp: entry.qstamp, end: Infinity });
    }
  }
  return { entries, offs, measures, ties: readTies(toolkit) };
}

// The tempo marks as playback meets them, measure after measure.
function playedClock(measures, marks) {
  const byMeasure = new Map();
  for (const mark of marks) byMeasure.set(mark.measure, [...(byMeasure.get(mark.measure) ?? []), mark]);
  return tempoClock(measures.flatMap((measure) => (byMeasure.get(measure.index) ?? [])
    .map(({ offset, bpm }) => ({ quarter: measure.qstamp + offset, bpm }))));
}

// Tied notes: the note each tie ends on, by the note it starts from. The
// timemap starts every note, a tie's end among them; a player holds it on.
function readTies(toolkit) {
  const ties = new Map();
  for (const [tie] of toolkit.getMEI().matchAll(/<tie\b[^>]*>/g)) {
    const start = /\bstartid="#([^"]+)"/.exec(tie)?.[1];
    const end = /\bendid="#([^"]+)"/.exec(tie)?.[1];
    if (start && end && start !== end) ties.set(start, end);
  }
  return ties;
}

// A plucked, decaying tone that is close enough to a piano to follow a tune.
class Synth {
  constructor() {
    this.context = new AudioContext({ latencyHint: 'interactive' });
    this.output = new DynamicsCompressorNode(this.context, { threshold: -18, ratio: 4 });
    this.output.connect(this.context.destination);
    this.voices = new Set();
  }

  note(pitch, start, end) {
    const { context } = this;
    const frequency = 440 * 2 ** ((pitch - 69) / 12);
    const envelope = new GainNode(context, { gain: 0 });
    // Low notes louder than high ones, as the ear hears them.
    const peak = 0.22 * Math.min(1.4, Math.max(0.6, 1.2 - (pitch - 60) / 60));
    envelope.gain.setValueAtTime(0, start);
    envelope.gain.linearRampToValueAtTime(peak, start + 0.006);
    envelope.gain.setTargetAtTime(peak * 0.25, start + 0.006, 0.35);
    const release = Math.max(end, start + 0.05);
    envelope.gain.cancelAndHoldAtTime?.(release);
    envelope.gain.setTargetAtTime(0, release, 0.06);
    envelope.connect(this.output);
    const partials = [[1, 'triangle', 1], [2, 'sine', 0.25], [3, 'sine', 0.08]];
    const oscillators = partials.map(([multiple, type, level]) => {
      const oscillator = new OscillatorNode(context, { type, frequency: frequency * multiple });
      const gain = new GainNode(context, { gain: level });
      oscillator.connect(gain).connect(envelope);
      oscillator.start(start);
      oscillator.stop(release + 0.4);
      return oscillator;
    });
    const voice = { oscillators, envelope };
    this.voices.add(voice);
    oscillators[0].addEventListener('ended', () => { this.voices.delete(voice); envelope.disconnect(); });
  }

  silence() {
    const now = this.context.currentTime;
    for (const { oscillators, envelope } of this.voices) {
      envelope.gain.cancelScheduledValues(now);
      envelope.gain.setTargetAtTime(0, now, 0.02);
      for (const oscillator of oscillators) {
        try { oscillator.stop(now + 0.1); } catch { /* already stopped */ }
      }
    }
    this.voices.clear();
  }
}

export class Playback {
  // Toolkit: the class of Verovio's toolkit; module: its WebAssembly module;
  // shown: the toolkit that engraved the score on the page; score: its element.
  constructor({ Toolkit, module, shown, score, onChange }) {
    Object.assign(this, { Toolkit, module, shown, score, onChange });
    this.beforeText = null;  // the score as the last run found it
    this.shownText = null;
    this.maps = new Map();   // text -> its toolkit, timemap, clock and pitches; two scores at most
    this.synth = null;
    this.timers = [];
    this.lit = new Set();
    window.fxPlayback = { state: 'stopped', which: null, schedule: [], startedAt: null };
  }

  // The page has engraved a score; a run's result keeps the one before it.
  engraved(text) {
    this.stop();
    // The shown toolkit now holds the new score: what it timed before is gone.
    for (const [old, held] of this.maps) if (held.toolkit === this.shown) this.maps.delete(old);
    this.shownText = text;
    this.forget();
    this.onChange?.();
  }

  // Called as a run that changed the score finishes, before the page engraves again.
  ran() { this.beforeText = this.shownText; }

  // A new score: nothing came before it.
  opened() {
    this.stop();
    this.beforeText = null;
    this.forget();
    this.onChange?.();
  }

  canPlay(which) { return which === 'before' ? this.beforeText !== null : this.shownText !== null; }

  forget() {
    for (const [text, held] of this.maps) {
      if (text !== this.beforeText && text !== this.shownText) {
        if (held.toolkit !== this.shown) held.toolkit.destroy?.();
        this.maps.delete(text);
      }
    }
  }

  // The timemap of a score; the one shown comes from the toolkit that drew it.
  timing(text) {
    if (!this.maps.has(text)) {
      let toolkit = this.shown;
      if (text !== this.shownText) {
        toolkit = new this.Toolkit(this.module);
        toolkit.setOptions({ breaks: 'none', footer: 'none', header: 'none' });
        if (!toolkit.loadData(text)) throw new Error('Verovio could not read the score as it was before the run');
      }
      const map = readTimemap(toolkit);
      this.maps.set(text, { toolkit, map, seconds: playedClock(map.measures, readTempoMarks(text)), pitches: new Map() });
    }
    return this.maps.get(text);
  }

  // The quarters to play: from the measure played before the first selected
  // one (its first time) to the end of the last selected one (its first time
  // after that); the whole score when nothing is selected.
  span(shownMap) {
    const selected = [...this.score.querySelectorAll('g.measure.selected')];
    if (selected.length === 0) return { from: 0, to: Infinity };
    const { measures } = shownMap;
    const first = measures.findIndex((m) => m.id === selected[0].id);
    if (first < 0) return { from: 0, to: Infinity };
    const lastId = selected.at(-1).id;
    const last = measures.findIndex((m, i) => i >= first && written(m.id) === lastId);
    return { from: measures[Math.max(0, first - 1)].qstamp, to: last < 0 ? Infinity : measures[last].end };
  }

  // Every note to play: seconds from the start, the score's own seconds,
  // quarters from the start of the score, MIDI pitch, length.
  schedule(which) {
    const shown = this.timing(this.shownText);
    const played = which === 'before' ? this.timing(this.beforeText) : shown;
    const { from, to } = this.span(shown.map);
    const entries = played.map.entries.filter((e) => e.qstamp >= from - 1e-9 && e.qstamp < to - 1e-9);
    if (entries.length === 0) return { notes: [], cues: [] };
    const { seconds } = played;
    const origin = seconds(entries[0].qstamp);
    const { ties, offs } = played.map;
    // A tie begun before the lead-in has nothing to hold: its end is struck.
    const begun = new Set(entries.flatMap((e) => e.on ?? []));
    const held = new Set([...ties].filter(([start]) => begun.has(start)).map(([, end]) => end));
    const notes = [];
    for (const entry of entries) {
      const start = seconds(entry.qstamp);
      for (const id of entry.on ?? []) {
        if (held.has(id)) continue;
        // Verovio answers slowly (a millisecond or so a note): each is asked once.
        if (!played.pitches.has(id)) played.pitches.set(id, played.toolkit.getMIDIValuesForElement(id).pitch);
        const pitch = played.pitches.get(id);
        if (!(pitch > 0)) continue;
        let last = id;
        for (let n = 0; ties.has(last) && n < 1000; ++n) last = ties.get(last);
        const off = offs.get(last);
        const end = off === undefined ? start + 0.25 : seconds(off);
        notes.push({ time: start - origin, scoreTime: start, quarter: entry.qstamp, pitch, duration: end - start, id });
      }
    }
    // The cursor lights the notes of the score shown: the two scores share
    // their quarters (a run changes tempo, never notes), not their ids.
    const shownAt = new Map(shown.map.entries.map((e) => [e.qstamp.toFixed(6), e]));
    const cues = entries.map((entry) => {
      const match = shownAt.get(entry.qstamp.toFixed(6));
      return { time: seconds(entry.qstamp) - origin, on: match?.on ?? [], off: match?.off ?? [] };
    });
    return { notes, cues };
  }

  // Gives the number of notes it plays.
  play(which) {
    this.stop();
    if (!this.canPlay(which)) return 0;
    const { notes, cues } = this.schedule(which);
    window.fxPlayback.schedule = notes;
    if (notes.length === 0) return 0;
    this.synth ??= new Synth();
    const { context } = this.synth;
    context.resume();
    const startedAt = context.currentTime + START_DELAY;
    Object.assign(window.fxPlayback, { state: 'playing', which, schedule: notes, startedAt });
    this.score.classList.add('playing');
    this.onChange?.();
    let next = 0;
    const feed = () => {
      const horizon = context.currentTime + LOOKAHEAD;
      for (; next < notes.length && startedAt + notes[next].time < horizon; ++next) {
        const note = notes[next];
        this.synth.note(note.pitch, startedAt + note.time, startedAt + note.time + note.duration);
      }
    };
    feed();
    this.timers.push(setInterval(feed, 40));
    const last = notes.reduce((end, n) => Math.max(end, n.time + n.duration), 0);
    let cue = 0;
    const draw = () => {
      const now = context.currentTime - startedAt;
      for (; cue < cues.length && cues[cue].time <= now; ++cue) this.light(cues[cue]);
      if (now > last + 0.3) return this.stop();
      this.frame = requestAnimationFrame(draw);
    };
    this.frame = requestAnimationFrame(draw);
    return notes.length;
  }

  light({ on, off }) {
    for (const id of off.map(written)) {
      document.getElementById(id)?.classList.remove('playing');
      this.lit.delete(id);
    }
    for (const id of on.map(written)) {
      const note = document.getElementById(id);
      if (!note) continue;
      note.classList.add('playing');
      this.lit.add(id);
    }
    // Keep the sounding measure in sight, as a page turner would.
    const measure = on.length ? document.getElementById(written(on[0]))?.closest('g.measure') : null;
    if (measure && measure !== this.followed) {
      this.followed = measure;
      const box = measure.getBoundingClientRect();
      const pane = this.score.getBoundingClientRect();
      if (box.top < pane.top || box.bottom > pane.bottom) measure.scrollIntoView({ block: 'center' });
    }
  }

  stop() {
    for (const timer of this.timers) clearInterval(timer);
    this.timers = [];
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = null;
    this.followed = null;
    this.synth?.silence();
    for (const id of this.lit) document.getElementById(id)?.classList.remove('playing');
    this.lit.clear();
    this.score?.classList.remove('playing');
    if (window.fxPlayback?.state === 'playing') {
      window.fxPlayback.state = 'stopped';
      this.onChange?.();
    }
  }
}
