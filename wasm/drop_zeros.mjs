// Drops from a WebAssembly module's data the zeros that its memory holds
// already: the zero bytes at either end of each data segment, and so the
// segments that are zeros alone, such as the uninitialised data (.bss).
//
// sagtools.wasm imports its memory, and a linker cannot know that an
// imported memory is zeros, so it writes the uninitialised data into the
// module as zeros: most of the module's bytes. Whoever runs the module
// gives it a memory of zeros, as a memory of its own would be (node/,
// web/wasi.mjs), so those zeros say nothing, and the module without them
// sets up the same memory.
//
// Only active segments placed at a constant address are taken, as wasm-ld
// writes them for a module that is not shared; any other data section stops
// with an error, leaving the module as it was.
//
//   node drop_zeros.mjs MODULE.wasm
import { readFileSync, writeFileSync } from 'node:fs';

const [path] = process.argv.slice(2);
const bytes = readFileSync(path);
const fail = (message) => {
    process.stderr.write(`drop_zeros.mjs: ${path}: ${message}\n`);
    process.exit(1);
};

let at = 8;  // after the magic number and the version
const byte = () => {
    if (at >= bytes.length) {
        fail('the binary ends early');
    }
    return bytes[at++];
};
// An unsigned LEB128 number, as the binary writes sizes and counts.
const unsigned = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
        const next = byte();
        value += (next & 0x7f) * 2 ** shift;
        if ((next & 0x80) === 0) {
            return value;
        }
    }
};
// A signed LEB128 number of 32 bits, as i32.const writes its value.
const signed = () => {
    let value = 0;
    let shift = 0;
    let next;
    do {
        next = byte();
        value |= (next & 0x7f) << shift;
        shift += 7;
    } while (next & 0x80);
    return shift < 32 && (next & 0x40) ? value | (-1 << shift) : value;
};
const encodeUnsigned = (value) => {
    const out = [];
    do {
        const low = value % 128;
        value = Math.floor(value / 128);
        out.push(value > 0 ? low | 0x80 : low);
    } while (value > 0);
    return out;
};
const encodeSigned = (value) => {
    const out = [];
    for (;;) {
        const low = value & 0x7f;
        value >>= 7;
        if ((value === 0 && (low & 0x40) === 0) || (value === -1 && (low & 0x40) !== 0)) {
            out.push(low);
            return out;
        }
        out.push(low | 0x80);
    }
};

const i32Const = 0x41;
const end = 0x0b;
const dataSection = 11;
const dataCountSection = 12;
const pieces = [bytes.subarray(0, 8)];
let dropped = 0;
while (at < bytes.length) {
    const start = at;
    const id = byte();
    const size = unsigned();
    const next = at + size;
    if (id === dataCountSection) {
        fail('it counts its data segments (bulk memory), which dropping segments would break');
    }
    if (id !== dataSection) {
        pieces.push(bytes.subarray(start, next));
        at = next;
        continue;
    }
    const segments = [];
    for (let count = unsigned(); count > 0; --count) {
        if (unsigned() !== 0 || byte() !== i32Const) {
            fail('a data segment is not active at a constant address');
        }
        const address = signed() >>> 0;
        if (byte() !== end) {
            fail('a data segment is not active at a constant address');
        }
        const length = unsigned();
        let first = at;
        let last = at + length;
        at = last;
        while (first < last && bytes[first] === 0) {
            ++first;
        }
        while (last > first && bytes[last - 1] === 0) {
            --last;
        }
        dropped += length - (last - first);
        if (first < last) {
            segments.push({ address: address + (first - (at - length)), data: bytes.subarray(first, last) });
        }
    }
    if (at !== next) {
        fail('its data section is not as long as it says');
    }
    const body = [Buffer.from(encodeUnsigned(segments.length))];
    for (const { address, data } of segments) {
        body.push(Buffer.from([0, i32Const, ...encodeSigned(address | 0), end, ...encodeUnsigned(data.length)]), data);
    }
    const content = Buffer.concat(body);
    pieces.push(Buffer.from([dataSection, ...encodeUnsigned(content.length)]), content);
}
const result = Buffer.concat(pieces);
writeFileSync(path, result);
process.stdout.write(`drop_zeros.mjs: ${dropped} bytes of zeros dropped from the data, ${bytes.length} bytes to ${result.length}\n`);
