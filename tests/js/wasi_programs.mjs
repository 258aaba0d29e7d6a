// Programs for WASI that show what a runner's WASI functions do, one thing
// each, for the page's runner (web/wasi.mjs) and the npm package's commands
// (node/command.cjs), which give the same seven functions. Each is made by
// wasm_module.mjs; what it writes to standard output, and the status it
// exits with, say what the functions did.
import { code, wasiProgram } from './wasm_module.mjs';

const { i32Const, call, drop, load, store, store8, memorySize, memoryGrow, localGet, localSet, add, mul, ifThen, end } = code;
const c = i32Const;
// Stores value (code leaving an i32) at address.
const put = (address, value) => [c(address), value, store()];
// An I/O vector { start, length } at address.
const vectorAt = (address, start, length) => [put(address, c(start)), put(address + 4, typeof length === 'number' ? c(length) : length)];

// Writes the arguments' count and size as args_sizes_get gives them, the
// two error numbers it and args_get give, then the table of pointers and
// the text args_get writes, in one fd_write of three vectors, and then the
// count of bytes that fd_write says it wrote, in a second. Exits with the
// first fd_write's error number.
//
//   0: count, 4: size, 8: args_sizes_get's error, 12: args_get's,
//   32-56: vectors, 60: written, 64: the second's vector,
//   256: the pointers, 1024: the text
export const argumentsProgram = wasiProgram(['args_sizes_get', 'args_get', 'fd_write', 'proc_exit'], [
    put(8, [c(0), c(4), call(0)]),
    put(12, [c(256), c(1024), call(1)]),
    vectorAt(32, 0, 16),
    vectorAt(40, 256, [c(0), load(), c(4), mul]),
    vectorAt(48, 1024, [c(4), load()]),
    c(1), c(32), c(3), c(60), call(2), localSet(0),
    vectorAt(64, 60, 4),
    c(1), c(64), c(1), c(72), call(2), drop,
    localGet(0), call(3),
], { locals: 1 });

// What argumentsProgram wrote: { count, size, errors, pointers, text, written }.
export function readArguments(stdout) {
    const bytes = Uint8Array.from(stdout);
    const view = new DataView(bytes.buffer);
    const count = view.getUint32(0, true);
    const size = view.getUint32(4, true);
    const pointers = Array.from({ length: count }, (_, i) => view.getUint32(16 + 4 * i, true));
    const textStart = 16 + 4 * count;
    return {
        count, size, errors: [view.getUint32(8, true), view.getUint32(12, true)], pointers,
        text: bytes.slice(textStart, textStart + size),
        written: view.getUint32(textStart + size, true),
        length: bytes.length,
    };
}

// Writes "Hello, world!\n" from its data, the first fd_write of three
// vectors, one of them empty, and the second of one; then the counts each
// said it wrote. Exits with the first's error number plus 100 times the
// second's.
export const helloProgram = wasiProgram(['fd_write', 'proc_exit'], [
    vectorAt(32, 1024, 7), vectorAt(40, 1100, 0), vectorAt(48, 1100, 5),
    c(1), c(32), c(3), c(80), call(0), localSet(0),
    vectorAt(56, 1200, 2),
    c(1), c(56), c(1), c(84), call(0), localSet(1),
    vectorAt(64, 80, 8),
    c(1), c(64), c(1), c(88), call(0), drop,
    localGet(0), localGet(1), c(100), mul, add, call(1),
], { locals: 2, data: [{ offset: 1024, bytes: new TextEncoder().encode('Hello, ') },
    { offset: 1100, bytes: new TextEncoder().encode('world') }, { offset: 1200, bytes: new TextEncoder().encode('!\n') }] });

// Writes "AB", then changes the A to C and writes "CB": what a runner
// keeps of a write must be the bytes as they were written.
export const rewriteProgram = wasiProgram(['fd_write'], [
    put(1024, c(0x4241)),
    vectorAt(32, 1024, 2),
    c(1), c(32), c(1), c(60), call(0), drop,
    c(1024), c(0x43), store8(),
    c(1), c(32), c(1), c(60), call(0), drop,
]);

// Writes "x" to the descriptor fd, and exits with the error number.
export const writeToProgram = (fd) => wasiProgram(['fd_write', 'proc_exit'], [
    put(1024, c(0x78)),
    vectorAt(32, 1024, 1),
    c(fd), c(32), c(1), c(60), call(0), call(1),
]);

// Calls fd_close, fd_fdstat_get and fd_seek, and exits with their error
// numbers, the first plus 100 times the second plus 10000 times the third.
export const refusedProgram = wasiProgram(['fd_close', 'fd_fdstat_get', 'fd_seek', 'proc_exit'], [
    c(1), call(0),
    c(1), c(512), call(1), c(100), mul, add,
    c(1), c(0), c(0), c(512), call(2), c(10000), mul, add,
    call(3),
]);

// Exits with the number of pages of its memory.
export const pagesProgram = (pages) => wasiProgram(['proc_exit'], [memorySize, call(0)], { pages });

// Writes the word at address 2000, as it found it, then writes a word of
// its own there; with more than one argument it grows its memory by a page.
// Exits with its memory's pages then.
export const memoryProgram = (pages) => wasiProgram(['args_sizes_get', 'fd_write', 'proc_exit'], [
    c(0), c(4), call(0), drop,
    vectorAt(32, 2000, 4),
    c(1), c(32), c(1), c(60), call(1), drop,
    put(2000, c(0x5a5a)),
    c(0), load(), c(1), [0x4b], ifThen, c(1), memoryGrow, drop, end,
    memorySize, call(2),
], { pages });

// Returns from _start without calling proc_exit.
export const returningProgram = wasiProgram(['proc_exit'], []);

// Traps: no exit of the program's own.
export const trappingProgram = wasiProgram(['proc_exit'], [code.unreachable]);
