// The page's form, checked in a browser against the native programs, for
// page_test.mjs, which calls checkForm with its own helpers:
//
// - the note beside a field, for a table of field texts: none where the
//   program reads the whole text; how much it reads where it reads less; a
//   line break the field cannot show; the extra arguments, each once, as
//   the command line quotes them;
// - a field's three states (not given, given as empty text, given with
//   text), alike in the field, its note and the command line, and emptying
//   the last field makes it not given;
// - a refusal names the field to blame: a text that reads as inf or nan,
//   or, for a bow too large, the largest bow, which the native program lays
//   out and refuses one part in 10^9 larger; where only the result
//   overflows, no field;
// - a refusal is not offered as a download, a position list is, under a
//   name of the program and its arguments, and the widest list of LISTS
//   downloads byte for byte;
// - a '+' in a hand-written link is a plus;
// - "Link to this run" copies the link and says so, until the next change;
// - the table of the elements shows the printed digits without hangsag's
//   padding zeros, as the readout does;
// - switching programs keeps nElem, dr and bow.

// The fragment of a run as a person writes it by hand: each value as it
// stands, but for the characters a fragment cannot hold as they are.
function handWritten(program, args) {
    const value = (text) => text.replace(/[%&#\s]/g, (c) => `%${c.charCodeAt(0).toString(16).padStart(2, '0').toUpperCase()}`);
    return `#p=${program}${args.map((arg) => `&a=${value(arg)}`).join('')}`;
}

export async function checkForm(t) {
    const { newPage, open, pageUrl, shown, checkRun, runNative, expectEqual, fail, typeInto, lists, downloaded } = t;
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
            await page.waitForFunction(() => document.getElementById('command').textContent !== '');
        }
    }
    const notes = () => page.$$eval('#fields .note', (list) => list.map((e) => e.textContent));
    const text = (selector) => page.$eval(selector, (e) => e.textContent);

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
    for (const [field, fieldText, expected] of noteRows) {
        const args = example.map((arg, i) => (i === field ? fieldText : arg));
        await go(handWritten('flatsag', args));
        const want = example.map((arg, i) => (i === field ? expected : ''));
        expectEqual(await notes(), want, `the notes for ${JSON.stringify(fieldText)} in field ${field + 1}`);
        checkRun('flatsag', args, await shown(page), `flatsag ${args.join(' ')}, opened by a hand-written link`);
    }
    // The extra arguments, each once, quoted as on the command line; none
    // where the program is given too few to read them.
    const extraRows = [
        [['extra'], 'Also passed, and ignored by the program: extra'],
        [['', 'a b', "it's"], "Also passed, and ignored by the program: '' 'a b' 'it'\\''s'"],
    ];
    for (const [extra, expected] of extraRows) {
        await go(handWritten('flatsag', [...example, ...extra]));
        expectEqual(await text('#extra'), expected, `the note for the extra arguments ${JSON.stringify(extra)}`);
        expectEqual(await notes(), example.map(() => ''), `the fields' notes beside extra arguments ${JSON.stringify(extra)}`);
        checkRun('flatsag', [...example, ...extra], await shown(page), `flatsag with the extra arguments ${JSON.stringify(extra)}`);
    }

    // 2. A '+' in a hand-written link is a plus, as on the command line.
    await go('#p=flatsag&a=3&a=0&a=0&a=1e+1&a=0&a=1');
    const plus = await shown(page);
    checkRun('flatsag', ['3', '0', '0', '1e+1', '0', '1'], plus, 'a link with 1e+1 written by hand');
    expectEqual(plus.command, 'flatsag 3 0 0 1e+1 0 1', 'the command line of a link with 1e+1');
    expectEqual(plus.values[3], '1e+1', 'the field of a link with 1e+1');

    // 3. A field's three states.
    const states = () => page.$$eval('#fields input', (list) => list.map((e) => [e.dataset.state, e.placeholder]));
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
    await page.keyboard.press('Backspace');
    expectEqual(await text('#command'), "hangsag 5 '' 2", 'the command line after emptying the last field');
    expectEqual((await states())[3], absent, 'the last field, emptied');
    await typeInto(page, '#argument-3', '');
    await page.keyboard.press('Backspace');
    expectEqual(await text('#command'), 'hangsag 5', 'the command line after emptying the last two fields');
    expectEqual((await states()).map(([state]) => state), ['given', 'absent', 'absent', 'absent', 'absent'],
        'the fields\' states after emptying the last fields');
    checkRun('hangsag', ['5'], await shown(page), 'hangsag after emptying all but the first field');
    await typeInto(page, '#argument-5', '1');
    expectEqual(await text('#command'), "hangsag 5 '' '' '' 1", 'the command line after typing into the last field');
    checkRun('hangsag', ['5', '', '', '', '1'], await shown(page), "hangsag 5 '' '' '' 1");

    // 4. A bow too large: beside the bow field, the largest bow the model
    // lays out, which the native program lays out, and refuses one part in
    // 10^9 larger. Two elements, where only the chord can refuse; and
    // scales from the tiny to the vast.
    const bowRows = [
        ['flatsag', ['3', '0', '0', '1', '0', '9'], 5],
        ['flatsag', ['2', '0', '0', '1', '0', '-9'], 5],
        ['flatsag', ['3', '0', '0', '1e-300', '0', '1e-299'], 5],
        ['flatsag', ['64', '0', '0', '1e150', '0', '1e153'], 5],
        ['hangsag', ['21', '100.', '5.62475', '5.0', '1000'], 4],
        ['hangsag', ['7', '0', '-2', '0', '-30'], 4],
    ];
    for (const [program, args, bowField] of bowRows) {
        const what = `${program} ${args.join(' ')}`;
        await go(handWritten(program, args));
        checkRun(program, args, await shown(page), what);
        const largest = await page.$eval(`#argument-${bowField + 1}-note`,
            (e) => e.querySelector('[data-largest-bow]')?.dataset.largestBow ?? null);
        if (largest === null) {
            fail(`${what}: no largest bow beside the bow field`);
            continue;
        }
        const bow = Number(largest);
        if (Math.sign(bow) !== Math.sign(Number(args[bowField]))) {
            fail(`${what}: the largest bow ${largest} has not the bow's sign`);
        }
        const laidOut = runNative(program, args.map((arg, i) => (i === bowField ? largest : arg)));
        expectEqual(laidOut.status, 0, `${what}: the native program with the largest bow ${largest}`);
        const larger = String(bow * (1 + 1e-9));
        const refused = runNative(program, args.map((arg, i) => (i === bowField ? larger : arg)));
        expectEqual(refused.status, 1, `${what}: the native program with the bow ${larger}, one part in 10^9 larger`);
    }

    // 5. Where every argument is finite and only the result overflows, no
    // field is to blame.
    const overflow = ['3', '1.7e308', '0', '1e308', '0', '0'];
    await go(handWritten('flatsag', overflow));
    checkRun('flatsag', overflow, await shown(page), 'flatsag with a result too large');
    expectEqual(await notes(), overflow.map(() => ''), 'the notes where only the result overflows');
    expectEqual(await text('#why'), 'Every argument reads as a finite number, but the result is too large for a double: no one field is to blame.',
        'what the page says where only the result overflows');

    // 6. A refusal is not offered as a download; copying it is; a list is,
    // named after the run.
    const download = () => page.$eval('#download', (e) => ({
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
    await page.click('#link');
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
    const table = () => page.$$eval('#elements tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
    const rows = await table();
    expectEqual(rows.slice(0, 3), [['element', 'depth (m)', 'range (m)'], ['0', '100.000 m', '0.000 m'], ['1', '105.108 m', '2.354 m']],
        'the head and first rows of hangsag\'s table');
    expectEqual(rows[3], ['2', '110.302 m', '4.515 m'], 'the row of hangsag\'s element 2');
    await page.$eval('#drawing [data-index="2"]', (e) => e.focus());
    expectEqual(await text('#readout'), 'element 2: depth 110.302 m, range 4.515 m', 'the readout of hangsag\'s element 2');
    await go(handWritten('hangsag', ['21', '100.', '5.62475', '5.0', '-3']));
    expectEqual((await table()).slice(2, 4).map((row) => row[2]), ['-0.080 m', '-0.100 m'], 'negative ranges in the table');
    const unpadded = (printed) => `${printed.replace(/^(-?)0+(?=[0-9])/, '$1')} m`;
    for (const [program, args] of [['hangsag', hangsagExample], ['flatsag', example]]) {
        await go(handWritten(program, args));
        const elements = (await shown(page)).elements.map((e) => Object.values(e.printed).map(unpadded));
        expectEqual((await table()).slice(1).map((row) => row.slice(1)), elements, `the table of ${program} ${args.join(' ')}`);
    }

    // 9. Switching programs keeps the fields both take, nElem, dr and bow.
    await go(handWritten('flatsag', ['9', '1', '2', '3', '4', '5']));
    await page.click('input[value="hangsag"]');
    checkRun('hangsag', ['9', '100.', '3', '5.0', '5'], await shown(page), 'hangsag picked after flatsag 9 1 2 3 4 5');
    await page.click('input[value="flatsag"]');
    checkRun('flatsag', ['9', '0.', '213.', '3', '34.5', '5'], await shown(page), 'flatsag picked back');
    await page.close();
}
