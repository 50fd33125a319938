// The game's files out of a zip of its folder, read in the page with the browser's DecompressionStream, within the sizes the program reads.

// The largest file the program reads is a module of 31 samples of 128 KiB,
// 128 patterns and its header; the whole game is some 500 KiB. A zip may
// hold more than the game (only the game's files are unpacked).
const limits = { zip: 64 << 20, entries: 65535, file: 31 * 131072 + 128 * 1024 + 1084, total: 16 << 20 };

export class ZipError extends Error {
  constructor(why) {
    super(why === 'large'
      ? 'Zip-tiedosto on liian suuri · The zip file is too large'
      : 'Zip-tiedosto on vioittunut tai sitä ei voi lukea · The zip file is damaged or cannot be read');
    this.name = 'ZipError';
  }
}

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

// Deflated bytes of a known size; more or fewer is a damaged zip.
async function inflate(raw, size) {
  if (typeof DecompressionStream === 'undefined') throw new ZipError('damaged');
  const reader = new Blob([raw]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const out = new Uint8Array(size);
  let length = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (length + value.length > size) throw new ZipError('damaged');
      out.set(value, length);
      length += value.length;
    }
  } catch (error) {
    reader.cancel().catch(() => {});
    throw error instanceof ZipError ? error : new ZipError('damaged');
  }
  if (length !== size) throw new ZipError('damaged');
  return out;
}

// unzip(file, wanted): [{ name, bytes }] of the entries whose last
// path part `wanted` matches, in any folder of the zip. Throws a ZipError,
// having kept nothing, for a zip that is damaged or too large.
export async function unzip(file, wanted) {
  if (file.size > limits.zip) throw new ZipError('large');
  const data = new Uint8Array(await file.arrayBuffer());
  const view = new DataView(data.buffer);
  const u16 = (at) => view.getUint16(at, true);
  const u32 = (at) => view.getUint32(at, true);
  // The end of the central directory: its signature, searched for from the
  // end over the longest comment a zip can have.
  let end = -1;
  for (let at = data.length - 22; at >= 0 && at >= data.length - 22 - 65535; --at) {
    if (u32(at) === 0x06054B50) {
      end = at;
      break;
    }
  }
  if (end < 0) throw new ZipError('damaged');
  const count = u16(end + 10);
  const directoryEnd = u32(end + 16) + u32(end + 12);
  if (count > limits.entries || directoryEnd > end) throw new ZipError('damaged');
  const names = new TextDecoder();
  const found = [];
  let total = 0;
  let at = u32(end + 16);
  for (let entry = 0; entry < count; ++entry) {
    if (at + 46 > directoryEnd || u32(at) !== 0x02014B50) throw new ZipError('damaged');
    const flags = u16(at + 8);
    const method = u16(at + 10);
    const crc = u32(at + 16);
    const compressed = u32(at + 20);
    const size = u32(at + 24);
    const nameLength = u16(at + 28);
    const local = u32(at + 42);
    const path = names.decode(data.subarray(at + 46, at + 46 + nameLength));
    at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    const name = path.split(/[/\\]/).pop();
    if (!wanted.test(name)) continue;
    total += size;
    if (size > limits.file || total > limits.total) throw new ZipError('large');
    if (flags & 1 || local + 30 > data.length || u32(local) !== 0x04034B50) throw new ZipError('damaged');
    const start = local + 30 + u16(local + 26) + u16(local + 28);
    if (start + compressed > data.length) throw new ZipError('damaged');
    const raw = data.subarray(start, start + compressed);
    let bytes;
    if (method === 0 && compressed === size) {
      bytes = raw.slice();
    } else if (method === 8) {
      bytes = await inflate(raw, size);
    } else {
      throw new ZipError('damaged');
    }
    if (crc32(bytes) !== crc) throw new ZipError('damaged');
    found.push({ name, bytes });
  }
  return found;
}
