// Reads a spectrum with a reader of today's formats that qolmar does not share, and prints
// what it computed as "key: value" lines: points, firstPpm, lastPpm, peakIndex (largest
// magnitude of the real part) and peakPpm.
//
//   node read-spectrum.js topspin EXPERIMENT_DIR   (brukerconverter: its processed spectrum)
//   node read-spectrum.js jcamp FILE.jdx           (jcampconverter)
'use strict';
const fs = require('fs');

function describe(x, y) {
  let peak = 0;
  for (let i = 1; i < y.length; i++) if (Math.abs(y[i]) > Math.abs(y[peak])) peak = i;
  console.log(`points: ${x.length}`);
  console.log(`firstPpm: ${x[0]}`);
  console.log(`lastPpm: ${x[x.length - 1]}`);
  console.log(`peakIndex: ${peak}`);
  console.log(`peakPpm: ${x[peak]}`);
}

async function topspin(dir) {
  const { convertFileCollection } = require('brukerconverter');
  const { fileCollectionFromPath } = require('filelist-utils');
  const results = await convertFileCollection(await fileCollectionFromPath(dir));
  const processed = results.flatMap((r) => r.spectra || []).find((s) => s.isFT);
  if (!processed) throw new Error(`no processed spectrum in ${dir}`);
  describe(processed.data.x, processed.data.re);
}

function jcamp(file) {
  const { convert } = require('jcampconverter');
  const spectrum = convert(fs.readFileSync(file, 'latin1')).flatten[0].spectra[0];
  // The abscissa comes in ppm where the file gives the observe frequency.
  describe(spectrum.data.x, spectrum.data.y);
}

const [kind, path] = process.argv.slice(2);
(kind === 'topspin' ? topspin(path) : Promise.resolve(jcamp(path))).catch((e) => {
  console.error(e.message);
  process.exit(1);
});
