// What the page knows of the programs (web/programs.mjs), held to the
// statements it is written from: the arguments of docs/arguments.txt, the
// usage examples of cli/program_texts.h, and the output formats of the
// README (flatsag: a count line "%2d", then "           %9.2f %9.2f %9.2f"
// per element; hangsag: two rows, each " %2d", then " %7.3f" per depth and
// " %07.3f" per range), from which the outputs below are written by hand.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { printedNumber, programs } from '../../web/programs.mjs';

const source = (path) => readFileSync(new URL(`../../${path}`, import.meta.url), 'utf8');

test('the fields are the arguments docs/arguments.txt states, in its order, with their units and meanings', () => {
    const limit = /^#define SAG_MAX_ELEM ([0-9]+)$/m.exec(source('shape/bow_shape.h'))[1];
    const units = { '-': '', m: 'm', degrees: '\u00b0' };
    const stated = { flatsag: [], hangsag: [] };
    for (const line of source('docs/arguments.txt').split('\n')) {
        if (line !== '' && !line.startsWith('#')) {
            const [program, name, unit, meaning] = line.split('\t');
            stated[program].push({
                name, kind: unit === '-' ? 'count' : 'real', unit: units[unit], meaning: meaning.replaceAll('@SAG_MAX_ELEM@', limit),
            });
        }
    }
    assert.deepEqual(Object.keys(programs), ['flatsag', 'hangsag']);
    for (const [name, program] of Object.entries(programs)) {
        assert.equal(program.name, name);
        assert.deepEqual(program.fields, stated[name], name);
    }
});

test('each program starts from the usage example its usage text gives', () => {
    const texts = source('cli/program_texts.h');
    for (const [name, program] of Object.entries(programs)) {
        const example = new RegExp(`^ {4}" ${name} {2}([^"\\\\]+)\\\\n"`, 'm').exec(texts)[1];
        assert.deepEqual(program.example, example.split(' '), name);
    }
});

test('a printed coordinate reads without the zeros that pad it on the left', () => {
    const cases = [
        ['004.515', '4.515'], ['-00.125', '-0.125'], ['+007.000', '+7.000'], ['000.000', '0.000'], ['-000.000', '-0.000'],
        ['0', '0'], ['00', '0'], ['-0', '-0'], ['0.5', '0.5'], ['100.000', '100.000'], ['-100.25', '-100.25'],
        ['1000', '1000'], ['12.50', '12.50'], ['nan', 'nan'], ['-nan', '-nan'], ['inf', 'inf'], ['-inf', '-inf'],
        ['0001e+30', '1e+30'], ['--01', '--01'], ['x01', 'x01'],
    ];
    for (const [printed, read] of cases) {
        assert.equal(printedNumber(printed), read, printed);
    }
});

test('flatsag\'s elements are read from its lines of x, y and z after the count', () => {
    const stdout = ' 3\n                0.00      5.00     50.00\n               -2.00     14.80     50.00\n'
        + '           123456789.00 -123456789.00      0.00\n';
    assert.deepEqual(programs.flatsag.elements(stdout), [
        { index: 0, printed: { x: '0.00', y: '5.00', z: '50.00' } },
        { index: 1, printed: { x: '-2.00', y: '14.80', z: '50.00' } },
        { index: 2, printed: { x: '123456789.00', y: '-123456789.00', z: '0.00' } },
    ]);
    // A count of zero or less prints the count line alone.
    assert.deepEqual(programs.flatsag.elements(' 0\n'), []);
});

test('hangsag\'s elements are read from its depth row and its range row, each led by the count', () => {
    // Depths are padded with spaces, ranges with zeros.
    const stdout = '  3   1.000 104.793  -9.761\n  3 000.000 001.423 -00.854\n';
    assert.deepEqual(programs.hangsag.elements(stdout), [
        { index: 0, printed: { depth: '1.000', range: '000.000' } },
        { index: 1, printed: { depth: '104.793', range: '001.423' } },
        { index: 2, printed: { depth: '-9.761', range: '-00.854' } },
    ]);
    assert.deepEqual(programs.hangsag.elements('  1 1234567.000\n  1 -000.500\n'), [
        { index: 0, printed: { depth: '1234567.000', range: '-000.500' } },
    ]);
});

test('an element is described by its index and its coordinates as a person reads them, in metres', () => {
    assert.equal(programs.flatsag.describe({ index: 7, printed: { x: '-0.00', y: '14.80', z: '050.00' } }),
        'element 7: x -0.00 m, y 14.80 m, z 50.00 m');
    assert.equal(programs.hangsag.describe({ index: 0, printed: { depth: '004.515', range: '-00.125' } }),
        'element 0: depth 4.515 m, range -0.125 m');
});

test('each view draws two of the printed coordinates, each labelled in metres', () => {
    for (const [name, program] of Object.entries(programs)) {
        const { across, up } = program.view;
        assert.notEqual(across.key, up.key, name);
        for (const axis of [across, up]) {
            assert.ok(program.coordinates.includes(axis.key), `${name}: ${axis.key}`);
            assert.ok(axis.label.startsWith(axis.key), `${name}: ${axis.label}`);
            assert.ok(axis.label.includes(' (m)'), `${name}: ${axis.label}`);
        }
    }
    // flatsag's map has north up and x, which points west, growing to the
    // left; hangsag's section has depth growing downward.
    assert.deepEqual([programs.flatsag.view.across.key, programs.flatsag.view.up.key], ['x', 'y']);
    assert.deepEqual([programs.flatsag.view.across.reversed, programs.flatsag.view.up.reversed], [true, undefined]);
    assert.deepEqual([programs.hangsag.view.across.key, programs.hangsag.view.up.key], ['range', 'depth']);
    assert.deepEqual([programs.hangsag.view.across.reversed, programs.hangsag.view.up.reversed], [undefined, true]);
    assert.deepEqual(programs.flatsag.coordinates, ['x', 'y', 'z']);
    assert.deepEqual(programs.hangsag.coordinates, ['depth', 'range']);
});
