// The page's runs of sagtools.wasm and its readers (web/wasi.mjs), with the
// module the WebAssembly check builds. What the programs print is worked
// out by hand: the usage texts and messages are those of
// cli/program_texts.h; a straight array (bow 0) at bearing or tilt 0 lies
// along y, or straight down, its elements dr apart. What the readers read
// is C's atoi and strtod, as the README states it: leading white space
// skipped, the numeric prefix read, the rest ignored.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { createReader, createRunner, wasiFunctionNames } from '../../web/wasi.mjs';
import { importedMemoryPages } from '../../node/wasm_memory.mjs';
import { noWasm, sagtoolsModule, sagtoolsWasm } from './fixtures.mjs';

const source = (path) => readFileSync(new URL(`../../${path}`, import.meta.url), 'utf8');
// A usage text of cli/program_texts.h, from its lines of string literals.
function usageText(name) {
    const define = new RegExp(`^#define ${name}_USAGE[^\\n]*\\n((?: +"[^\\n]*\\n)+)`, 'm').exec(source('cli/program_texts.h'))[1];
    return [...define.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((match) => JSON.parse(`"${match[1]}"`)).join('');
}
const limit = Number(/^#define SAG_MAX_ELEM ([0-9]+)$/m.exec(source('shape/bow_shape.h'))[1]);

const setUp = () => {
    const module = sagtoolsModule();
    const pages = importedMemoryPages(readFileSync(sagtoolsWasm));
    return { module, pages };
};

test('the page runs either program of the module, printing what the program prints', { skip: noWasm }, () => {
    const { module, pages } = setUp();
    const run = createRunner(module, pages);
    const decoded = (args) => {
        const { stdout, status } = run(args);
        return { text: new TextDecoder().decode(stdout), status };
    };
    const cases = [
        [['flatsag', '3', '5', '50', '10', '0', '0'],
            ' 3\n                0.00      5.00     50.00\n                0.00     15.00     50.00\n                0.00     25.00     50.00\n', 0],
        [['hangsag', '2', '100', '5', '0', '0'], '  2 100.000 105.000\n  2 000.000 000.000\n', 0],
        [['flatsag', '1', '2', '3', '4'], usageText('FLATSAG'), 1],
        [['hangsag'], usageText('HANGSAG'), 1],
        [['flatsag', String(limit + 1), '0', '0', '1', '0', '0'], ` flatsag limited to ${limit} elements\n`, 1],
        [['hangsag', '2', 'nan', '1', '0', '0'], ' hangsag arguments out of range\n', 1],
        [['hangsag', '2', '0', '1', '0', '5'], ' hangsag bow too large for array\n', 1],
    ];
    for (let round = 0; round < 2; ++round) {
        for (const [args, text, status] of cases) {
            assert.deepEqual(decoded(args), { text, status }, args.join(' '));
        }
    }
});

test('the page gives exactly the WASI functions the module imports, and the memory it imports', { skip: noWasm }, () => {
    const imports = WebAssembly.Module.imports(sagtoolsModule());
    assert.deepEqual(imports.filter((i) => i.module === 'wasi_snapshot_preview1').map((i) => i.name).sort(),
        [...wasiFunctionNames].sort());
    assert.deepEqual(imports.filter((i) => i.module !== 'wasi_snapshot_preview1'),
        [{ module: 'env', name: 'memory', kind: 'memory' }]);
});

test('the reader reads a field\'s text as the program does, and says how much of it it read', { skip: noWasm }, () => {
    const { module, pages } = setUp();
    const reader = createReader(module, pages);
    const cases = [
        // kind, text, value, the part read
        ['count', '12', 12, '12'],
        ['count', '12abc', 12, '12'],
        ['count', '  -7 m', -7, '  -7'],
        ['count', '3.9', 3, '3'],
        ['count', '0x40', 0, '0'],
        ['count', '1e2', 1, '1'],
        ['count', '', 0, ''],
        ['count', 'abc', 0, ''],
        ['count', '99999999999', 2147483647, '99999999999'],
        ['real', '3.9', 3.9, '3.9'],
        ['real', ' 1e5x', 1e5, ' 1e5'],
        ['real', '0x1p3', 8, '0x1p3'],
        ['real', '-0', -0, '-0'],
        ['real', 'inf', Infinity, 'inf'],
        ['real', '-infinity', -Infinity, '-infinity'],
        ['real', 'nanx', NaN, 'nan'],
        ['real', '1e', 1, '1'],
        ['real', '', 0, ''],
        ['real', '.', 0, ''],
        // Not ASCII: U+00A0 is no white space to C, and U+FF15 no digit;
        // the part read is given back as text.
        ['real', '\u00a05', 0, ''],
        ['real', '\uff15', 0, ''],
        ['real', '5\u00e9', 5, '5'],
        ['real', '2.5\u00e9\u00e9', 2.5, '2.5'],
    ];
    for (let round = 0; round < 2; ++round) {
        for (const [kind, text, value, used] of cases) {
            const read = reader.read(kind, text);
            assert.ok(Object.is(read.value, value), `${kind} ${JSON.stringify(text)}: ${read.value}`);
            assert.equal(read.used, used, `${kind} ${JSON.stringify(text)}`);
        }
    }
    // A shorter text after a longer one is read alone.
    reader.read('real', '123456789');
    assert.deepEqual(reader.read('real', '7'), { value: 7, used: '7' });
    assert.deepEqual(reader.read('count', '8'), { value: 8, used: '8' });
});

test('the reader takes a text up to the longest argument Linux passes, and no longer', { skip: noWasm }, () => {
    const { module, pages } = setUp();
    const reader = createReader(module, pages);
    // MAX_ARG_STRLEN is 128 KiB, the NUL that ends it included.
    const longest = 128 * 1024 - 1;
    assert.deepEqual(reader.read('count', '7'.repeat(longest)), { value: 2147483647, used: '7'.repeat(longest) });
    assert.deepEqual(reader.read('real', `5${' '.repeat(longest - 1)}`), { value: 5, used: '5' });
    assert.equal(reader.read('real', '5'.repeat(longest + 1)), null);
    // Counted in bytes of UTF-8: U+00E9 takes two.
    assert.equal(reader.read('count', `55${'\u00e9'.repeat((longest - 1) / 2)}`), null);
    assert.deepEqual(reader.read('count', `5${'\u00e9'.repeat((longest - 1) / 2)}`), { value: 5, used: '5' });
});

test('the reader gives the model\'s limit and its verdict on a bow', { skip: noWasm }, () => {
    const { module, pages } = setUp();
    const reader = createReader(module, pages);
    assert.equal(reader.maxElements, limit);
    // Two elements 1 m apart: no bow moves nothing, a quarter of a metre
    // either way bends an array of length 1 m, five metres cannot; and two
    // elements at one point take no bow.
    assert.equal(reader.bowTooLarge(2, 1, 0), false);
    assert.equal(reader.bowTooLarge(2, 1, 0.25), false);
    assert.equal(reader.bowTooLarge(2, 1, -0.25), false);
    assert.equal(reader.bowTooLarge(2, 1, 5), true);
    assert.equal(reader.bowTooLarge(2, 1, -5), true);
    assert.equal(reader.bowTooLarge(2, 0, 1), true);
});
