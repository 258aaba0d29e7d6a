// The page's WASI and its runner (web/wasi.mjs), on programs made for the
// test (wasi_programs.mjs), each of which shows what one function does.
// What each must give is worked out from WASI's definitions of the
// functions: args_sizes_get writes the count of the arguments and the
// bytes they take, each ended by a NUL; args_get writes a pointer to each,
// then the texts, one after another; fd_write writes every vector, in
// order, and says how many bytes it wrote; an error is WASI's number of it
// (EBADF 8, ENOSYS 52).
import assert from 'node:assert/strict';
import { afterEach, test } from 'node:test';
import { createRunner, wasiFunctionNames } from '../../web/wasi.mjs';
import {
    argumentsProgram, helloProgram, memoryProgram, pagesProgram, readArguments, refusedProgram, returningProgram,
    rewriteProgram, trappingProgram, writeToProgram,
} from './wasi_programs.mjs';

const compile = (bytes) => new WebAssembly.Module(bytes);
const text = (bytes) => new TextDecoder().decode(bytes);
const encoded = (args) => new TextEncoder().encode(args.map((arg) => `${arg}\0`).join(''));

test('the arguments are given as args_sizes_get and args_get define them, in UTF-8, each ended by a NUL', () => {
    const run = createRunner(compile(argumentsProgram), 1);
    const cases = [
        ['flatsag', '3', '5', '50', '10', '0', '2'],
        ['hangsag'],
        ['flatsag', '', ' ', ''],
        ['flatsag', '\u00e9', '\uff15', '\u{1f600}', '1\n2'],
    ];
    for (const args of cases) {
        const { stdout, status } = run(args);
        const bytes = encoded(args);
        const shown = readArguments(stdout);
        assert.equal(status, 0, JSON.stringify(args));
        assert.equal(shown.count, args.length);
        assert.equal(shown.size, bytes.length);
        assert.deepEqual(shown.errors, [0, 0]);
        assert.deepEqual(shown.text, bytes);
        // Each pointer points at its text in the memory, the first at the
        // address given (1024).
        let at = 1024;
        shown.pointers.forEach((pointer, i) => {
            assert.equal(pointer, at, `pointer ${i} of ${JSON.stringify(args)}`);
            at += new TextEncoder().encode(args[i]).length + 1;
        });
        // fd_write said it wrote all three vectors, and the run's output
        // holds exactly what was written.
        assert.equal(shown.written, 16 + 4 * args.length + bytes.length);
        assert.equal(shown.length, shown.written + 4);
    }
});

test('standard output holds every vector of every write, in order, and each write says how much it wrote', () => {
    const { stdout, status } = createRunner(compile(helloProgram), 1)(['hello']);
    const counts = new DataView(Uint8Array.from(stdout.subarray(14)).buffer);
    assert.equal(text(stdout.subarray(0, 14)), 'Hello, world!\n');
    assert.equal(stdout.length, 22);
    assert.deepEqual([counts.getUint32(0, true), counts.getUint32(4, true)], [12, 2]);
    // Both writes succeeded.
    assert.equal(status, 0);
    assert.ok(stdout instanceof Uint8Array);
});

test('what was written is kept as it was when written', () => {
    const { stdout, status } = createRunner(compile(rewriteProgram), 1)(['rewrite']);
    assert.equal(text(stdout), 'ABCB');
    // The program returned from _start without calling proc_exit.
    assert.equal(status, 0);
});

test('a write to any descriptor but standard output is refused with EBADF, and writes nothing', () => {
    for (const fd of [0, 2, 3, 100]) {
        const { stdout, status } = createRunner(compile(writeToProgram(fd)), 1)(['write']);
        assert.equal(status, 8, `descriptor ${fd}`);
        assert.equal(stdout.length, 0, `descriptor ${fd}`);
    }
    const { stdout, status } = createRunner(compile(writeToProgram(1)), 1)(['write']);
    assert.deepEqual([text(stdout), status], ['x', 0]);
});

test('fd_close, fd_fdstat_get and fd_seek refuse with ENOSYS', () => {
    assert.equal(createRunner(compile(refusedProgram), 1)(['refused']).status, 52 + 100 * 52 + 10000 * 52);
});

test('a run exits with the status the program gives proc_exit, and with 0 where it returns', () => {
    for (const pages of [1, 2, 17]) {
        assert.equal(createRunner(compile(pagesProgram(pages)), pages)(['pages']).status, pages);
    }
    const { stdout, status } = createRunner(compile(returningProgram), 1)(['return']);
    assert.deepEqual([stdout.length, status], [0, 0]);
});

test('a program that traps stops the run with the trap', () => {
    assert.throws(() => createRunner(compile(trappingProgram), 1)(['trap']), WebAssembly.RuntimeError);
});

// Every WebAssembly.Memory made while the runner runs.
let madeMemories = null;
const RealMemory = WebAssembly.Memory;
function countMemories() {
    madeMemories = [];
    WebAssembly.Memory = function Memory(descriptor) {
        const memory = new RealMemory(descriptor);
        madeMemories.push(descriptor);
        return memory;
    };
}
afterEach(() => {
    WebAssembly.Memory = RealMemory;
});

test('every run starts with a memory of the pages given, all zeros, one memory kept from run to run', () => {
    countMemories();
    const run = createRunner(compile(memoryProgram(2)), 2);
    const word = (stdout) => new DataView(Uint8Array.from(stdout).buffer).getUint32(0, true);
    // The program writes the word it found at 2000, then one of its own.
    for (let i = 0; i < 3; ++i) {
        const { stdout, status } = run(['memory']);
        assert.deepEqual([word(stdout), status], [0, 2], `run ${i}`);
    }
    assert.deepEqual(madeMemories, [{ initial: 2 }]);
    // A run that grows the memory leaves it grown; the next run gets a new
    // one, of the pages given, and keeps that.
    assert.deepEqual([word(run(['memory', 'grow']).stdout), run(['memory']).status], [0, 2]);
    assert.deepEqual(madeMemories, [{ initial: 2 }, { initial: 2 }]);
    assert.equal(run(['memory']).status, 2);
    assert.equal(madeMemories.length, 2);
});

test('the page gives exactly the seven WASI functions', () => {
    assert.deepEqual([...wasiFunctionNames].sort(),
        ['args_get', 'args_sizes_get', 'fd_close', 'fd_fdstat_get', 'fd_seek', 'fd_write', 'proc_exit']);
});
