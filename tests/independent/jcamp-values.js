// Writes and reads JCAMP-DX files with packages qolmar does not share, for the reader tests.
//
//   node jcamp-values.js write ENCODING FILE [POINTS]
//       convert-to-jcamp writes a fixed synthetic spectrum of POINTS (default 5000) points (X
//       descending in Hz, integer ordinates with plateaus, peaks and negative values) with ENCODING
//       (FIX, SQZ, DIF, DIFDUP, PAC, CSV)
//   node jcamp-values.js read FILE
//       jcampconverter reads FILE and prints "points: N", "firstX: X", "lastX: X", then one
//       "y: Y" line per point, every value with the digits to read it back exactly; before them
//       "NC_proc: N" where the file states the scaling exponent
//   node jcamp-values.js pages FILE
//       jcampconverter reads the NTUPLES pages of FILE and prints for each "page: N", "points: N",
//       "firstX: X", "secondX: X", "lastX: X", then one "y: Y" line per point
//   node jcamp-values.js time FILE RUNS
//       jcampconverter reads FILE RUNS times in this process after as many warm-up reads and
//       prints "medianMs: T" and "points: N"
'use strict';
const fs = require('fs');
const path = require('path');
const {pathToFileURL} = require('url');

function modulePath(name, file) {
    for (const dir of (process.env.NODE_PATH || '').split(path.delimiter)) {
        const candidate = path.join(dir, name, file);
        if (dir && fs.existsSync(candidate))
            return candidate;
    }
    throw new Error(`${name} is not installed`);
}

function spectrum(n) {
    const x = [];
    const y = [];
    for (let i = 0; i < n; i++) {
        x.push(5000 - i);
        let v = Math.round(20000 * Math.sin(i / 37) + 3000 * Math.cos(i / 5));
        if (i >= 1000 && i < 1200)
            v = 42;  // a plateau: DUP counts of a value and of a zero difference
        if (i % 997 === 0)
            v += 900000000;  // tall peaks: numbers of ten digits
        y.push(v);
    }
    return {x, y};
}

async function write(encoding, file, points) {
    const {fromJSON} = await import(pathToFileURL(modulePath('convert-to-jcamp', 'lib/index.js')));
    const text = fromJSON(spectrum(Number(points || 5000)), {
        xyEncoding: encoding,
        info: {title: `convert-to-jcamp ${encoding}`, dataType: 'NMR SPECTRUM', xUnits: 'HZ'},
    });
    fs.writeFileSync(file, text, 'latin1');
}

function read(file) {
    const {convert} = require('jcampconverter');
    const entry = convert(fs.readFileSync(file, 'latin1'), {keepRecordsRegExp: /NC/}).flatten[0];
    const s = entry.spectra[0];
    const lines = [
        `points: ${s.data.x.length}`, `firstX: ${s.data.x[0]}`,
        `lastX: ${s.data.x[s.data.x.length - 1]}`
    ];
    if (entry.meta && entry.meta.NC_proc !== undefined)
        lines.push(`NC_proc: ${entry.meta.NC_proc}`);
    for (const v of s.data.y)
        lines.push(`y: ${v}`);
    console.log(lines.join('\n'));
}

function pages(file) {
    const {convert} = require('jcampconverter');
    const lines = [];
    for (const s of convert(fs.readFileSync(file, 'latin1')).flatten[0].spectra) {
        lines.push(
            `page: ${s.pageValue}`, `points: ${s.data.x.length}`, `firstX: ${s.data.x[0]}`,
            `secondX: ${s.data.x[1]}`, `lastX: ${s.data.x[s.data.x.length - 1]}`);
        for (const v of s.data.y)
            lines.push(`y: ${v}`);
    }
    console.log(lines.join('\n'));
}

function time(file, runs) {
    const {convert} = require('jcampconverter');
    const text = fs.readFileSync(file, 'latin1');
    const n = Number(runs);
    let points = 0;
    for (let i = 0; i < n; i++)
        points = convert(text).flatten[0].spectra[0].data.y.length;
    const ms = [];
    for (let i = 0; i < n; i++) {
        const start = process.hrtime.bigint();
        points = convert(text).flatten[0].spectra[0].data.y.length;
        ms.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    ms.sort((a, b) => a - b);
    console.log(`medianMs: ${ms[Math.floor(n / 2)]}\npoints: ${points}`);
}

const [command, ...args] = process.argv.slice(2);
const commands = {
    write,
    read,
    pages,
    time
};
Promise.resolve(commands[command](...args)).catch((e) => {
    console.error(e.message);
    process.exit(1);
});
