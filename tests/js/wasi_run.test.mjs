// The runner through which CMake runs what the WebAssembly build builds
// (node/wasi_run.mjs and node/run.mjs), on programs made for the test
// (wasm_module.mjs) that exit with what they were given, so that nothing is
// written to this process's standard output; and the filter that drops
// Node's warning that WASI is experimental, and no other warning.
import assert from 'node:assert/strict';
import { mkdtempSync, rmdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, test } from 'node:test';
import { code, wasiProgram } from './wasm_module.mjs';
import { runScript } from './script.mjs';

const { i32Const: c, call, load, mul, add, memorySize } = code;

// Every warning Node emits from here on, as the 'warning' event gives it.
const warnings = [];
process.on('warning', (warning) => warnings.push(warning));
const tick = () => new Promise((resolve) => { setImmediate(resolve); });

// Loading the runner loads node:wasi, which warns as it loads.
const { runModule } = await import('../../node/wasi_run.mjs');

// The modules, each a file in a folder of the test's own, removed after.
const folder = mkdtempSync(join(tmpdir(), 'sag-wasi-run-'));
const files = new Set();
const written = (name, bytes) => {
    const path = join(folder, name);
    writeFileSync(path, bytes);
    files.add(path);
    return path;
};
after(() => {
    files.forEach((path) => rmSync(path));
    rmdirSync(folder);
});

// Exits with 1000 times its count of arguments, plus the bytes they take,
// plus 100000 times its count of environment variables; over an imported
// memory of pages pages, or a memory of its own.
const counting = (options) => wasiProgram(['args_sizes_get', 'environ_sizes_get', 'proc_exit'], [
    c(0), c(4), call(0), code.drop,
    c(8), c(12), call(1), code.drop,
    c(0), load(), c(1000), mul, c(4), load(), add, c(8), load(), c(100000), mul, add, call(2),
], options);

test('Node\'s warning that WASI is experimental is dropped as node:wasi loads', async () => {
    await tick();
    assert.deepEqual(warnings.filter((warning) => /WASI/.test(warning.message)), []);
});

test('a module runs with the arguments given and no environment, and gives its exit status', async () => {
    const module = written('counting.wasm', counting({ pages: 2 }));
    process.env.SAG_WASI_RUN_TEST = 'set';
    try {
        // Arguments: 2, taking 8 bytes with their NULs.
        assert.equal(await runModule(module, ['abc', 'def']), 2008);
        assert.equal(await runModule(pathToFileURL(module), ['\u00e9']), 1003);
        assert.equal(await runModule(module, []), 0);
    } finally {
        delete process.env.SAG_WASI_RUN_TEST;
    }
});

test('a module that imports its memory is given one of the pages it declares', async () => {
    for (const pages of [1, 3]) {
        const module = written(`pages-${pages}.wasm`, wasiProgram(['proc_exit'], [memorySize, call(0)], { pages }));
        assert.equal(await runModule(module, ['pages']), pages);
    }
});

test('a module with a memory of its own runs with it; one that returns exits with 0', async () => {
    assert.equal(await runModule(written('own.wasm', counting({ ownMemory: 1 })), ['x']), 1002);
    assert.equal(await runModule(written('returns.wasm', wasiProgram(['proc_exit'], [])), ['x']), 0);
    assert.equal(await runModule(written('returns-own.wasm', wasiProgram(['proc_exit'], [], { ownMemory: 1 })), ['x']), 0);
    // node:wasi takes the memory from the exports: a memory of its own that
    // the module does not export is none it can be given.
    await assert.rejects(runModule(written('hidden.wasm', counting({ ownMemory: 1, exportMemory: false })), ['x']),
        { code: 'ERR_INVALID_ARG_TYPE' });
});

test('run.mjs runs the module it is given, called by its path, with the arguments after it', async () => {
    const module = written('run.wasm', counting({ pages: 1 }));
    const run = await runScript(new URL('../../node/run.mjs', import.meta.url).pathname, [module, 'a', 'bc']);
    // The module's path, then a and bc.
    const size = Buffer.byteLength(module) + 1 + 2 + 3;
    assert.deepEqual(run, { status: 3000 + size, stdout: '', stderr: '' });
});

test('run.mjs without a module prints its usage and exits with 2', async () => {
    const run = await runScript(new URL('../../node/run.mjs', import.meta.url).pathname, []);
    assert.deepEqual(run, { status: 2, stdout: 'usage: node run.mjs MODULE.wasm [ARGUMENTS...]\n', stderr: '' });
});

test('every other warning is emitted as Node emits it', async () => {
    warnings.length = 0;
    const error = new Error('WASI is an experimental feature, said by an error');
    error.name = 'ExperimentalWarning';
    // Dropped: WASI's experimental warning, however it is given.
    process.emitWarning('WASI is an experimental feature and might change at any time', 'ExperimentalWarning');
    process.emitWarning('WASI is an experimental feature', { type: 'ExperimentalWarning' });
    process.emitWarning(error, 'ExperimentalWarning');
    // Emitted: any other warning, its type, code and detail as given.
    process.emitWarning('WASI is an experimental feature', 'DeprecationWarning', 'SAG1');
    process.emitWarning('WASIX is an experimental feature', 'ExperimentalWarning');
    process.emitWarning(' WASI is an experimental feature', 'ExperimentalWarning');
    process.emitWarning('Fetch is an experimental feature', { type: 'ExperimentalWarning', code: 'SAG2', detail: 'a detail' });
    process.emitWarning('a plain warning');
    process.emitWarning(new Error('WASI in an error without a type'));
    await tick();
    assert.deepEqual(warnings.map(({ name, message, code: warningCode, detail }) => ({ name, message, code: warningCode, detail })), [
        { name: 'DeprecationWarning', message: 'WASI is an experimental feature', code: 'SAG1', detail: undefined },
        { name: 'ExperimentalWarning', message: 'WASIX is an experimental feature', code: undefined, detail: undefined },
        { name: 'ExperimentalWarning', message: ' WASI is an experimental feature', code: undefined, detail: undefined },
        { name: 'ExperimentalWarning', message: 'Fetch is an experimental feature', code: 'SAG2', detail: 'a detail' },
        { name: 'Warning', message: 'a plain warning', code: undefined, detail: undefined },
        { name: 'Error', message: 'WASI in an error without a type', code: undefined, detail: undefined },
    ]);
});
