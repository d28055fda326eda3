// The tempo a MusicXML score is written to be played at: every <sound
// tempo> (in a direction, or standing alone in a measure, as fxhost writes
// its tempo records), placed by its measure and its quarters into it.
// Verovio's own timing reads only the first kind, so playback times the
// notes from these marks instead, met in the order the measures are played.

const DEFAULT_BPM = 120;  // MusicXML's tempo before any mark

function number(element, name) {
  const child = [...element.children].find((c) => c.localName === name);
  const value = child ? Number(child.textContent.trim()) : NaN;
  return Number.isFinite(value) ? value : null;
}

// [{ measure (0 for the first), offset (quarters), bpm }] in score order;
// the last mark at a place wins.
export function readTempoMarks(text) {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length) return [];
  const marks = new Map();
  const mark = (measure, offset, sound) => {
    const bpm = Number(sound.getAttribute('tempo'));
    if (sound.hasAttribute('tempo') && bpm > 0 && Number.isFinite(bpm)) {
      marks.set(`${measure}:${offset.toFixed(9)}`, { measure, offset: Math.max(offset, 0), bpm });
    }
  };
  for (const part of doc.documentElement.children) {
    if (part.localName !== 'part') continue;
    let divisions = 1;
    let index = -1;
    for (const measure of part.children) {
      if (measure.localName !== 'measure') continue;
      ++index;
      // Quarters from the start of the measure: divisions may change within it.
      let at = 0;
      const quarters = (element, name) => (number(element, name) ?? 0) / divisions;
      for (const element of measure.children) {
        switch (element.localName) {
          case 'attributes':
            divisions = number(element, 'divisions') || divisions;
            break;
          case 'note': {
            // A chord's later notes sound with its first, which moved the place on.
            const skip = [...element.children].some((c) => c.localName === 'chord' || c.localName === 'grace');
            if (!skip) at += quarters(element, 'duration');
            break;
          }
          case 'backup':
            at -= quarters(element, 'duration');
            break;
          case 'forward':
            at += quarters(element, 'duration');
            break;
          case 'direction': {
            const offset = quarters(element, 'offset');
            for (const sound of element.children) {
              if (sound.localName === 'sound') mark(index, at + offset, sound);
            }
            break;
          }
          case 'sound':
            mark(index, at + quarters(element, 'offset'), element);
            break;
          default:
            break;
        }
      }
    }
  }
  return [...marks.values()].sort((a, b) => a.measure - b.measure || a.offset - b.offset);
}

// Seconds from the start to a place in quarters, given the marks as playback
// meets them ([{ quarter, bpm }], in order).
export function tempoClock(marks) {
  const steps = [];  // { quarter, bpm, seconds at that quarter }
  let seconds = 0;
  let previous = { quarter: 0, bpm: DEFAULT_BPM };
  for (const { quarter, bpm } of marks) {
    seconds += ((Math.max(quarter, 0) - previous.quarter) * 60) / previous.bpm;
    previous = { quarter: Math.max(quarter, 0), bpm };
    steps.push({ ...previous, seconds });
  }
  return (quarter) => {
    let step = { quarter: 0, bpm: DEFAULT_BPM, seconds: 0 };
    for (const next of steps) {
      if (next.quarter > quarter) break;
      step = next;
    }
    return step.seconds + ((quarter - step.quarter) * 60) / step.bpm;
  };
}
