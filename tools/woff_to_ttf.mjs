// Unpacks a WOFF (version 1) font into the plain TrueType/OpenType file it wraps: every table is stored either
// as is or zlib-compressed, so the sfnt is rebuilt by inflating the tables and writing a fresh directory.
// Usage: node tools/woff_to_ttf.mjs <input.woff> <output.ttf>
import { readFileSync, writeFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: woff_to_ttf.mjs <input.woff> <output.ttf>');
  process.exit(2);
}

const woff = readFileSync(input);
if (woff.toString('latin1', 0, 4) !== 'wOFF') {
  console.error(`${input}: not a WOFF 1 file`);
  process.exit(1);
}
const flavor = woff.readUInt32BE(4);
const numTables = woff.readUInt16BE(12);

const tables = [];
for (let i = 0; i < numTables; ++i) {
  const entry = 44 + i * 20;
  const tag = woff.toString('latin1', entry, entry + 4);
  const offset = woff.readUInt32BE(entry + 4);
  const compLength = woff.readUInt32BE(entry + 8);
  const origLength = woff.readUInt32BE(entry + 12);
  const checksum = woff.readUInt32BE(entry + 16);
  const stored = woff.subarray(offset, offset + compLength);
  const data = compLength < origLength ? inflateSync(stored) : Buffer.from(stored);
  if (data.length !== origLength) {
    console.error(`${input}: table ${tag} unpacks to ${data.length} bytes, expected ${origLength}`);
    process.exit(1);
  }
  tables.push({ tag, checksum, data });
}
tables.sort((a, b) => (a.tag < b.tag ? -1 : a.tag > b.tag ? 1 : 0));

const pad4 = (n) => (n + 3) & ~3;
const entrySelector = Math.floor(Math.log2(numTables));
const searchRange = 2 ** entrySelector * 16;
const headerSize = 12 + numTables * 16;
const total = tables.reduce((size, t) => size + pad4(t.data.length), headerSize);
const sfnt = Buffer.alloc(total);

sfnt.writeUInt32BE(flavor, 0);
sfnt.writeUInt16BE(numTables, 4);
sfnt.writeUInt16BE(searchRange, 6);
sfnt.writeUInt16BE(entrySelector, 8);
sfnt.writeUInt16BE(numTables * 16 - searchRange, 10);

let offset = headerSize;
tables.forEach((t, i) => {
  const record = 12 + i * 16;
  sfnt.write(t.tag, record, 'latin1');
  sfnt.writeUInt32BE(t.checksum, record + 4);
  sfnt.writeUInt32BE(offset, record + 8);
  sfnt.writeUInt32BE(t.data.length, record + 12);
  t.data.copy(sfnt, offset);
  offset += pad4(t.data.length);
});

writeFileSync(output, sfnt);
