// Unpacks a WOFF (version 1) font into the plain TrueType/OpenType file it wraps: every table is stored either
// as is or zlib-compressed, so the sfnt is rebuilt by inflating the tables and writing a fresh directory.
// Usage: node tools/woff_to_ttf.mjs <input.woff> <output.ttf> [<donor.woff> <code point>...]
//
// With a donor, the characters named by their code points (hexadecimal, "20B9") are copied into the face from the
// donor's glyphs: the web font packages cut one face into subsets by script, and a character the latin subset
// leaves out (the rupee sign, which only the face's Devanagari subset carries) then comes from the face's own
// design under its own family name. A donor glyph must be a simple outline (no components), and the face must
// carry no hinting that its glyphs' instructions could refer to.
import { readFileSync, writeFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const [input, output, donorFile, ...borrowed] = process.argv.slice(2);
if (!input || !output || (donorFile && borrowed.length === 0)) {
  console.error('usage: woff_to_ttf.mjs <input.woff> <output.ttf> [<donor.woff> <hex code point>...]');
  process.exit(2);
}

function fail(message) {
  console.error(message);
  process.exit(1);
}

// The tables of a WOFF 1 file, unpacked: { flavor, tables: Map(tag -> Buffer) }.
function unpackWoff(path) {
  const woff = readFileSync(path);
  if (woff.toString('latin1', 0, 4) !== 'wOFF')
    fail(`${path}: not a WOFF 1 file`);
  const tables = new Map();
  const numTables = woff.readUInt16BE(12);
  for (let i = 0; i < numTables; ++i) {
    const entry = 44 + i * 20;
    const tag = woff.toString('latin1', entry, entry + 4);
    const offset = woff.readUInt32BE(entry + 4);
    const compLength = woff.readUInt32BE(entry + 8);
    const origLength = woff.readUInt32BE(entry + 12);
    const stored = woff.subarray(offset, offset + compLength);
    const data = compLength < origLength ? inflateSync(stored) : Buffer.from(stored);
    if (data.length !== origLength)
      fail(`${path}: table ${tag} unpacks to ${data.length} bytes, expected ${origLength}`);
    tables.set(tag, data);
  }
  return { flavor: woff.readUInt32BE(4), tables };
}

const pad4 = (n) => (n + 3) & ~3;

function checksum(data) {
  const padded = Buffer.alloc(pad4(data.length));
  data.copy(padded);
  let sum = 0;
  for (let i = 0; i < padded.length; i += 4)
    sum = (sum + padded.readUInt32BE(i)) >>> 0;
  return sum;
}

// The character map of a face's Unicode subtable of format 4: Map(code point -> glyph).
function readCmap(cmap) {
  const count = cmap.readUInt16BE(2);
  for (let i = 0; i < count; ++i) {
    const platform = cmap.readUInt16BE(4 + i * 8);
    const encoding = cmap.readUInt16BE(6 + i * 8);
    const at = cmap.readUInt32BE(8 + i * 8);
    if (!((platform === 3 && encoding === 1) || platform === 0) || cmap.readUInt16BE(at) !== 4)
      continue;
    const segments = cmap.readUInt16BE(at + 6) / 2;
    const ends = at + 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2,
          rangeOffsets = deltas + segments * 2;
    const map = new Map();
    for (let s = 0; s < segments; ++s) {
      const end = cmap.readUInt16BE(ends + s * 2), start = cmap.readUInt16BE(starts + s * 2);
      const delta = cmap.readInt16BE(deltas + s * 2), rangeOffset = cmap.readUInt16BE(rangeOffsets + s * 2);
      for (let c = start; c <= end && c !== 0xffff; ++c) {
        let glyph;
        if (rangeOffset === 0) {
          glyph = (c + delta) & 0xffff;
        } else {
          glyph = cmap.readUInt16BE(rangeOffsets + s * 2 + rangeOffset + (c - start) * 2);
          if (glyph !== 0)
            glyph = (glyph + delta) & 0xffff;
        }
        if (glyph !== 0)
          map.set(c, glyph);
      }
    }
    return map;
  }
  fail('the face has no Unicode character map of format 4');
}

// A character map of one format 4 subtable, named by both Unicode entries the face had.
function writeCmap(map) {
  const codes = [...map.keys()].filter((c) => c < 0xffff).sort((a, b) => a - b);
  const segments = [];
  for (const c of codes) {
    const last = segments[segments.length - 1];
    if (last && c === last.end + 1 && map.get(c) - c === last.delta)
      last.end = c;
    else
      segments.push({ start: c, end: c, delta: map.get(c) - c });
  }
  segments.push({ start: 0xffff, end: 0xffff, delta: 1 });
  const n = segments.length;
  const length = 16 + n * 8;
  const sub = Buffer.alloc(length);
  const entrySelector = Math.floor(Math.log2(n));
  const searchRange = 2 * 2 ** entrySelector;
  sub.writeUInt16BE(4, 0);
  sub.writeUInt16BE(length, 2);
  sub.writeUInt16BE(n * 2, 6);
  sub.writeUInt16BE(searchRange, 8);
  sub.writeUInt16BE(entrySelector, 10);
  sub.writeUInt16BE(n * 2 - searchRange, 12);
  segments.forEach((s, i) => {
    sub.writeUInt16BE(s.end, 14 + i * 2);
    sub.writeUInt16BE(s.start, 16 + n * 2 + i * 2);
    sub.writeUInt16BE((s.delta + 0x10000) & 0xffff, 16 + n * 4 + i * 2);
  });
  const header = Buffer.alloc(4 + 2 * 8);
  header.writeUInt16BE(2, 2);
  [[0, 3], [3, 1]].forEach(([platform, encoding], i) => {
    header.writeUInt16BE(platform, 4 + i * 8);
    header.writeUInt16BE(encoding, 6 + i * 8);
    header.writeUInt32BE(header.length, 8 + i * 8);
  });
  return Buffer.concat([header, sub]);
}

function glyphOffsets(tables) {
  const count = tables.get('maxp').readUInt16BE(4);
  const long = tables.get('head').readInt16BE(50) === 1;
  const loca = tables.get('loca');
  const offsets = [];
  for (let g = 0; g <= count; ++g)
    offsets.push(long ? loca.readUInt32BE(g * 4) : loca.readUInt16BE(g * 2) * 2);
  return offsets;
}

// The advance and left side bearing of a glyph.
function metricsOf(tables, glyph) {
  const hmtx = tables.get('hmtx');
  const metrics = tables.get('hhea').readUInt16BE(34);
  const advance = hmtx.readUInt16BE(4 * Math.min(glyph, metrics - 1));
  const lsb = glyph < metrics ? hmtx.readInt16BE(4 * glyph + 2) : hmtx.readInt16BE(4 * metrics + 2 * (glyph - metrics));
  return { advance, lsb };
}

// Copies the donor's glyphs of the code points into the face, each one more glyph at the end, mapped from its code.
function borrow(face, donor, codePoints) {
  for (const tag of ['fpgm', 'prep', 'cvt ', 'hdmx', 'VDMX', 'LTSH', 'CFF '])
    if (face.tables.has(tag) || donor.tables.has(tag))
      fail(`the face or its donor has a "${tag.trim()}" table, which the copied glyphs would not follow`);
  const t = face.tables;
  const map = readCmap(t.get('cmap'));
  const donorMap = readCmap(donor.tables.get('cmap'));
  const donorOffsets = glyphOffsets(donor.tables);
  const offsets = glyphOffsets(t);
  const count = t.get('maxp').readUInt16BE(4);
  const metrics = t.get('hhea').readUInt16BE(34);
  const glyphs = [t.get('glyf').subarray(0, offsets[count])];
  const hmtx = [];
  for (let g = 0; g < count; ++g) {
    const { advance, lsb } = metricsOf(t, g);
    const m = Buffer.alloc(4);
    m.writeUInt16BE(advance, 0);
    m.writeInt16BE(lsb, 2);
    hmtx.push(m);
  }
  let end = offsets[count];
  let added = 0;
  let widest = t.get('hhea').readUInt16BE(10);
  for (const code of codePoints) {
    const donorGlyph = donorMap.get(code);
    if (donorGlyph === undefined)
      fail(`the donor has no glyph for U+${code.toString(16).toUpperCase()}`);
    if (map.has(code))
      continue;
    const data = donor.tables.get('glyf').subarray(donorOffsets[donorGlyph], donorOffsets[donorGlyph + 1]);
    if (data.length > 0 && data.readInt16BE(0) < 0)
      fail(`the donor's glyph for U+${code.toString(16).toUpperCase()} is made of components`);
    const padded = Buffer.alloc(pad4(data.length));
    data.copy(padded);
    glyphs.push(padded);
    offsets.push(end + padded.length);
    end += padded.length;
    const { advance, lsb } = metricsOf(donor.tables, donorGlyph);
    const m = Buffer.alloc(4);
    m.writeUInt16BE(advance, 0);
    m.writeInt16BE(lsb, 2);
    hmtx.push(m);
    widest = Math.max(widest, advance);
    map.set(code, count + added);
    ++added;
  }
  if (added === 0)
    return;
  const total = count + added;
  // Offsets past what the short form holds take the long one.
  const long = end / 2 > 0xffff || t.get('head').readInt16BE(50) === 1;
  const loca = Buffer.alloc((total + 1) * (long ? 4 : 2));
  offsets.slice(0, total + 1).forEach((o, g) => (long ? loca.writeUInt32BE(o, g * 4) : loca.writeUInt16BE(o / 2, g * 2)));
  // Every offset up to the face's own end stays; the loca table is rewritten whole, so a face whose glyph table
  // held bytes past its last glyph loses only those.
  t.set('glyf', Buffer.concat(glyphs));
  t.set('loca', loca);
  t.set('hmtx', Buffer.concat(hmtx));
  const head = Buffer.from(t.get('head'));
  head.writeInt16BE(long ? 1 : 0, 50);
  t.set('head', head);
  const hhea = Buffer.from(t.get('hhea'));
  hhea.writeUInt16BE(total, 34);
  hhea.writeUInt16BE(widest, 10);
  t.set('hhea', hhea);
  const maxp = Buffer.from(t.get('maxp'));
  maxp.writeUInt16BE(total, 4);
  const donorMaxp = donor.tables.get('maxp');
  // The outline limits (points, contours, and the rest of version 1.0) hold the largest of both faces.
  for (let at = 6; at + 2 <= Math.min(maxp.length, donorMaxp.length); at += 2)
    maxp.writeUInt16BE(Math.max(maxp.readUInt16BE(at), donorMaxp.readUInt16BE(at)), at);
  t.set('maxp', maxp);
  // The glyph names of format 2 would have to name the new glyphs: format 3 names none.
  const post = Buffer.from(t.get('post').subarray(0, 32));
  post.writeUInt32BE(0x00030000, 0);
  t.set('post', post);
  t.set('cmap', writeCmap(map));
  const os2 = Buffer.from(t.get('OS/2'));
  const highest = Math.max(...[...map.keys()].filter((c) => c < 0xffff));
  os2.writeUInt16BE(Math.max(os2.readUInt16BE(66), highest), 66);
  for (const code of codePoints) {
    // The Currency Symbols block is bit 33 of the Unicode ranges.
    if (code >= 0x20a0 && code <= 0x20cf)
      os2.writeUInt32BE((os2.readUInt32BE(46) | 2) >>> 0, 46);
  }
  t.set('OS/2', os2);
}

function writeSfnt(face) {
  const tags = [...face.tables.keys()].sort();
  const numTables = tags.length;
  const entrySelector = Math.floor(Math.log2(numTables));
  const searchRange = 2 ** entrySelector * 16;
  const headerSize = 12 + numTables * 16;
  const total = tags.reduce((size, tag) => size + pad4(face.tables.get(tag).length), headerSize);
  const sfnt = Buffer.alloc(total);
  sfnt.writeUInt32BE(face.flavor, 0);
  sfnt.writeUInt16BE(numTables, 4);
  sfnt.writeUInt16BE(searchRange, 6);
  sfnt.writeUInt16BE(entrySelector, 8);
  sfnt.writeUInt16BE(numTables * 16 - searchRange, 10);
  let offset = headerSize;
  let headAt = -1;
  tags.forEach((tag, i) => {
    const data = face.tables.get(tag);
    if (tag === 'head') {
      data.writeUInt32BE(0, 8);
      headAt = offset;
    }
    const record = 12 + i * 16;
    sfnt.write(tag, record, 'latin1');
    sfnt.writeUInt32BE(checksum(data), record + 4);
    sfnt.writeUInt32BE(offset, record + 8);
    sfnt.writeUInt32BE(data.length, record + 12);
    data.copy(sfnt, offset);
    offset += pad4(data.length);
  });
  if (headAt >= 0)
    sfnt.writeUInt32BE((0xb1b0afba - checksum(sfnt)) >>> 0, headAt + 8);
  return sfnt;
}

const face = unpackWoff(input);
if (donorFile)
  borrow(face, unpackWoff(donorFile), borrowed.map((c) => parseInt(c.replace(/^U\+/i, ''), 16)));
writeFileSync(output, writeSfnt(face));
