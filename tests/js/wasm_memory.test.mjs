// How many pages of memory a module imports, read from its binary
// (node/wasm_memory.mjs), on modules made for the test (wasm_module.mjs)
// whose imports are known, in WebAssembly's binary format:
// the import section (id 2) lists each import's module,
// name and kind, a memory's limits being a flag, the least size and, where
// the flag's lowest bit is set, the most.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { importedMemoryPages } from '../../node/wasm_memory.mjs';
import { noWasm, sagtoolsWasm } from './fixtures.mjs';
import { unsigned, wasmModule, wasiImports } from './wasm_module.mjs';

const header = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];
const text = (value) => {
    const bytes = [...new TextEncoder().encode(value)];
    return [...unsigned(bytes.length), ...bytes];
};
// A binary of the header and sections, each [id, contents].
const binary = (...sections) => new Uint8Array([...header, ...sections.flatMap(([id, contents]) => [id, ...unsigned(contents.length), ...contents])]);
// An import section of entries, each [module, name, kind, ...description].
const importSection = (...entries) => [2, [...unsigned(entries.length), ...entries.flatMap(([module, name, ...rest]) => [...text(module), ...text(name), ...rest])]];
const typeSection = [1, [1, 0x60, 0, 0]];
const memory = (least, most) => (most === undefined ? [0x02, 0x00, ...unsigned(least)] : [0x02, 0x01, ...unsigned(least), ...unsigned(most)]);

test('the least pages of env.memory, however the import section lists it', () => {
    const cases = [
        ['alone', binary(importSection(['env', 'memory', ...memory(17)])), 17],
        ['with a most', binary(importSection(['env', 'memory', ...memory(3, 9)])), 3],
        ['a shared memory', binary(importSection(['env', 'memory', 0x02, 0x03, ...unsigned(4), ...unsigned(8)])), 4],
        // Sizes of more than one byte of LEB128: 300 is AC 02; 65536 is 80 80 04.
        ['of 300 pages', binary(importSection(['env', 'memory', ...memory(300, 400)])), 300],
        ['of 65536 pages', binary(importSection(['env', 'memory', ...memory(65536)])), 65536],
        ['of 0 pages', binary(importSection(['env', 'memory', ...memory(0)])), 0],
        // After other sections, a custom one among them.
        ['after a type section', binary(typeSection, importSection(['env', 'memory', ...memory(5)])), 5],
        ['after a custom section', binary([0, [...text('name'), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]], importSection(['env', 'memory', ...memory(6)])), 6],
        ['before a code section', binary(importSection(['env', 'memory', ...memory(7)]), [10, [0]]), 7],
        // After imports of every other kind: a function (its type's index,
        // 200 taking two bytes), a table (its element type and limits, with
        // and without a most), a global (its type and mutability).
        ['after a function', binary(importSection(['wasi', 'f', 0x00, ...unsigned(200)], ['env', 'memory', ...memory(8)])), 8],
        ['after a table', binary(importSection(['env', 't', 0x01, 0x70, 0x00, ...unsigned(300)], ['env', 'memory', ...memory(9)])), 9],
        ['after a table with a most', binary(importSection(['env', 't', 0x01, 0x70, 0x01, ...unsigned(1), ...unsigned(300)], ['env', 'memory', ...memory(10)])), 10],
        ['after a global', binary(importSection(['env', 'g', 0x03, 0x7f, 0x01], ['env', 'memory', ...memory(11)])), 11],
        // After another memory, which is not env.memory.
        ['after another memory', binary(importSection(['env', 'memory2', ...memory(1)], ['other', 'memory', ...memory(2, 3)], ['env', 'memory', ...memory(12)])), 12],
        // Names of more than 127 bytes.
        ['after a long name', binary(importSection([`m${'x'.repeat(200)}`, 'memory', ...memory(1)], ['env', 'memory', ...memory(13)])), 13],
        // As wasm_module.mjs makes one, after WASI's functions.
        ['of a program', wasmModule({ imports: wasiImports(['fd_write', 'proc_exit'], 14) }), 14],
    ];
    for (const [name, bytes, pages] of cases) {
        assert.equal(importedMemoryPages(bytes), pages, name);
    }
});

test('null where the module imports no memory env.memory', () => {
    const cases = [
        ['nothing but the header', binary()],
        ['no import section', binary(typeSection, [10, [0]])],
        ['an empty import section', binary(importSection())],
        ['functions only', binary(importSection(['wasi', 'f', 0x00, 0x00], ['wasi', 'g', 0x00, 0x00]))],
        ['another memory', binary(importSection(['env', 'mem', ...memory(1)], ['envx', 'memory', ...memory(2)], ['', '', ...memory(3)]))],
        ['a memory of its own', wasmModule({ ownMemory: 3, exportMemory: true })],
        // The section before a memory section that names a memory of its own.
        ['functions, then a memory section', binary(importSection(['wasi', 'f', 0x00, 0x00]), [5, [1, 0x00, 4]])],
        // An import of a kind it does not know ends the reading, since it
        // cannot know how long its description is: env.memory after it is
        // not found, whether the unknown one has a description (a tag's) or
        // not (a kind no binary has).
        ['a tag first', binary(importSection(['env', 'tag', 0x04, 0x00, 0x00], ['env', 'memory', ...memory(15)]))],
        ['an unknown kind first', binary(importSection(['env', 'what', 0x7f], ['env', 'memory', ...memory(16)]))],
    ];
    for (const [name, bytes] of cases) {
        assert.equal(importedMemoryPages(bytes), null, name);
    }
});

test('a binary that ends in the middle of its import section is refused', () => {
    const whole = [...binary(importSection(['wasi', 'f', 0x00, ...unsigned(200)], ['env', 't', 0x01, 0x70, 0x01, 1, 2],
        ['env', 'memory', ...memory(300, 400)]))];
    // Cut anywhere after the section's id, or with the section's last
    // byte gone, or a memory's limits cut short.
    for (let length = header.length + 1; length < whole.length; ++length) {
        assert.throws(() => importedMemoryPages(new Uint8Array(whole.slice(0, length))),
            { message: 'the WebAssembly binary ends in the middle of its import section' }, `cut to ${length} bytes`);
    }
    assert.equal(importedMemoryPages(new Uint8Array(whole)), 300);
    // A memory without a most, last in the binary, and an import section
    // that says it holds more imports than it does.
    assert.equal(importedMemoryPages(binary(importSection(['env', 'memory', ...memory(5)]))), 5);
    const short = binary(importSection(['wasi', 'f', 0x00, 0x00]));
    short[header.length + 2] = 2;
    assert.throws(() => importedMemoryPages(short), { message: 'the WebAssembly binary ends in the middle of its import section' });
});

test('the pages of sagtools.wasm are those it must be given, and no fewer', { skip: noWasm }, () => {
    const bytes = readFileSync(sagtoolsWasm);
    const pages = importedMemoryPages(bytes);
    const module = new WebAssembly.Module(bytes);
    const wasi = Object.fromEntries(WebAssembly.Module.imports(module).filter((i) => i.kind === 'function').map((i) => [i.name, () => 0]));
    const instantiate = (initial) => new WebAssembly.Instance(module, {
        env: { memory: new WebAssembly.Memory({ initial }) }, wasi_snapshot_preview1: wasi,
    });
    assert.ok(pages > 0);
    assert.ok(instantiate(pages));
    assert.throws(() => instantiate(pages - 1), WebAssembly.LinkError);
});
