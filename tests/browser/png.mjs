// Reads a PNG file's pixels, for the tests that compare a picture with the
// drawing it shows: 8-bit RGB or RGBA, not interlaced, as browsers write
// a canvas or a screenshot. Returns { width, height, at(x, y) } with at
// giving [r, g, b, a] of a pixel, or { error } for a file it cannot read.
import { inflateSync } from 'node:zlib';

export function decodePng(bytes) {
    if (bytes.length < 33 || bytes.readUInt32BE(0) !== 0x89504e47 || bytes.readUInt32BE(4) !== 0x0d0a1a0a) {
        return { error: 'no PNG signature' };
    }
    let header = null;
    const data = [];
    for (let at = 8; at + 8 <= bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const chunk = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            header = {
                width: chunk.readUInt32BE(0), height: chunk.readUInt32BE(4), depth: chunk[8], colour: chunk[9], interlace: chunk[12],
            };
        } else if (type === 'IDAT') {
            data.push(chunk);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    if (header === null || data.length === 0) {
        return { error: 'no IHDR or no IDAT chunk' };
    }
    const { width, height, depth, colour, interlace } = header;
    const channels = { 2: 3, 6: 4 }[colour];
    if (depth !== 8 || channels === undefined || interlace !== 0) {
        return { error: `a PNG of bit depth ${depth}, colour type ${colour}, interlace ${interlace}, which this reader does not read` };
    }
    let raw;
    try {
        raw = inflateSync(Buffer.concat(data));
    } catch (error) {
        return { error: `its image data does not inflate: ${error.message}` };
    }
    const stride = width * channels;
    if (raw.length !== height * (stride + 1)) {
        return { error: `${raw.length} bytes of image data for ${width}×${height}` };
    }
    // Undoes each row's filter (PNG's filters 0 to 4), in place.
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = above[i];
            const c = i >= channels ? above[i - channels] : 0;
            let predicted = 0;
            if (filter === 1) {
                predicted = a;
            } else if (filter === 2) {
                predicted = b;
            } else if (filter === 3) {
                predicted = (a + b) >> 1;
            } else if (filter === 4) {
                const p = a + b - c;
                const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0) {
                return { error: `row ${y} has filter ${filter}` };
            }
            out[i] = (row[i] + predicted) & 0xff;
        }
    }
    const at = (x, y) => {
        const i = y * stride + x * channels;
        return [pixels[i], pixels[i + 1], pixels[i + 2], channels === 4 ? pixels[i + 3] : 255];
    };
    return { width, height, at };
}
