// Lays out scores the way Verovio engraves them, with their own system and
// page breaks, and prints one JSON line: for each file, whether Verovio read
// it, its page count and how often "accel." is printed across its pages.
// Verovio starts slowly, so one process takes every file.
//
// Usage: node verovio_pages.mjs NODE_MODULES_DIR FILE...
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [modules, ...files] = process.argv.slice(2);
const dist = join(modules, 'verovio', 'dist');
const { default: createVerovioModule } = await import(pathToFileURL(join(dist, 'verovio-module.mjs')).href);
const { VerovioToolkit } = await import(pathToFileURL(join(dist, 'verovio.mjs')).href);
const module = await createVerovioModule();

const pagesOf = (file) => {
  const toolkit = new VerovioToolkit(module);
  toolkit.setOptions({ breaks: 'encoded' });
  const bytes = readFileSync(file);
  // An archive goes in whole; Verovio finds its root file itself.
  const loaded = file.endsWith('.mxl')
    ? toolkit.loadZipDataBase64(bytes.toString('base64'))
    : toolkit.loadData(bytes.toString('utf8'));
  if (!loaded) return { file, loaded: false };
  const pages = toolkit.getPageCount();
  let accel = 0;
  for (let page = 1; page <= pages; ++page) accel += toolkit.renderToSVG(page).split('accel.').length - 1;
  return { file, loaded: true, pages, accel };
};

console.log(JSON.stringify(files.map(pagesOf)));
