// Writes and reads JCAMP-DX files with packages qolmar does not share, for the reader tests.
//
//   node jcamp-values.js write ENCODING FILE
//       convert-to-jcamp writes a fixed synthetic spectrum of 5000 points (X descending in Hz,
//       integer ordinates with plateaus, peaks and negative values) with ENCODING (FIX, SQZ, DIF,
//       DIFDUP, PAC, CSV)
//   node jcamp-values.js read FILE
//       jcampconverter reads FILE and prints "points: N", "firstX: X", "lastX: X", then one
//       "y: Y" line per point, every value with the digits to read it back exactly
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

function modulePath(name, file) {
  for (const dir of (process.env.NODE_PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name, file);
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`${name} is not installed`);
}

function spectrum() {
  const n = 5000;
  const x = [];
  const y = [];
  for (let i = 0; i < n; i++) {
    x.push(5000 - i);
    let v = Math.round(20000 * Math.sin(i / 37) + 3000 * Math.cos(i / 5));
    if (i >= 1000 && i < 1200) v = 42;  // a plateau: DUP counts of a value and of a zero difference
    if (i % 997 === 0) v += 900000000;   // tall peaks: numbers of ten digits
    y.push(v);
  }
  return { x, y };
}

async function write(encoding, file) {
  const { fromJSON } = await import(pathToFileURL(modulePath('convert-to-jcamp', 'lib/index.js')));
  const text = fromJSON(spectrum(), {
    xyEncoding: encoding,
    info: { title: `convert-to-jcamp ${encoding}`, dataType: 'NMR SPECTRUM', xUnits: 'HZ' },
  });
  fs.writeFileSync(file, text, 'latin1');
}

function read(file) {
  const { convert } = require('jcampconverter');
  const s = convert(fs.readFileSync(file, 'latin1')).flatten[0].spectra[0];
  const lines = [`points: ${s.data.x.length}`, `firstX: ${s.data.x[0]}`,
    `lastX: ${s.data.x[s.data.x.length - 1]}`];
  for (const v of s.data.y) lines.push(`y: ${v}`);
  console.log(lines.join('\n'));
}

const [command, ...args] = process.argv.slice(2);
(command === 'write' ? write(...args) : Promise.resolve(read(...args))).catch((e) => {
  console.error(e.message);
  process.exit(1);
});
