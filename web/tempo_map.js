// The tempo a MusicXML score is written to be played at: every <sound
// tempo> (in a direction, or standing alone in a measure, as fxhost writes
// its tempo records), placed in quarters from the start of the score.
// Verovio's own timing reads only the first kind, so playback times the
// notes from this map instead.

const DEFAULT_BPM = 120;  // MusicXML's tempo before any mark

function number(element, name) {
  const child = [...element.children].find((c) => c.localName === name);
  const value = child ? Number(child.textContent.trim()) : NaN;
  return Number.isFinite(value) ? value : null;
}

// [{ quarter, bpm }] in score order; the last mark at a place wins.
export function readTempoMarks(text) {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length) return [];
  const marks = new Map();
  const mark = (quarter, sound) => {
    const bpm = Number(sound.getAttribute('tempo'));
    if (sound.hasAttribute('tempo') && bpm > 0 && Number.isFinite(bpm)) marks.set(quarter.toFixed(9), { quarter, bpm });
  };
  for (const part of doc.documentElement.children) {
    if (part.localName !== 'part') continue;
    let divisions = 1;
    let measureStart = 0;
    for (const measure of part.children) {
      if (measure.localName !== 'measure') continue;
      let at = 0;        // divisions from the start of the measure
      let longest = 0;
      let lastDuration = 0;
      for (const element of measure.children) {
        switch (element.localName) {
          case 'attributes':
            divisions = number(element, 'divisions') || divisions;
            break;
          case 'note': {
            const isChord = [...element.children].some((c) => c.localName === 'chord');
            const isGrace = [...element.children].some((c) => c.localName === 'grace');
            const duration = isGrace ? 0 : number(element, 'duration') ?? 0;
            if (isChord) {
              at = at - lastDuration + duration;
            } else {
              at += duration;
            }
            if (!isChord) lastDuration = duration;
            break;
          }
          case 'backup':
            at -= number(element, 'duration') ?? 0;
            break;
          case 'forward':
            at += number(element, 'duration') ?? 0;
            break;
          case 'direction': {
            const offset = number(element, 'offset') ?? 0;
            for (const sound of element.children) {
              if (sound.localName === 'sound') mark(measureStart + (at + offset) / divisions, sound);
            }
            break;
          }
          case 'sound':
            mark(measureStart + (at + (number(element, 'offset') ?? 0)) / divisions, element);
            break;
          default:
            break;
        }
        longest = Math.max(longest, at);
      }
      measureStart += longest / divisions;
    }
  }
  return [...marks.values()].sort((a, b) => a.quarter - b.quarter);
}

// Seconds from the start of the score to a place in quarters.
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
