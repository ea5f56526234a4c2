// Opens a TopSpin experiment folder with nmr-load-save, a reader of today's formats that qolmar
// does not share, and prints "spectra: N", then for each spectrum "nucleus: NAME" and
// "fid: true|false".
//
//   node nmr-spectra.js EXPERIMENT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

function modulePath(name, file) {
  for (const dir of (process.env.NODE_PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name, file);
    if (dir && fs.existsSync(candidate)) return pathToFileURL(candidate).href;
  }
  throw new Error(`${name} is not installed`);
}

async function main(dir) {
  const { read } = await import(modulePath('nmr-load-save', 'nmr-load-save.mjs'));
  const { fileCollectionFromPath } = require('filelist-utils');
  const { nmriumState } = await read(await fileCollectionFromPath(dir));
  const lines = [`spectra: ${nmriumState.data.spectra.length}`];
  for (const s of nmriumState.data.spectra) {
    lines.push(`nucleus: ${s.info.nucleus}`, `fid: ${s.info.isFid}`);
  }
  console.log(lines.join('\n'));
}

main(process.argv[2]).catch((e) => {
  console.error(e.message);
  process.exit(1);
});
