// The page's form, checked in a browser against the native programs:
//
// - the note beside a field, for a table of field texts: none where the
//   program reads the whole text; how much it reads where it reads less; a
//   line break the field cannot show; the extra arguments, each once, as
//   the command line quotes them;
// - a field's three states (not given, given as empty text, given with
//   text), alike in the field, its note and the command line, and emptying
//   the last field makes it not given;
// - a refusal names the field to blame: a count over the limit, a text that
//   reads as inf or nan; for a bow too large, about how large a bow the
//   program lays out, and a bow that the native program lays out, and
//   whose next double beyond it refuses; where a result overflows, the one
//   field, or the two together, whose harmless values the native program
//   lays out, and no field where more are to blame;
// - a refusal is not offered as a download, a position list is, under a
//   name of the program and its arguments, and the widest list of LISTS
//   downloads byte for byte;
// - a '+' in a hand-written link is a plus;
// - "Link to this run" copies the link and says so, until the next change;
// - the table of the elements shows the printed digits without hangsag's
//   padding zeros, as the readout does, and says so for hangsag alone,
//   and a row for each element of the run, none left from a longer run
//   before it;
// - switching programs keeps nElem, dr and bow;
// - the table is laid out and painted only near the window: not at the top
//   of a page 900 px tall, where it lies further below; within half a
//   window below the window, before it comes into view; and brought into
//   view at once from the top, a frame or so later, with its texts drawn.

import {
    checkRun, downloaded, expectEqual, fail, lists, maxElem, newPage, open, pageUrl, query, queryAll, runNative,
    showEach, shown, typeInto, unpadded, until, untilProgram, waitFor,
} from './harness.mjs';
import { decodePng } from './png.mjs';

// The fragment of a run as a person writes it by hand: each value as it
// stands, but for the characters a fragment cannot hold as they are.
function handWritten(program, args) {
    const value = (text) => text.replace(/[%&#\s]/g, (c) => `%${c.charCodeAt(0).toString(16).padStart(2, '0').toUpperCase()}`);
    return `#p=${program}${args.map((arg) => `&a=${value(arg)}`).join('')}`;
}

export async function check() {
    const page = await newPage();
    await open(page, pageUrl);
    // Opens a run by its fragment in the open page and waits for the run:
    // the command line is emptied first, and every run writes it. A
    // fragment the page already shows (it writes its own after each run)
    // changes nothing, and its run is on the page already.
    async function go(hash) {
        const changed = await page.evaluate((h) => {
            if (location.hash === h) {
                return false;
            }
            document.getElementById('command').textContent = '';
            location.hash = h;
            return true;
        }, hash);
        if (changed) {
            await until(page, `the run of ${hash}`, () => document.getElementById('command').textContent !== '');
        }
    }
    const notes = () => queryAll(page, '#fields .note', (list) => list.map((e) => e.textContent));
    const text = (selector) => query(page, selector, (e) => e.textContent);
    // What the tables of runs below read after each run, in the page (with
    // showEach): the notes beside the fields, the bow laid out beside each,
    // what the page says of the run, and of the extra arguments.
    const said = () => ({
        notes: [...document.querySelectorAll('#fields .note')].map((e) => e.textContent),
        largest: [...document.querySelectorAll('#fields .note')].map((e) => e.querySelector('[data-largest-bow]')?.dataset.largestBow ?? null),
        why: document.getElementById('why').textContent,
        extra: document.getElementById('extra').textContent,
    });

    // 1. The notes beside the fields. A run of flatsag with one field's text
    // replaced: the note that field must get, and none beside any other.
    // The numbers are what strtod and atoi read of the text; the bow is
    // small enough for every count and spacing read here.
    const example = ['27', '0', '213', '7.89125', '34.5', '1'];
    const outOfRange = (value) => `Out of range: this reads as ${value}, and the program refuses any argument that reads as inf or nan.`;
    const noteRows = [
        [0, '27', ''],
        [0, '+27', ''],
        [0, ' 27', ''],
        [0, '5abc', 'Reads as 5: only “5” is read, and “abc” is ignored.'],
        [0, '1e5x', 'Reads as 1: only “1” is read, and “e5x” is ignored.'],
        [0, '2.9', 'Reads as 2: only “2” is read, and “.9” is ignored.'],
        [1, '-0abc', 'Reads as -0: only “-0” is read, and “abc” is ignored.'],
        [1, '1e5x', 'Reads as 100000: only “1e5” is read, and “x” is ignored.'],
        [1, '1e+1', ''],
        [1, '0x1p3', ''],
        [1, '-0', ''],
        [1, '12 m', 'Reads as 12: only “12” is read, and “ m” is ignored.'],
        [1, 'abc', 'Reads as 0: there is no number here.'],
        [2, '1e999', outOfRange('inf')],
        [2, 'infx', `Reads as inf: only “inf” is read, and “x” is ignored. ${outOfRange('inf')}`],
        [4, 'nan', outOfRange('nan')],
        [3, '1\nrm', 'The field cannot show a line break: the program is passed "1\\nrm", where \\n stands for the line break. '
            + 'Reads as 1: only “1” is read, and “\nrm” is ignored.'],
    ];
    const noteArgs = noteRows.map(([field, fieldText]) => example.map((arg, i) => (i === field ? fieldText : arg)));
    const noted = await showEach(page, noteArgs.map((args) => handWritten('flatsag', args)), said);
    for (const [k, [field, fieldText, expected]] of noteRows.entries()) {
        const args = noteArgs[k];
        const want = example.map((arg, i) => (i === field ? expected : ''));
        expectEqual(noted[k].more.notes, want, `the notes for ${JSON.stringify(fieldText)} in field ${field + 1}`);
        checkRun('flatsag', args, noted[k], `flatsag ${args.join(' ')}, opened by a hand-written link`);
    }
    // The extra arguments, each once, quoted as on the command line; none
    // where the program is given too few to read them.
    const extraRows = [
        [['extra'], 'Also passed, and ignored by the program: extra'],
        [['', 'a b', "it's"], "Also passed, and ignored by the program: '' 'a b' 'it'\\''s'"],
    ];
    const extras = await showEach(page, extraRows.map(([extra]) => handWritten('flatsag', [...example, ...extra])), said);
    for (const [k, [extra, expected]] of extraRows.entries()) {
        expectEqual(extras[k].more.extra, expected, `the note for the extra arguments ${JSON.stringify(extra)}`);
        expectEqual(extras[k].more.notes, example.map(() => ''), `the fields' notes beside extra arguments ${JSON.stringify(extra)}`);
        checkRun('flatsag', [...example, ...extra], extras[k], `flatsag with the extra arguments ${JSON.stringify(extra)}`);
    }

    // 2. A '+' in a hand-written link is a plus, as on the command line.
    await go('#p=flatsag&a=3&a=0&a=0&a=1e+1&a=0&a=1');
    const plus = await shown(page);
    checkRun('flatsag', ['3', '0', '0', '1e+1', '0', '1'], plus, 'a link with 1e+1 written by hand');
    expectEqual(plus.command, 'flatsag 3 0 0 1e+1 0 1', 'the command line of a link with 1e+1');
    expectEqual(plus.values[3], '1e+1', 'the field of a link with 1e+1');

    // 3. A field's three states.
    const states = () => queryAll(page, '#fields input', (list) => list.map((e) => [e.dataset.state, e.placeholder]));
    const [given, empty, absent] = [['given', "empty: passed as ''"], ['empty', "empty: passed as ''"], ['absent', 'not given']];
    await go(handWritten('hangsag', ['5', '', '2']));
    expectEqual((await states()).map(([state]) => state), ['given', 'empty', 'given', 'absent', 'absent'],
        'the fields\' states of hangsag 5 \'\' 2');
    expectEqual((await states())[1], empty, 'a field given as empty text');
    expectEqual((await states())[3], absent, 'a field not given');
    expectEqual(await notes(), ['', 'Reads as 0: there is no number here.', '',
        'Not given: the program is passed fewer arguments than it needs.',
        'Not given: the program is passed fewer arguments than it needs.'], 'the notes of hangsag 5 \'\' 2');
    expectEqual(await text('#command'), "hangsag 5 '' 2", 'the command line of hangsag 5 \'\' 2');
    // Typing into the last field gives it; emptying it again makes it, and
    // the empty field before it, not given; emptying a field before the
    // last keeps it given, as ''.
    await typeInto(page, '#argument-4', '7');
    expectEqual(await text('#command'), "hangsag 5 '' 2 7", 'the command line after typing into field 4');
    expectEqual((await states())[3], given, 'a field typed into');
    await typeInto(page, '#argument-4', '');
    expectEqual(await text('#command'), "hangsag 5 '' 2", 'the command line after emptying the last field');
    expectEqual((await states())[3], absent, 'the last field, emptied');
    await typeInto(page, '#argument-3', '');
    expectEqual(await text('#command'), 'hangsag 5', 'the command line after emptying the last two fields');
    expectEqual((await states()).map(([state]) => state), ['given', 'absent', 'absent', 'absent', 'absent'],
        'the fields\' states after emptying the last fields');
    checkRun('hangsag', ['5'], await shown(page), 'hangsag after emptying all but the first field');
    await typeInto(page, '#argument-5', '1');
    expectEqual(await text('#command'), "hangsag 5 '' '' '' 1", 'the command line after typing into the last field');
    checkRun('hangsag', ['5', '', '', '', '1'], await shown(page), "hangsag 5 '' '' '' 1");

    // 4. A bow too large: beside the bow field, about how large a bow the
    // program lays out, and a bow it lays out, exactly: the native program
    // lays out that bow, and refuses the very next double beyond it, of
    // either sign, in either program. Two elements, where only the chord
    // can refuse; and scales from the tiny to the vast. The rounded bound,
    // four significant digits toward 0, is worked out by hand from the
    // README's bound, |dr| (nElem - 1)^2 / (4 (nElem - 2)), or |dr| / √2
    // for two elements, where the exact bow cannot fall on the other side
    // of it: 0.7071067 for 2 at dr 1, 1.6004e151 for 64 at 1e150 (for as
    // many elements as the programs lay out, worked out here), 29.6039
    // for 21 at 5.62475. Near a bound of few digits (1 for 3 elements at dr
    // 1, 3.6 for 7 at dr -2, 1e-300 for 3 at 1e-300) rounding decides on
    // which side of it the exact bow falls, so there the rounded text is
    // checked for what it must be: the four significant digits of the
    // exact bow, cut toward 0.
    const nextBeyond = (x) => {
        const bits = new BigUint64Array(new Float64Array([x]).buffer);
        bits[0] += 1n;
        return new Float64Array(bits.buffer)[0];
    };
    const cutToFour = (size) => {
        const [digits, exponent] = size.toExponential(20).split('e');
        return Number(`${digits.replace('.', '').slice(0, 4)}e${Number(exponent) - 3}`);
    };
    const bowRows = [
        ['flatsag', ['3', '0', '0', '1', '0', '9'], 5, null],
        ['flatsag', ['2', '0', '0', '1', '0', '-9'], 5, 'lays out bows to the negative side as far as about -0.7071\u00a0m'],
        ['flatsag', ['3', '0', '0', '1e-300', '0', '1e-299'], 5, null],
        ['flatsag', [String(maxElem), '0', '0', '1e150', '0', '1e153'], 5,
            `lays out bows up to about ${cutToFour(1e150 * (maxElem - 1) ** 2 / (4 * (maxElem - 2))).toPrecision(4)}\u00a0m`],
        ['hangsag', ['21', '100.', '5.62475', '5.0', '1000'], 4, 'lays out bows up to about 29.60\u00a0m'],
        ['hangsag', ['7', '0', '-2', '0', '-30'], 4, null],
        ['hangsag', ['2', '0', '-1', '0', '-9'], 4, 'lays out bows to the negative side as far as about -0.7071\u00a0m'],
        // Elements that all sit at one point, and two that a bow of the
        // smallest double is too large for: the bow of 0 alone.
        ['flatsag', ['5', '0', '0', '0', '0', '1'], 5, 'no bow'],
        ['hangsag', ['2', '0', '5e-324', '0', '-1'], 4, 'no bow'],
        // Two elements whose dr's square overflows: they lie straight, and
        // the model needs no square of dr to lay them out.
        ['flatsag', ['2', '0', '0', '1.5e154', '0', '1.2e154'], 5, 'lays out bows up to about 1.060e+154\u00a0m'],
    ];
    const bowed = await showEach(page, bowRows.map(([program, args]) => handWritten(program, args)), said);
    for (const [k, [program, args, bowField, about]] of bowRows.entries()) {
        const what = `${program} ${args.join(' ')}`;
        checkRun(program, args, bowed[k], what);
        const largest = bowed[k].more.largest[bowField];
        if (largest === null) {
            fail(`${what}: no bow laid out beside the bow field`);
            continue;
        }
        const bow = Number(largest);
        if (bow !== 0 && Math.sign(bow) !== Math.sign(Number(args[bowField]))) {
            fail(`${what}: the bow laid out, ${largest}, has not the bow's sign`);
        }
        const laidOut = runNative(program, args.map((arg, i) => (i === bowField ? largest : arg)));
        expectEqual(laidOut.status, 0, `${what}: the native program with the bow laid out, ${largest}`);
        const negative = Number(args[bowField]) < 0;
        const next = String(nextBeyond(bow === 0 && negative ? -0 : bow));
        const refused = runNative(program, args.map((arg, i) => (i === bowField ? next : arg)));
        expectEqual(refused, { stdout: ` ${program} bow too large for array\n`, status: 1 },
            `${what}: the native program with the next double beyond ${largest}, ${next}`);
        const rounded = cutToFour(Math.abs(bow));
        const said = about ?? (negative ? `lays out bows to the negative side as far as about -${rounded.toPrecision(4)}\u00a0m`
            : `lays out bows up to about ${rounded.toPrecision(4)}\u00a0m`);
        const [n, dr] = [args[0], String(Number(args[program === 'flatsag' ? 3 : 2]))];
        const beyond = `refuses the next double ${negative ? 'further from 0' : 'up'}`;
        expectEqual(bowed[k].more.notes[bowField], about === 'no bow'
            ? `Too large: for ${n} elements ${dr} m apart, ${program} lays out no bow but ${largest} m, and ${beyond}.`
            : `Too large: for ${n} elements ${dr} m apart, ${program} ${said}. It lays out ${largest} m, and ${beyond}.`,
        `${what}: the note beside the bow`);
        expectEqual(bowed[k].more.why, 'The bow is too large: the page says beside its field how large it can be.', `${what}: what the page says`);
    }

    // 5. The field to blame, for a refusal with every real finite and for
    // too many elements: the notes beside the fields, and what the page
    // says of the run. Worked out by hand: a square overflows past
    // 1.34e154 (the root of the largest double, 1.797e308); a bearing or a
    // tilt times π past 5.72e307 degrees, and the turn of it is then not a
    // number. Each field set to a harmless value (0; dr 1, or the least
    // power of 2 the bow is not too large for) then shows which change
    // alone, or which two together, make the program lay the arguments out.
    const programFields = { flatsag: ['nElem', 'Y0', 'depth', 'dr', 'bearing', 'bow'], hangsag: ['nElem', 'Z0', 'dr', 'tilt', 'bow'] };
    const single = (program, field, harmless) => `Too large: with this ${field}, a result overflows a double, and ${program} refuses the arguments as out of range; `
        + `with ${field} ${harmless} instead, and every other field as it is, it lays them out.`;
    const pair = (program, field, other, change) => `Too large, together with ${other}: while either stays as it is, a result overflows a double, `
        + `and ${program} refuses the arguments as out of range; with ${change} instead, it lays them out.`;
    const overflows = 'Every argument reads as a finite number, but a result is too large for a double';
    const blameRows = [
        // dr² = 1e600; with dr 1 the bow of 0 lays out.
        ['flatsag', ['16', '0', '50', '1e300', '0', '0'], { 3: single('flatsag', 'dr', '1') }, `${overflows}: dr is to blame, as the page says beside its field.`],
        // bow² = 1e600; dr 1 leaves it so, a bow of 0 lays out.
        ['flatsag', ['16', '0', '50', '5', '0', '1e300'], { 5: single('flatsag', 'bow', '0') }, `${overflows}: bow is to blame, as the page says beside its field.`],
        // dr² = 1e616, and Y0 1.7e308 shifts only three elements 1 m apart.
        ['flatsag', ['3', '1.7e308', '0', '1e308', '0', '0'], { 3: single('flatsag', 'dr', '1') }, `${overflows}: dr is to blame, as the page says beside its field.`],
        // dr² = 1e600; a bow of 5 is too large for 16 elements at dr 1
        // (the README's bound 15² / 56 = 4.02) and at dr 2 (8.04) is not.
        ['flatsag', ['16', '0', '50', '1e300', '0', '5'], { 3: single('flatsag', 'dr', '2') }, `${overflows}: dr is to blame, as the page says beside its field.`],
        // 6e307 × π = 1.9e308: the bearing alone.
        ['flatsag', ['3', '5', '50', '10', '6e307', '2'], { 4: single('flatsag', 'bearing', '0') }, `${overflows}: bearing is to blame, as the page says beside its field.`],
        // hangsag: dr² = 1e308 is finite, bow² = 2.25e308 is not.
        ['hangsag', [String(maxElem), '0', '1e154', '0', '1.5e154'], { 4: single('hangsag', 'bow', '0') }, `${overflows}: bow is to blame, as the page says beside its field.`],
        // dr² and bow² both overflow: with dr 1, bow² still does; with bow 0,
        // dr² still does; with both changed, two elements 1 m apart.
        ['flatsag', ['2', '0', '50', '1e300', '0', '1e200'],
            { 3: pair('flatsag', 'dr', 'bow', 'dr 1 and bow 0'), 5: pair('flatsag', 'bow', 'dr', 'dr 1 and bow 0') },
            `${overflows}: dr and bow together are to blame, as the page says beside their fields.`],
        // dr² = 1e400 and -9e307 × π = -2.8e308: a bow of 2 is too large
        // for 5 elements at dr 1 (4² / 12 = 1.33) and at dr 2 (2.67) is not.
        ['hangsag', ['5', '10', '1e200', '-9e307', '2'],
            { 2: pair('hangsag', 'dr', 'tilt', 'dr 2 and tilt 0'), 3: pair('hangsag', 'tilt', 'dr', 'dr 2 and tilt 0') },
            `${overflows}: dr and tilt together are to blame, as the page says beside their fields.`],
        // dr², the bearing and bow² each overflow: no one field, nor two.
        ['flatsag', ['16', '0', '0', '1e300', '1e308', '1e300'], {},
            'Every argument reads as a finite number, but the result is too large for a double: no one field is to blame.'],
        // More elements than the model holds, read in part or whole.
        ['flatsag', [String(maxElem + 1), '0', '50', '5', '0', '2'], { 0: `Too many: flatsag lays out at most ${maxElem} elements.` },
            'The count is too large: the page says beside its field how many elements the program lays out.'],
        ['hangsag', [`${maxElem + 1}x`, '0', '1', '0', '1e999'],
            { 0: `Reads as ${maxElem + 1}: only “${maxElem + 1}” is read, and “x” is ignored. Too many: hangsag lays out at most ${maxElem} elements.` },
            'The count is too large: the page says beside its field how many elements the program lays out.'],
    ];
    const blamed = await showEach(page, blameRows.map(([program, args]) => handWritten(program, args)), said);
    for (const [k, [program, args, expectedNotes, why]] of blameRows.entries()) {
        const what = `${program} ${args.join(' ')}`;
        checkRun(program, args, blamed[k], what);
        expectEqual(blamed[k].more.notes, args.map((arg, i) => expectedNotes[i] ?? ''), `${what}: the notes`);
        expectEqual(blamed[k].more.why, why, `${what}: what the page says`);
        // Each harmless change the notes name lays the arguments out.
        for (const note of Object.values(expectedNotes)) {
            const change = /; with (.+?) instead/.exec(note)?.[1].split(' and ').map((c) => c.split(' '));
            if (change) {
                const changed = args.map((arg, i) => change.find(([name]) => name === programFields[program][i])?.[1] ?? arg);
                expectEqual(runNative(program, changed).status, 0, `${what}: the native program with ${change.map((c) => c.join(' ')).join(' and ')}`);
            }
        }
    }

    // 6. A refusal is not offered as a download; copying it is; a list is,
    // named after the run.
    const download = () => query(page, '#download', (e) => ({
        href: e.getAttribute('href'), name: e.getAttribute('download'), disabled: e.getAttribute('aria-disabled'),
        note: document.getElementById('download-note').textContent,
        copy: document.getElementById('copy-output').disabled,
    }));
    await go(handWritten('flatsag', ['3', '0', '0', '1', '0', '9']));
    expectEqual(await download(), {
        href: null, name: null, disabled: 'true',
        note: 'No download: flatsag exited with status 1, and what it printed is not a position list. Copy the output to keep it as text.',
        copy: false,
    }, 'the download of a refusal');
    await go(handWritten('hangsag', ['5']));
    expectEqual((await download()).disabled, 'true', 'the download of the usage text');
    const usage = ['27', '0', '213', '7.89125', '34.5', '15'];
    await go(handWritten('flatsag', usage));
    const offered = await download();
    expectEqual([offered.name, offered.disabled, offered.note], ['flatsag-27-0-213-7.89125-34.5-15.txt', null, ''],
        'the download of a position list');
    // The widest list of the table, byte for byte: the download's base64
    // is made a piece at a time.
    const widest = lists.map((list) => ({ ...list, bytes: runNative(list.program, list.args).stdout.length }))
        .reduce((a, b) => (b.bytes > a.bytes ? b : a));
    await go(handWritten(widest.program, widest.args));
    const saved = Array.from((await downloaded(page, '#download')).bytes);
    const expected = runNative(widest.program, widest.args).stdout;
    if (expectEqual(saved.length, expected.length, `the download's length of ${widest.program} ${widest.args.join(' ')}`)) {
        const at = saved.findIndex((byte, i) => byte !== expected.charCodeAt(i));
        expectEqual(at, -1, `the first byte of the download of the widest list that differs from the native output`);
    }

    // 7. "Link to this run" copies the link and says so, and stays on the
    // page where it is; the next change clears what it said.
    await go(handWritten('flatsag', example));
    const before = await page.evaluate(() => ({ y: window.scrollY, hash: location.hash }));
    // Scrolled so that the link is in view, then clicked: the click itself
    // must not move the page.
    const y = await page.evaluate(() => {
        document.getElementById('link').scrollIntoView({ block: 'center' });
        return window.scrollY;
    });
    if (y === 0) {
        fail('the link to this run is in view at the top of the page, where a jump to the top cannot be seen');
    }
    // The page says so once the clipboard has taken the link, which it
    // tells the page later.
    await page.click('#link');
    await until(page, 'the page to say the link was copied (#copied)', () => document.getElementById('copied').textContent !== '');
    expectEqual(await text('#copied'), 'Link to this run: done.', 'what the page says when the link is copied');
    expectEqual(await page.evaluate(() => ({ y: window.scrollY, hash: location.hash })), { ...before, y },
        'where the page is after the link is copied');
    await typeInto(page, '#argument-6', '14');
    expectEqual(await text('#copied'), '', 'what the page says of the copy after a change');

    // 8. The table of the elements: hangsag's digits without the zeros
    // that pad them, by hand for a few, then for all of them as the native
    // program printed them; and the readout alike.
    const hangsagExample = ['21', '100.', '5.62475', '5.0', '10.'];
    await go(handWritten('hangsag', hangsagExample));
    const table = () => queryAll(page, '#elements tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
    const rows = await table();
    expectEqual(rows.slice(0, 3), [['element', 'depth (m)', 'range (m)'], ['0', '100.000 m', '0.000 m'], ['1', '105.108 m', '2.354 m']],
        'the head and first rows of hangsag\'s table');
    expectEqual(rows[3], ['2', '110.302 m', '4.515 m'], 'the row of hangsag\'s element 2');
    await query(page, '#drawing [data-index="2"]', (e) => e.focus());
    expectEqual(await text('#readout'), 'element 2: depth 110.302 m, range 4.515 m', 'the readout of hangsag\'s element 2');
    await go(handWritten('hangsag', ['21', '100.', '5.62475', '5.0', '-3']));
    expectEqual((await table()).slice(2, 4).map((row) => row[2]), ['-0.080 m', '-0.100 m'], 'negative ranges in the table');
    // The note under the table speaks of hangsag's padding zeros only for
    // hangsag, whose numbers have them (flatsag pads with spaces).
    const tableNotes = {
        hangsag: 'In the digits the program printed, without the zeros that pad hangsag\'s numbers on the left.',
        flatsag: 'In the digits the program printed.',
    };
    for (const [program, args] of [['hangsag', hangsagExample], ['flatsag', example], ['hangsag', hangsagExample]]) {
        await go(handWritten(program, args));
        const elements = (await shown(page)).elements.map((e) => Object.values(e.printed).map(unpadded));
        expectEqual((await table()).slice(1).map((row) => row.slice(1)), elements, `the table of ${program} ${args.join(' ')}`);
        expectEqual(await text('#elements-note'), tableNotes[program], `the note under the table of ${program} ${args.join(' ')}`);
    }
    // A shorter run of the same program after a longer one keeps no row of
    // it; a longer one after it adds the rows; another program, or a
    // refusal, neither: checkRun holds the table to exactly the rows of the
    // run (and a refusal's table hidden).
    for (const args of [['4', ...example.slice(1)], example, ['1', ...example.slice(1)], ['3', '0', '0', '1', '0', '9'], example]) {
        await go(handWritten('flatsag', args));
        checkRun('flatsag', args, await shown(page), `flatsag ${args.join(' ')}, after a run of another count`);
    }
    await go(handWritten('hangsag', ['3', ...hangsagExample.slice(1)]));
    checkRun('hangsag', ['3', ...hangsagExample.slice(1)], await shown(page), 'hangsag of 3 elements after flatsag of 27');

    // 9. Switching programs keeps the fields both take, nElem, dr and bow.
    await go(handWritten('flatsag', ['9', '1', '2', '3', '4', '5']));
    await page.click('input[value="hangsag"]');
    await untilProgram(page, 'hangsag');
    checkRun('hangsag', ['9', '100.', '3', '5.0', '5'], await shown(page), 'hangsag picked after flatsag 9 1 2 3 4 5');
    await page.click('input[value="flatsag"]');
    await untilProgram(page, 'flatsag');
    checkRun('flatsag', ['9', '0.', '213.', '3', '34.5', '5'], await shown(page), 'flatsag picked back');
    await page.close();

    // 10. The table near the window, and only there, laid out and painted.
    // Whether the browser skips its rows: checkVisibility, asked about a
    // cell, says whether content-visibility leaves it unrendered.
    const far = await newPage(1280);
    const bench = [String(maxElem), '0', '213', '7.89125', '34.5', '15'];
    await open(far, `${pageUrl}${handWritten('flatsag', bench)}`);
    const laidOut = () => query(far, '#elements-body td', (cell) => cell.checkVisibility({ contentVisibilityAuto: true }));
    // Two frames, the browser's own look at what is near the window
    // between them.
    const frames = () => waitFor('two frames of the page',
        far.evaluate(() => new Promise((resolve) => { requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve))); })));
    const below = () => far.evaluate(() => document.getElementById('elements-part').getBoundingClientRect().top - innerHeight);
    await frames();
    const farBelow = await below();
    if (!(farBelow > 450)) {
        fail(`the table's part lies ${farBelow} px below the window at the top of the page, where a table 450 px below would be laid out`);
    }
    expectEqual(await laidOut(), false, `the table laid out at the top of the page, ${farBelow} px below the window`);
    // Its texts are written all the same.
    await typeInto(far, '#argument-6', '9');
    checkRun('flatsag', [...bench.slice(0, 5), '9'], await shown(far), 'flatsag with the table out of sight');
    // 350 px below the window: laid out, before it shows.
    await far.evaluate(() => window.scrollBy(0, document.getElementById('elements-part').getBoundingClientRect().top - innerHeight - 350));
    await until(far, 'the table 350 px below the window to be laid out',
        () => document.querySelector('#elements-body td').checkVisibility({ contentVisibilityAuto: true }));
    const brought = await below();
    if (Math.abs(brought - 350) > 1) {
        fail(`the table's part was brought ${brought} px below the window, not 350 px`);
    }
    // From the top at once into view: laid out, with its texts drawn (its
    // box shows more than its background: 15 % of it, in both browsers,
    // where a box left empty shows none), once the browser has looked.
    await far.evaluate(() => window.scrollTo(0, 0));
    await frames();
    expectEqual(await laidOut(), false, 'the table laid out back at the top of the page');
    await typeInto(far, '#argument-6', '11');
    await far.evaluate(() => document.getElementById('elements').scrollIntoView({ block: 'end' }));
    await until(far, 'the table brought into view to be laid out',
        () => document.querySelector('#elements-body td').checkVisibility({ contentVisibilityAuto: true }));
    await frames();
    checkRun('flatsag', [...bench.slice(0, 5), '11'], await shown(far), 'flatsag with the table in view');
    const picture = decodePng(Buffer.from(await (await far.$('#elements')).screenshot()));
    const counts = new Map();
    for (let y = 0; y < picture.height; ++y) {
        for (let x = 0; x < picture.width; ++x) {
            const key = picture.at(x, y).slice(0, 3).join();
            counts.set(key, (counts.get(key) ?? 0) + 1);
        }
    }
    const background = Math.max(...counts.values());
    const drawn = 1 - background / (picture.width * picture.height);
    if (!(drawn > 0.05)) {
        fail(`the table in view shows ${(drawn * 100).toFixed(1)} % of its ${picture.width}×${picture.height} px other than its background: `
            + 'its rows are not drawn');
    }
    await far.close();
    return 'the notes, states and refusals of the fields, downloads, links and the table, and the table laid out near the window';
}
