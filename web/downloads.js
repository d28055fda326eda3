// The score's files and the tempo curve as downloads, named after the score.

// What the server gives for each format, and the file name's ending.
const endings = { musicxml: '.musicxml', mxl: '.mxl', midi: '.mid', json: '.json' };

// The score's name as the start of a file name: the last part of a path,
// without the ending of a score file, and only characters every system
// takes in a file name.
export function baseName(name) {
  if (!name || name === 'the demo score') return 'demo';
  const last = name.split(/[/\\]/).pop().replace(/\.(musicxml|xml|mxl|json)$/i, '');
  const safe = last.replace(/[^\w.\- ]+/g, '_').replace(/^[.\s]+|[.\s]+$/g, '');
  return safe || 'score';
}

function save(blob, fileName) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// call(path) fetches from the server with the token (and throws the
// server's message on an error).
export async function downloadScore(call, session, format, scoreName) {
  const response = await call(`/api/score?session=${encodeURIComponent(session)}&format=${format}`);
  save(await response.blob(), baseName(scoreName) + endings[format]);
}

export function downloadPlot(svg, scoreName) {
  save(new Blob([svg], { type: 'image/svg+xml' }), `${baseName(scoreName)}-tempo.svg`);
}
