// The names the page saves a run's files under (web/file_name.mjs). Each
// expected stem is worked out by hand from the rule the module states: the
// program and the arguments joined by '-', in each a run of characters
// other than letters, digits, '.', '+' and '-' one '_', its dots at either
// end gone, an empty one '_'; the whole cut to 120 characters, and any '.'
// or '-' it then ends in gone.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fileStem } from '../../web/file_name.mjs';

test('a stem is the program and its arguments joined by -, in characters every file system takes', () => {
    const cases = [
        // The module's own example: the dots that end the reals go.
        ['flatsag', ['27', '0.', '213.', '7.89125', '34.5', '15.'], 'flatsag-27-0-213-7.89125-34.5-15'],
        ['hangsag', [], 'hangsag'],
        // Signs, exponents and inner dots stay.
        ['hangsag', ['-3', '+1e+5', '1.5e-3', '0x1p3'], 'hangsag--3-+1e+5-1.5e-3-0x1p3'],
        // A run of other characters is one '_', wherever it is.
        ['flatsag', ['1 2', 'a  \t b', ' 5', '5 ', '/', 'x/y\\z', '\u00e9', '\uff15\uff15', '*?<>|:"'],
            'flatsag-1_2-a_b-_5-5_-_-x_y_z-_-_-_'],
        // Dots at either end go, however many; an argument left empty, or
        // empty to begin with, is '_'.
        ['flatsag', ['..5..', '.5', '5.', '.', '...', '', '5.5.5'], 'flatsag-5-5-5-_-_-_-5.5.5'],
        // The dots go after the other characters are replaced: '_' is no dot.
        ['flatsag', ['. .', ' .5. '], 'flatsag-_-_.5._'],
    ];
    for (const [program, args, stem] of cases) {
        assert.equal(fileStem(program, args), stem, `${program} ${JSON.stringify(args)}`);
    }
});

test('a stem is cut to 120 characters, then loses the dots and dashes it ends in', () => {
    const x = (count) => 'x'.repeat(count);
    // 'flatsag-' is 8 characters.
    const cases = [
        // Exactly 120 characters: kept whole.
        [[x(112)], `flatsag-${x(112)}`],
        // 121: cut to 120.
        [[x(113)], `flatsag-${x(112)}`],
        [[x(1000)], `flatsag-${x(112)}`],
        // Cut just after a dash between arguments: the dash goes.
        [[x(111), '5'], `flatsag-${x(111)}`],
        // Cut just after a dot, or a dash and a dot, inside an argument.
        [[`${x(111)}.5`], `flatsag-${x(111)}`],
        [[`${x(110)}-.5`], `flatsag-${x(110)}`],
        [[`${x(109)}.-.5`], `flatsag-${x(109)}`],
        // A dash or dot before the cut that the cut does not end on stays.
        [[`${x(110)}.55`], `flatsag-${x(110)}.5`],
    ];
    for (const [args, stem] of cases) {
        const made = fileStem('flatsag', args);
        assert.equal(made, stem, JSON.stringify(args));
        assert.ok(made.length <= 120);
    }
});
