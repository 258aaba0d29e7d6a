// The page (web/main.mjs) run in Node with sagtools.wasm, in a DOM of
// happy-dom (page.mjs): what a run shows, checked against the programs
// run by the page's own runner (web/wasi.mjs, whose runs wasi.test.mjs and
// reader.test.mjs check): the output and the status, the table of the
// elements, the drawing, the command line, the link and the download; and
// how the fields' notes explain a refusal, the bow named beside a bow too
// large checked against the module's own verdict and runs of the program.
// What only a browser shows, the browser tests check.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { mock, test } from 'node:test';
import { fileStem } from '../../web/file_name.mjs';
import { commandLine, formatFragment } from '../../web/link.mjs';
import { printedNumber, programs } from '../../web/programs.mjs';
import { createReader, createRunner } from '../../web/wasi.mjs';
import { importedMemoryPages } from '../../node/wasm_memory.mjs';
import { noHappyDom, noWasm, sagtoolsModule, sagtoolsWasm } from './fixtures.mjs';
import { byId, openPage, textOf, type } from './page.mjs';

const skip = noWasm || noHappyDom;
const reference = skip ? null : (() => {
    const module = sagtoolsModule();
    const pages = importedMemoryPages(readFileSync(sagtoolsWasm));
    return { run: createRunner(module, pages), reader: createReader(module, pages) };
})();
// What the program prints for args, and its status.
const expected = (program, args) => {
    const { stdout, status } = reference.run([program, ...args]);
    return { text: new TextDecoder().decode(stdout), status, stdout };
};
const tick = (ms = 0) => new Promise((resolve) => { setTimeout(resolve, ms); });

// What the page says of each program, in its words: what the program
// prints, the drawing's title, and the program in a sentence.
const words = {
    flatsag: {
        prints: 'positions', printsWhole: 'a position list', title: 'Map view from above, north up',
        summary: 'a horizontal array at a depth, along a bearing: the position list that brinefold reads',
    },
    hangsag: {
        prints: 'rows', printsWhole: 'a depth row and a range row', title: 'Vertical section, depth growing downward',
        summary: 'an array hanging from the depth of its first element, tilted: a depth row and a range row',
    },
};

// Checks that the page shows the run of program with args.
function checkRun(program, args, name = `${program} ${args.join(' ')}`) {
    const { text, status, stdout } = expected(program, args);
    const model = { ...programs[program], ...words[program] };
    assert.equal(textOf('stdout'), text, name);
    assert.equal(byId('stdout').dataset.status, String(status), name);
    assert.equal(textOf('status'), status === 0 ? `${program} exited with status 0.`
        : `${program} exited with status ${status}: it prints no ${model.prints}.`, name);
    assert.equal(textOf('command'), commandLine(program, args), name);
    assert.equal(byId('link').href, `file:///page/sagtools.html${formatFragment(program, args)}`, name);
    const elements = status === 0 ? model.elements(text) : [];
    // The table: one row an element, in the digits printed, no row left
    // from a run before.
    assert.equal(byId('elements-part').hidden, elements.length === 0, name);
    const rows = [...byId('elements-body').children];
    assert.equal(rows.length, elements.length, name);
    rows.forEach((row, i) => {
        assert.deepEqual([...row.children].map((cell) => cell.textContent),
            [String(i), ...model.coordinates.map((key) => `${printedNumber(elements[i].printed[key])} m`)], `${name}: row ${i}`);
        // The index heads its row, for a screen reader.
        assert.deepEqual([...row.children].map((cell) => [cell.localName, cell.getAttribute('scope')]),
            [['th', 'row'], ...model.coordinates.map(() => ['td', null])], `${name}: row ${i}`);
    });
    if (elements.length > 0) {
        assert.deepEqual([...byId('elements-head').querySelectorAll('th')].map((th) => th.textContent),
            ['element', ...model.coordinates.map((key) => `${key} (m)`)], name);
        assert.deepEqual([...byId('elements-head').querySelectorAll('th')].map((th) => th.getAttribute('scope')),
            ['col', ...model.coordinates.map(() => 'col')], name);
        // Only hangsag pads its numbers with zeros (%07.3f), which the
        // table leaves out; flatsag pads with spaces.
        assert.equal(textOf('elements-note'), program === 'hangsag'
            ? 'In the digits the program printed, without the zeros that pad hangsag\'s numbers on the left.'
            : 'In the digits the program printed.', name);
    }
    // The drawing: one circle an element, or nothing.
    const circles = byId('drawing').querySelectorAll('g.elements circle');
    assert.equal(circles.length, elements.length, name);
    assert.equal(byId('drawing').hasAttribute('viewBox'), elements.length > 0, name);
    for (const button of document.querySelectorAll('.save-drawing')) {
        assert.equal(button.disabled, elements.length === 0, name);
    }
    if (elements.length > 0) {
        assert.equal(byId('drawing').dataset.title, model.title);
        assert.equal(textOf('drawing-note'),
            `${model.title}, on equal scales. Element 0, the first, is the larger red one. Point at or focus an element to see where it lies; the arrow keys step from one to the next.`);
        // What only a screen can do is not printed.
        assert.equal(byId('drawing-note').querySelector('.screen-only').textContent,
            ' Point at or focus an element to see where it lies; the arrow keys step from one to the next.');
    } else {
        assert.equal(byId('drawing').children.length, 0);
        assert.equal(byId('drawing').dataset.title, undefined);
        assert.equal(textOf('drawing-note'), status === 0 ? 'No elements to draw.' : 'Nothing to draw: the program refused.');
    }
    // The download: what was printed, under the run's name, where the
    // program laid the array out.
    const save = byId('download');
    if (status === 0) {
        assert.equal(save.getAttribute('href'), `data:text/plain;base64,${Buffer.from(stdout).toString('base64')}`, name);
        assert.equal(save.getAttribute('download'), `${fileStem(program, args)}.txt`, name);
        assert.equal(save.hasAttribute('aria-disabled') || save.hasAttribute('role'), false);
        assert.equal(textOf('download-note'), '');
    } else {
        assert.equal(save.hasAttribute('href') || save.hasAttribute('download'), false, name);
        assert.deepEqual([save.getAttribute('aria-disabled'), save.getAttribute('role')], ['true', 'link']);
        assert.equal(textOf('download-note'), `No download: ${program} exited with status ${status}, and what it printed is not ${model.printsWhole}. Copy the output to keep it as text.`);
    }
    assert.equal(textOf('copied'), '');
}

// The fields as the page shows them: each one's value, note and state.
const fields = () => [...byId('fields').querySelectorAll('input')].map((input, i) => ({
    value: input.value,
    state: input.dataset.state,
    placeholder: input.placeholder,
    note: textOf(`argument-${i + 1}-note`),
    printed: textOf(`argument-${i + 1}-text`),
}));

test('the page opens on flatsag\'s usage example, and shows its run', { skip }, async () => {
    const marks = performance.getEntriesByName('first-drawing', 'mark').length;
    await openPage();
    // The mark the page's measurements wait for (bench/page.mjs).
    assert.equal(performance.getEntriesByName('first-drawing', 'mark').length, marks + 1);
    const example = programs.flatsag.example;
    checkRun('flatsag', example);
    assert.equal(document.documentElement.dataset.ready, '');
    assert.equal(textOf('summary'), `flatsag: ${words.flatsag.summary}.`);
    assert.deepEqual([...document.querySelectorAll('input[name="program"]')].map((radio) => radio.checked), [true, false]);
    const shown = fields();
    assert.deepEqual(shown.map((field) => field.value), example);
    assert.deepEqual(shown.map((field) => field.state), example.map(() => 'given'));
    assert.deepEqual(shown.map((field) => field.note), example.map(() => ''));
    assert.deepEqual(shown.map((field) => field.printed), example);
    // Each field labelled with its position, name and unit, and its meaning.
    programs.flatsag.fields.forEach((field, i) => {
        const label = document.querySelector(`label[for="argument-${i + 1}"]`);
        assert.equal(label.textContent, `${i + 1} ${field.name}${field.unit === '' ? '' : ` (${field.unit})`}`);
        assert.equal(textOf(`argument-${i + 1}-meaning`), field.meaning);
        assert.equal(byId(`argument-${i + 1}`).getAttribute('aria-describedby'), `argument-${i + 1}-meaning argument-${i + 1}-note`);
        // A field takes text as typed: no completion, capitals or spelling.
        assert.deepEqual(['type', 'autocomplete', 'autocapitalize', 'spellcheck'].map((name) => byId(`argument-${i + 1}`).getAttribute(name)),
            ['text', 'off', 'off', 'false']);
        // Each part of a field carries the class the style sheet gives it.
        const part = label.parentNode;
        assert.equal(part.className, 'field');
        assert.deepEqual([...label.querySelectorAll('span')].map((span) => [span.className, span.textContent]),
            [['position', `${i + 1}`], ...(field.unit === '' ? [] : [['unit', ` (${field.unit})`]])]);
        assert.deepEqual([`argument-${i + 1}-text`, `argument-${i + 1}-meaning`, `argument-${i + 1}-note`].map((id) => byId(id).className),
            ['field-text print-only', 'meaning', 'note']);
    });
    assert.equal(textOf('why'), '');
    assert.equal(textOf('extra'), '');
});

test('a link opens its run, with what it gives beyond the fields passed on and said to be ignored', { skip }, async () => {
    await openPage('#p=hangsag&a=21&a=100.&a=5.62475&a=5.0&a=10.&a=extra&a=more%20text');
    const args = ['21', '100.', '5.62475', '5.0', '10.', 'extra', 'more text'];
    checkRun('hangsag', args);
    assert.deepEqual([...document.querySelectorAll('input[name="program"]')].map((radio) => radio.checked), [false, true]);
    assert.equal(textOf('summary'), `hangsag: ${words.hangsag.summary}.`);
    assert.equal(textOf('extra'), "Also passed, and ignored by the program: extra 'more text'");
    assert.deepEqual(fields().map((field) => field.value), args.slice(0, 5));
    // Once the last field is not given, neither is what came after it.
    type('argument-5', '');
    checkRun('hangsag', args.slice(0, 4));
    assert.equal(textOf('extra'), '');
});

test('a link that gives fewer arguments than the program needs leaves the rest not given', { skip }, async () => {
    await openPage('#p=flatsag&a=3&a=&a=50');
    checkRun('flatsag', ['3', '', '50']);
    const shown = fields();
    assert.deepEqual(shown.map((field) => field.state), ['given', 'empty', 'given', 'absent', 'absent', 'absent']);
    // A given field's placeholder says what emptying it passes.
    assert.deepEqual(shown.map((field) => field.placeholder), ["empty: passed as ''", "empty: passed as ''", "empty: passed as ''", 'not given', 'not given', 'not given']);
    assert.deepEqual(shown.map((field) => field.printed), ['3', "'' (empty)", '50', 'not given', 'not given', 'not given']);
    assert.deepEqual(shown.map((field) => field.note), ['', 'Reads as 0: there is no number here.', '',
        'Not given: the program is passed fewer arguments than it needs.',
        'Not given: the program is passed fewer arguments than it needs.',
        'Not given: the program is passed fewer arguments than it needs.']);
    // Nothing is offered beyond the fields while they are not all given.
    assert.equal(textOf('why'), '');
});

test('a link naming no program the page knows opens the usage example', { skip }, async () => {
    await openPage('#p=rmsag&a=1');
    checkRun('flatsag', programs.flatsag.example);
});

test('typing runs again: a field and every field before it are given, and emptying the last leaves it not given', { skip }, async () => {
    await openPage('#p=flatsag');
    checkRun('flatsag', []);
    type('argument-3', '50');
    checkRun('flatsag', ['', '', '50']);
    type('argument-1', '3');
    checkRun('flatsag', ['3', '', '50']);
    type('argument-6', '2');
    checkRun('flatsag', ['3', '', '50', '', '', '2']);
    type('argument-4', '10');
    checkRun('flatsag', ['3', '', '50', '10', '', '2']);
    // Emptying the last given leaves it, and the empty ones before it, not
    // given; emptying one before it passes it as ''.
    type('argument-6', '');
    checkRun('flatsag', ['3', '', '50', '10']);
    type('argument-1', '');
    checkRun('flatsag', ['', '', '50', '10']);
    type('argument-4', '');
    checkRun('flatsag', ['', '', '50']);
    type('argument-3', '');
    checkRun('flatsag', []);
    assert.deepEqual(fields().map((field) => field.state), ['absent', 'absent', 'absent', 'absent', 'absent', 'absent']);
    // A link may end on an empty argument: emptying a field before it
    // passes that field as '', and leaves the empty one given.
    await openPage('#p=flatsag&a=3&a=');
    type('argument-1', '');
    checkRun('flatsag', ['', '']);
});

test('a shorter run leaves no row of a longer one in the table, nor an element in the drawing', { skip }, async () => {
    await openPage('#p=flatsag&a=27&a=0.&a=213.&a=7.89125&a=34.5&a=15.');
    checkRun('flatsag', ['27', '0.', '213.', '7.89125', '34.5', '15.']);
    // Back to 27 from 20: the rows it adds again get their texts, the same
    // as before the shorter run.
    for (const count of ['20', '27', '1', '0', '12', '64', '65', '27']) {
        type('argument-1', count);
        checkRun('flatsag', [count, '0.', '213.', '7.89125', '34.5', '15.']);
    }
    // A run of as many elements keeps the table's rows, and writes their
    // new digits.
    const rows = [...byId('elements-body').children];
    type('argument-6', '16');
    checkRun('flatsag', ['27', '0.', '213.', '7.89125', '34.5', '16']);
    assert.ok([...byId('elements-body').children].every((row, i) => row === rows[i]));
    // The other program's table has its own columns.
    document.querySelector('input[value="hangsag"]').dispatchEvent(new Event('change'));
    const args = ['27', '100.', '7.89125', '5.0', '16'];
    checkRun('hangsag', args);
    assert.deepEqual(fields().map((field) => field.value), args);
});

// The browser lays out and paints again whatever a run writes, even a text
// or an attribute written as it was: so a change of the bow, which moves
// every element, writes nothing that it leaves as it was.
test('a change of the bow writes no text and no attribute on the page as it was', { skip }, async () => {
    await openPage('#p=flatsag&a=27&a=0.&a=213.&a=7.89125&a=34.5&a=15.');
    const observer = new window.MutationObserver(() => {});
    observer.observe(document.body, {
        subtree: true, childList: true, attributes: true, attributeOldValue: true, characterData: true, characterDataOldValue: true,
    });
    const where = (node) => (node.nodeType === node.TEXT_NODE ? `a text in ${where(node.parentNode)}` : node.id || node.localName);
    // What the records say was written as it was: each attribute set to the
    // value it had, each text node given the text it held, and each node
    // whose texts were all taken out and put in again as they were (in one
    // record or in several).
    function asItWas(records) {
        const same = [];
        const texts = new Map();
        for (const record of records) {
            if (record.type === 'attributes' && record.target.getAttribute(record.attributeName) === record.oldValue) {
                same.push(`the attribute ${record.attributeName} of ${where(record.target)}`);
            } else if (record.type === 'characterData' && record.target.data === record.oldValue) {
                same.push(where(record.target));
            } else if (record.type === 'childList') {
                const { removed = [], added = [] } = texts.get(record.target) ?? {};
                texts.set(record.target, { removed: [...removed, ...record.removedNodes], added: [...added, ...record.addedNodes] });
            }
        }
        const allText = (nodes) => nodes.every((node) => node.nodeType === node.TEXT_NODE);
        for (const [node, { removed, added }] of texts) {
            if (allText(removed) && allText(added) && removed.map((text) => text.data).join('') === added.map((text) => text.data).join('')) {
                same.push(`the text of ${where(node)}`);
            }
        }
        return same;
    }
    for (const bow of ['14', '14.5', '-3', '15.']) {
        type('argument-6', bow);
        checkRun('flatsag', ['27', '0.', '213.', '7.89125', '34.5', bow]);
        const records = observer.takeRecords();
        assert.ok(records.length > 0);
        assert.deepEqual(asItWas(records), [], `the bow changed to ${bow}`);
    }
    observer.disconnect();
});

test('switching program keeps the fields both take, and the example starts again', { skip }, async () => {
    await openPage('#p=hangsag&a=7&a=1&a=2&a=3&a=0.5');
    const flatsagRadio = document.querySelector('input[value="flatsag"]');
    flatsagRadio.checked = true;
    flatsagRadio.dispatchEvent(new Event('change'));
    // nElem, dr and bow kept; Y0, depth and bearing from flatsag's example.
    checkRun('flatsag', ['7', '0.', '213.', '2', '34.5', '0.5']);
    // A field not given is not kept.
    type('argument-6', '');
    const hangsagRadio = document.querySelector('input[value="hangsag"]');
    hangsagRadio.dispatchEvent(new Event('change'));
    checkRun('hangsag', ['7', '100.', '2', '5.0', '10.']);
    byId('example').dispatchEvent(new Event('click'));
    checkRun('hangsag', programs.hangsag.example);
});

test('the notes say how much of a field\'s text the program reads, and a line break the field cannot show', { skip }, async () => {
    await openPage('#p=flatsag&a=3x&a=%205&a=abc&a=1e1m&a=-0&a=1%0A2');
    const shown = fields();
    assert.deepEqual(shown.map((field) => field.note), [
        'Reads as 3: only “3” is read, and “x” is ignored.',
        '',
        'Reads as 0: there is no number here.',
        'Reads as 10: only “1e1” is read, and “m” is ignored.',
        '',
        'The field cannot show a line break: the program is passed "1\\n2", where \\n stands for the line break. Reads as 1: only “1” is read, and “\n2” is ignored.',
    ]);
    assert.equal(shown[1].printed, "' 5'");
    assert.equal(shown[5].printed, "'1\n2'");
    checkRun('flatsag', ['3x', ' 5', 'abc', '1e1m', '-0', '1\n2']);
    type('argument-2', ' -0.0e5z');
    assert.equal(fields()[1].note, 'Reads as -0: only “-0.0e5” is read, and “z” is ignored.');
    type('argument-2', '5'.repeat(128 * 1024));
    assert.equal(fields()[1].note, 'Longer than Linux passes as one argument.');
});

test('a count beyond the model\'s limit, and a real read as inf or nan, are named beside their fields', { skip }, async () => {
    const limit = reference.reader.maxElements;
    await openPage(`#p=flatsag&a=${limit + 1}x&a=0&a=nan&a=1&a=inf&a=0`);
    // How the field is read, then why the program refuses it.
    assert.equal(fields()[0].note, `Reads as ${limit + 1}: only “${limit + 1}” is read, and “x” is ignored. Too many: flatsag lays out at most ${limit} elements.`);
    assert.equal(textOf('why'), 'The count is too large: the page says beside its field how many elements the program lays out.');
    assert.deepEqual(fields().slice(1).map((field) => field.note), ['', '', '', '', '']);
    type('argument-1', String(limit));
    const notes = fields().map((field) => field.note);
    assert.deepEqual(notes, ['', '',
        'Out of range: this reads as nan, and the program refuses any argument that reads as inf or nan.', '',
        'Out of range: this reads as inf, and the program refuses any argument that reads as inf or nan.', '']);
    assert.equal(textOf('why'), 'An argument is out of range: the page marks it beside its field.');
    type('argument-5', '-1e999');
    assert.equal(fields()[4].note, 'Out of range: this reads as -inf, and the program refuses any argument that reads as inf or nan.');
    checkRun('flatsag', [String(limit), '0', 'nan', '1', '-1e999', '0']);
});

// The bow the note beside a bow too large names: a bow the program lays
// out, whose next double beyond it, away from 0, it refuses.
const nextBeyond = (x) => {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, x);
    view.setBigUint64(0, view.getBigUint64(0) + 1n);
    return view.getFloat64(0);
};

test('beside a bow too large, the page names a bow the program lays out whose next double beyond it the program refuses', { skip }, async () => {
    await openPage('#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2000');
    const cases = [
        // nElem, dr, bow
        ['3', '10', '2000'],
        ['3', '10', '-2000'],
        ['27', '7.89125', '1e6'],
        ['2', '1', '5'],
        ['64', '0.001', '-7'],
        ['2', '1e-300', '1'],
        ['5', '-3', '100'],
        // Bows whose size rounds up at the fourth digit (2 elements 14.1421
        // m apart take up to 14.1421 / sqrt 2 = 9.99997... m, as 1 m apart
        // take 0.7071...), is at least 10^4, and is beyond 10^21, where
        // JavaScript writes an exponent.
        ['2', '14.1421', '20'],
        // 1.000980... m, which rounds up to 1.001, and down to 1.000.
        ['2', '1.4156', '5'],
        ['2', '100000', '1e6'],
        ['2', '1e150', '1e151'],
        // Exactly 16 m, for 2 elements sqrt(512) m apart (16 = sqrt(512 /
        // 2)), as the model lays out at this spacing: 16.00, no less.
        ['2', '22.627416997969522', '20'],
        // 1.0000045... e21 m, beyond 10^21: 1.000e+21 in four digits.
        ['2', '1.41422e21', '1e22'],
        // No span: no bow but 0 at all.
        ['3', '0', '5'],
    ];
    for (const [nElem, dr, bow] of cases) {
        const args = [nElem, '5', '50', dr, '0', bow];
        args.forEach((text, i) => type(`argument-${i + 1}`, text));
        const name = args.join(' ');
        checkRun('flatsag', args, name);
        assert.equal(reference.reader.bowTooLarge(Number(nElem), Number(dr), Number(bow)), true, name);
        const largest = byId('argument-6-note').querySelector('[data-largest-bow]');
        assert.notEqual(largest, null, `${name}: ${textOf('argument-6-note')}`);
        const shown = Number(largest.dataset.largestBow);
        assert.equal(largest.textContent, largest.dataset.largestBow);
        assert.equal(largest.className, 'largest-bow');
        assert.equal(Math.sign(shown) || 1, Math.sign(Number(bow)), name);
        assert.equal(expected('flatsag', [...args.slice(0, 5), String(shown)]).status, 0, `${name}: ${shown} is laid out`);
        assert.equal(expected('flatsag', [...args.slice(0, 5), String(nextBeyond(shown))]).status, 1, `${name}: the double beyond ${shown} is refused`);
        assert.equal(reference.reader.bowTooLarge(Number(nElem), Number(dr), shown), false, name);
        assert.equal(reference.reader.bowTooLarge(Number(nElem), Number(dr), nextBeyond(shown)), true, name);
        assert.equal(textOf('why'), 'The bow is too large: the page says beside its field how large it can be.');
        const note = textOf('argument-6-note');
        const apart = `for ${nElem} elements ${Number(dr)} m apart`;
        const next = `and refuses the next double ${Number(bow) < 0 ? 'further from 0' : 'up'}.`;
        if (shown === 0) {
            assert.equal(note, `Too large: ${apart}, flatsag lays out no bow but 0 m, ${next}`);
            continue;
        }
        // The size said is the bow laid out rounded down to four digits.
        const about = Number(bow) < 0 ? 'bows to the negative side as far as about -' : 'bows up to about ';
        assert.ok(note.startsWith(`Too large: ${apart}, flatsag lays out ${about}`), note);
        assert.ok(note.endsWith(`\u00a0m. It lays out ${shown} m, ${next}`), note);
        // The size said is |shown| rounded down to four significant
        // digits: no more than it, by less than a unit of the fourth; in
        // digits from 10^4 to 10^21, as JavaScript writes a number, and
        // with four digits otherwise, an exponent below 10^-6 and beyond.
        const said = /about -?([^\u00a0]+)\u00a0m/.exec(note)[1];
        const size = Number(said);
        const unit = 10 ** (Math.floor(Math.log10(Math.abs(shown))) - 3);
        assert.ok(size <= Math.abs(shown) && Math.abs(shown) - size < unit * (1 + 1e-9), `${note}: ${size} for ${shown}`);
        // And the next number of four digits up is more than it.
        const [digits, power] = size.toExponential(3).split('e');
        assert.ok(Number(`${Number(digits.replace('.', '')) + 1}e${Number(power) - 3}`) > Math.abs(shown), `${note}: ${size} for ${shown}`);
        const form = Math.abs(shown) < 1e-6 || Math.abs(shown) >= 1e21 ? /^[1-9]\.[0-9]{3}e[-+][0-9]+$/
            : Math.abs(shown) < 1e4 ? /^(0\.0*[1-9][0-9]{3}|[1-9][0-9.]{4})$/ : /^[1-9][0-9]{4,20}$/;
        assert.match(said, form, note);
    }
});

test('where a result overflows, the page names the one field to blame, with a value it lays out', { skip }, async () => {
    await openPage('#p=flatsag&a=3&a=0&a=0&a=1e308&a=0&a=0');
    const note = (i) => textOf(`argument-${i}-note`);
    // Three elements 1e308 apart reach 2e308, beyond the doubles, whatever
    // Y0 is: dr alone is to blame, and a dr of 1 lays them out.
    checkRun('flatsag', ['3', '0', '0', '1e308', '0', '0']);
    assert.equal(textOf('why'), 'Every argument reads as a finite number, but a result is too large for a double: dr is to blame, as the page says beside its field.');
    assert.equal(note(4), 'Too large: with this dr, a result overflows a double, and flatsag refuses the arguments as out of range; with dr 1 instead, and every other field as it is, it lays them out.');
    assert.deepEqual([1, 2, 3, 5, 6].map(note), ['', '', '', '', '']);
    assert.equal(expected('flatsag', ['3', '0', '0', '1', '0', '0']).status, 0);
    // A bow of 1e160 m has a square beyond the doubles: bow alone is to
    // blame, whatever dr is, and a bow of 0 lays them out.
    type('argument-6', '1e160');
    type('argument-4', '1e100');
    checkRun('flatsag', ['3', '0', '0', '1e100', '0', '1e160']);
    assert.equal(textOf('why'), 'Every argument reads as a finite number, but a result is too large for a double: bow is to blame, as the page says beside its field.');
    assert.equal(note(6), 'Too large: with this bow, a result overflows a double, and flatsag refuses the arguments as out of range; with bow 0 instead, and every other field as it is, it lays them out.');
    assert.deepEqual([1, 2, 3, 4, 5].map(note), ['', '', '', '', '']);
    assert.equal(expected('flatsag', ['3', '0', '0', '1e100', '0', '0']).status, 0);
    // A bow of 1000 is too large for elements 1 m apart: the dr named is
    // then the least power of 2 that takes it.
    type('argument-4', '1e155');
    type('argument-6', '1000');
    checkRun('flatsag', ['3', '0', '0', '1e155', '0', '1000']);
    const said = /^Too large: with this dr, .* with dr (\S+) instead, and every other field as it is, it lays them out\.$/.exec(note(4));
    assert.notEqual(said, null, note(4));
    const dr = Number(said[1]);
    assert.equal(Math.log2(dr) % 1, 0, said[1]);
    assert.equal(reference.reader.bowTooLarge(3, dr, 1000), false);
    assert.equal(reference.reader.bowTooLarge(3, dr / 2, 1000), true);
    assert.equal(expected('flatsag', ['3', '0', '0', said[1], '0', '1000']).status, 0);
    // dr's square overflows, and a bow of 1e154 is too large for any dr
    // whose square does not: neither dr nor bow alone lays it out, both do.
    const pair = ['3', '0', '0', '1e155', '0', '1e154'];
    type('argument-6', '1e154');
    checkRun('flatsag', pair);
    assert.equal(reference.reader.bowTooLarge(3, 1e155, 1e154), false);
    assert.equal(textOf('why'), 'Every argument reads as a finite number, but a result is too large for a double: dr and bow together are to blame, as the page says beside their fields.');
    const both = /with dr (\S+) and bow (\S+) instead, it lays them out\.$/.exec(note(4));
    assert.notEqual(both, null, note(4));
    assert.equal(note(4), `Too large, together with bow: while either stays as it is, a result overflows a double, and flatsag refuses the arguments as out of range; with dr ${both[1]} and bow ${both[2]} instead, it lays them out.`);
    assert.equal(note(6), `Too large, together with dr: while either stays as it is, a result overflows a double, and flatsag refuses the arguments as out of range; with dr ${both[1]} and bow ${both[2]} instead, it lays them out.`);
    assert.deepEqual([1, 2, 3, 5].map(note), ['', '', '', '']);
    assert.equal(expected('flatsag', ['3', '0', '0', both[1], '0', both[2]]).status, 0);
    assert.equal(expected('flatsag', ['3', '0', '0', both[1], '0', '1e154']).status, 1);
    assert.equal(expected('flatsag', ['3', '0', '0', '1e155', '0', both[2]]).status, 1);
});

test('the copy buttons copy the output, the command line and the link, and say so', { skip }, async () => {
    const window = await openPage('#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2');
    const copied = [];
    mock.method(navigator.clipboard, 'writeText', async (text) => { copied.push(text); });
    try {
        byId('copy-output').click();
        await tick();
        assert.deepEqual(copied, [expected('flatsag', ['3', '5', '50', '10', '0', '2']).text]);
        assert.equal(textOf('copied'), 'Copy the output: done.');
        byId('copy-command').click();
        await tick();
        assert.equal(copied[1], 'flatsag 3 5 50 10 0 2');
        assert.equal(textOf('copied'), 'Copy the command line: done.');
        // The link is a link, whose click copies it rather than follows it.
        const click = new window.MouseEvent('click', { bubbles: true, cancelable: true });
        byId('link').dispatchEvent(click);
        await tick();
        assert.equal(click.defaultPrevented, true);
        assert.equal(copied[2], 'file:///page/sagtools.html#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2');
        assert.equal(textOf('copied'), `${byId('link').textContent}: done.`);
        // A run clears what was said.
        type('argument-6', '1');
        assert.equal(textOf('copied'), '');
    } finally {
        mock.restoreAll();
    }
    // Without the clipboard's permission: the older way, through a text
    // area taken away again.
    mock.method(navigator.clipboard, 'writeText', async () => { throw new Error('not allowed'); });
    const commands = [];
    document.execCommand = (command) => {
        const area = document.querySelector('textarea');
        commands.push({
            command, text: area.value, hidden: area.getAttribute('aria-hidden'), offscreen: area.className, selected: area.selectionEnd - area.selectionStart,
        });
        return true;
    };
    try {
        byId('copy-command').click();
        await tick();
        assert.deepEqual(commands, [{ command: 'copy', text: 'flatsag 3 5 50 10 0 1', hidden: 'true', offscreen: 'offscreen', selected: 'flatsag 3 5 50 10 0 1'.length }]);
        assert.equal(document.querySelector('textarea'), null);
        assert.equal(textOf('copied'), 'Copy the command line: done.');
    } finally {
        mock.restoreAll();
        delete document.execCommand;
    }
});

test('the fragment is rewritten at most ten times a second, to the last run, unless the fragment changed under it', { skip }, async () => {
    let now = 1000;
    const replaced = [];
    const window = await openPage('#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2', {
        beforeMain: (page) => {
            mock.method(performance, 'now', () => now);
            const { replaceState } = page.history;
            mock.method(page.history, 'replaceState', function replacing(...args) {
                replaced.push(args[2]);
                return replaceState.apply(this, args);
            });
        },
    });
    const fragment = (bow) => `#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=${bow}`;
    try {
        // The link opened is the run's fragment already: nothing to write.
        assert.deepEqual(replaced, []);
        // (happy-dom tells of a fragment rewritten with a hashchange, which
        // a browser does not: the page hears it before the next change.)
        now = 2000;
        type('argument-6', '1');
        assert.deepEqual([replaced, window.location.hash], [[fragment(1)], fragment(1)]);
        await tick();
        // 100 ms later, at once again.
        now = 2100;
        type('argument-6', '3');
        assert.deepEqual([replaced, window.location.hash], [[fragment(1), fragment(3)], fragment(3)]);
        await tick();
        // Sooner, only once 100 ms have passed, and only the last run's.
        now = 2150;
        type('argument-6', '4');
        type('argument-6', '5');
        assert.equal(window.location.hash, fragment(3));
        await tick(70);
        assert.deepEqual([replaced, window.location.hash], [[fragment(1), fragment(3), fragment(5)], fragment(5)]);
        // A fragment that changes meanwhile is left as it is: here to the
        // run's own, as a link to it pasted, which needs no run.
        await tick();
        now = 2160;
        type('argument-6', '6');
        window.history.pushState(null, '', fragment(6));
        await tick(120);
        assert.equal(window.location.hash, fragment(6));
        assert.equal(replaced.length, 3);
    } finally {
        mock.restoreAll();
    }
});

test('the fragment follows the run, and a link pasted, or the back button, runs again', { skip }, async () => {
    const window = await openPage('#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2');
    // The fragment lands at most ten times a second. On a busy machine the
    // first run may come 100 ms after the open's and land at once; happy-dom
    // then tells of it with a hashchange, which a browser does not, and the
    // page must hear it before the next run, as it would before a user's
    // next key, or it takes it for a link pasted meanwhile.
    type('argument-6', '1');
    await tick();
    type('argument-6', '1.5');
    await tick(150);
    assert.equal(window.location.hash, '#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=1.5');
    // A hashchange to the run's own fragment, as the page's own rewriting
    // may bring, runs nothing again: what a copy said stays.
    mock.method(navigator.clipboard, 'writeText', async () => {});
    byId('copy-command').click();
    await tick();
    const input = byId('argument-6');
    window.dispatchEvent(new window.HashChangeEvent('hashchange'));
    assert.equal(textOf('copied'), 'Copy the command line: done.');
    assert.equal(byId('argument-6'), input);
    mock.restoreAll();
    // A fragment set by hand runs, as a pasted link does.
    window.location.hash = '#p=hangsag&a=2&a=100&a=5&a=0&a=0';
    await tick(20);
    checkRun('hangsag', ['2', '100', '5', '0', '0']);
    assert.deepEqual(fields().map((field) => field.value), ['2', '100', '5', '0', '0']);
});

test('the drawing is drawn to the width the page gives it, again when that changes, and its element pointed at is read out', { skip }, async () => {
    let observed = null;
    await openPage('#p=flatsag&a=7&a=5&a=50&a=10&a=0&a=2', {
        beforeMain: (window) => {
            window.document.getElementById('drawing').getBoundingClientRect = () => ({ width: 480.2, height: 0, x: 0, y: 0, top: 0, left: 0, right: 480.2, bottom: 0 });
            globalThis.ResizeObserver = class {
                constructor(callback) {
                    observed = { callback };
                }

                observe(target) {
                    observed.target = target;
                }
            };
        },
    });
    const width = () => Number(byId('drawing').getAttribute('viewBox').split(' ')[2]);
    assert.equal(observed.target, byId('drawing'));
    assert.equal(width(), 480);
    observed.callback([{ contentRect: { width: 400.4 } }]);
    assert.equal(width(), 400);
    // A width of 0 is a page not laid out, and a width that rounds to the
    // one drawn is no change: the page runs nothing again, and what a copy
    // said, which a run clears, stays.
    mock.method(navigator.clipboard, 'writeText', async () => {});
    byId('copy-command').click();
    await tick();
    assert.equal(textOf('copied'), 'Copy the command line: done.');
    observed.callback([{ contentRect: { width: 0 } }]);
    assert.equal(width(), 400);
    observed.callback([{ contentRect: { width: 399.6 } }]);
    assert.equal(textOf('copied'), 'Copy the command line: done.');
    observed.callback([{ contentRect: { width: 401 } }]);
    assert.equal(width(), 401);
    assert.equal(textOf('copied'), '');
    mock.restoreAll();
    const circle = byId('drawing').querySelectorAll('g.elements circle')[3];
    circle.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
    assert.equal(textOf('readout'), circle.getAttribute('aria-label'));
    assert.equal(textOf('readout'), programs.flatsag.describe(programs.flatsag.elements(expected('flatsag', ['7', '5', '50', '10', '0', '2']).text)[3]));
    byId('drawing').querySelectorAll('g.elements circle')[5].dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
    assert.equal(textOf('readout'), byId('drawing').querySelectorAll('g.elements circle')[5].getAttribute('aria-label'));
    // Pointing at the drawing between its elements leaves the readout as
    // it is, and throws nothing.
    const errors = [];
    const window = document.defaultView;
    window.addEventListener('error', (event) => errors.push(event.error?.message ?? event.message));
    byId('drawing').dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
    assert.equal(textOf('readout'), byId('drawing').querySelectorAll('g.elements circle')[5].getAttribute('aria-label'));
    assert.deepEqual(errors, []);
});

test('the drawing is saved under the run\'s name, headed by its command line', { skip }, async () => {
    await openPage('#p=hangsag&a=3&a=100&a=5&a=5&a=1');
    const saved = [];
    mock.method(URL, 'createObjectURL', (blob) => `blob:${saved.push(blob)}`);
    mock.method(URL, 'revokeObjectURL', () => {});
    mock.timers.enable({ apis: ['setTimeout'] });
    const names = [];
    const clicked = (event) => {
        if (event.target.localName === 'a') {
            names.push(event.target.download);
            event.preventDefault();
        }
    };
    document.addEventListener('click', clicked, true);
    try {
        byId('save-svg').click();
        await Promise.resolve();
        assert.deepEqual(names, ['hangsag-3-100-5-5-1.svg']);
        const text = await saved[0].text();
        assert.ok(text.includes('<text class="heading" x="8" y="16">hangsag 3 100 5 5 1</text>'), text.slice(0, 600));
    } finally {
        document.removeEventListener('click', clicked, true);
        mock.timers.reset();
        mock.restoreAll();
    }
});

// A window width-wide for matchMedia: the queries the page asks, of a
// least width in px or in rem (16 px, a browser's default), held against
// the width of the whole window, the scroll bar's gutter with it, as a
// browser holds them.
function mediaOf(width) {
    return (query) => {
        const [, size, unit] = /^\(min-width: ([\d.]+)(px|rem)\)$/.exec(query);
        return { matches: width >= Number(size) * (unit === 'rem' ? 16 : 1) };
    };
}
// A browser's storage, kept from one open of the page to the next.
function storage() {
    const items = new Map();
    return {
        getItem: (key) => items.get(key) ?? null,
        setItem: (key, value) => { items.set(key, String(value)); },
        items,
    };
}
const firstMarks = () => performance.getEntriesByName('first-drawing').map((mark) => mark.startTime);

test('the first drawing takes the width the style gives the window, with no layout read, less the gutter the last open measured', { skip }, async () => {
    const kept = storage();
    let observed = null;
    const at = (windowWidth) => (window) => {
        globalThis.matchMedia = mediaOf(windowWidth);
        globalThis.localStorage = kept;
        // Asked of the layout, the width would make a browser lay the page
        // out before the first drawing.
        window.document.getElementById('drawing').getBoundingClientRect = () => { throw new Error('the layout read for the first drawing'); };
        globalThis.ResizeObserver = class {
            constructor(callback) {
                observed = callback;
            }

            observe() {}
        };
    };
    const width = () => Number(byId('drawing').getAttribute('viewBox').split(' ')[2]);
    const hash = '#p=flatsag&a=7&a=5&a=50&a=10&a=0&a=2';
    try {
        performance.clearMarks('first-drawing');
        // A window 1000 px wide holds the two columns (from 60rem, 960 px):
        // the body at most 76rem (1216 px), so 1000 px, less its padding of
        // 1rem each side, 968 px; less the form's 26rem and the gap's 2rem
        // (448 px), 520 px. No gutter is known yet.
        await openPage(hash, { beforeMain: at(1000) });
        assert.equal(width(), 520);
        assert.equal(firstMarks().length, 1);
        assert.equal(document.documentElement.dataset.ready, '');
        const guessed = firstMarks()[0];
        // The browser lays the drawing out 505 px wide: a gutter of 15 px.
        // The drawing is drawn again at that width, before it is shown, and
        // the mark moves to it; the gutter is kept.
        observed([{ contentRect: { width: 505.3 } }]);
        assert.equal(width(), 505);
        assert.equal(firstMarks().length, 1);
        assert.ok(firstMarks()[0] > guessed, 'the mark of the first drawing moved to the drawing shown');
        assert.equal(kept.items.get('sagtools-scrollbar-gutter'), '15');

        // The next open takes the gutter kept: 1000 - 15 - 32 - 448 = 505.
        // The browser agrees, and the drawing and its mark stay as they are.
        performance.clearMarks('first-drawing');
        await openPage(hash, { beforeMain: at(1000) });
        assert.equal(width(), 505);
        const [mark] = firstMarks();
        const circle = byId('drawing').querySelector('g.elements circle');
        observed([{ contentRect: { width: 505 } }]);
        assert.deepEqual(firstMarks(), [mark]);
        assert.equal(byId('drawing').querySelector('g.elements circle'), circle);

        // A phone's window, 390 px wide, holds one column: 390 - 15 - 32.
        await openPage(hash, { beforeMain: at(390) });
        assert.equal(width(), 343);
    } finally {
        delete globalThis.matchMedia;
        delete globalThis.localStorage;
    }
});

test('the page is shown once its first run is in it, the fields and the drawing', { skip }, async () => {
    // Every change to the page in order: the first run's fields and
    // drawing must come before the page is shown (data-shown), so that
    // the browser does not lay out the form empty before.
    let records = null;
    // The elements drawn when the first drawing is marked.
    const marked = [];
    const original = performance.mark.bind(performance);
    mock.method(performance, 'mark', (name, ...rest) => {
        if (name === 'first-drawing') {
            marked.push(document.querySelectorAll('#drawing g.elements circle').length);
        }
        return original(name, ...rest);
    });
    await openPage('#p=flatsag&a=7&a=5&a=50&a=10&a=0&a=2', {
        beforeMain: (window) => {
            records = [];
            new window.MutationObserver((list) => records.push(...list)).observe(window.document.documentElement, {
                subtree: true, childList: true, attributes: true, attributeFilter: ['data-shown', 'data-ready'],
            });
        },
    });
    await tick();
    const shownAt = records.findIndex((record) => record.attributeName === 'data-shown');
    const put = (id) => records.findIndex((record) => record.type === 'childList' && record.target === byId(id) && record.addedNodes.length > 0);
    assert.equal(document.documentElement.dataset.shown, '');
    assert.ok(put('fields') >= 0 && put('fields') < shownAt, 'the fields put in before the page is shown');
    assert.ok(put('drawing') >= 0 && put('drawing') < shownAt, 'the drawing put in before the page is shown');
    mock.restoreAll();
    assert.deepEqual(marked, [7], 'the first drawing marked once its 7 elements are drawn');
});

test('a change writes the note under the drawing\'s heading again only where it changes', { skip }, async () => {
    await openPage('#p=flatsag&a=7&a=5&a=50&a=10&a=0&a=2');
    const hint = byId('drawing-note').querySelector('span');
    type('argument-6', '3');
    assert.equal(byId('drawing-note').querySelector('span'), hint, 'the note kept, node and all, over a change of the bow');
    // An empty count, before the fields given, passes '', which reads as
    // 0: no elements, and nothing refused.
    type('argument-1', '');
    assert.equal(textOf('drawing-note'), 'No elements to draw.');
    type('argument-1', '7');
    assert.equal(textOf('drawing-note'),
        `${words.flatsag.title}, on equal scales. Element 0, the first, is the larger red one. Point at or focus an element to see where it lies; the arrow keys step from one to the next.`);
    document.querySelector('input[value="hangsag"]').click();
    assert.ok(textOf('drawing-note').startsWith(`${words.hangsag.title}, on equal scales.`), textOf('drawing-note'));
});

// The scroll bar's gutter the page keeps, and a page whose storage throws.
// The widths, from the style's rules: the body at most 76rem (1216 px),
// less its padding of 1rem each side; from 60rem (960 px) on, less the
// form's 26rem and the gap's 2rem, 448 px.

// Opens the page in a window windowWidth px wide, with storage given as
// defineStorage puts it in, and an observer of the drawing's width, which
// the page creates; gives the width of its first drawing and the observer's
// callback.
async function openWithStorage(windowWidth, defineStorage) {
    let observed = null;
    await openPage('#p=flatsag&a=7&a=5&a=50&a=10&a=0&a=2', {
        beforeMain: () => {
            globalThis.matchMedia = mediaOf(windowWidth);
            defineStorage();
            globalThis.ResizeObserver = class {
                constructor(callback) {
                    observed = callback;
                }

                observe() {}
            };
        },
    });
    return { drawn: Number(byId('drawing').getAttribute('viewBox').split(' ')[2]), observed };
}
const drawnWidth = () => Number(byId('drawing').getAttribute('viewBox').split(' ')[2]);

test('the gutter is measured only in a window no wider than the body at its widest, and kept through a wider one', { skip }, async () => {
    const kept = storage();
    const keep = () => { globalThis.localStorage = kept; };
    try {
        // 1300 px, wider than the body's 1216 px: with the gutter of 15 px
        // kept, the body is 1216 px, the drawing 1216 - 32 - 448 = 736 px,
        // as with any gutter up to 84 px: the gutter stays as it is kept.
        kept.setItem('sagtools-scrollbar-gutter', '15');
        let { drawn, observed } = await openWithStorage(1300, keep);
        assert.equal(drawn, 736);
        observed([{ contentRect: { width: 736 } }]);
        assert.equal(kept.items.get('sagtools-scrollbar-gutter'), '15', 'the gutter kept through a window wider than the body');
        // And the next window, narrower, takes it: 1000 - 15 - 32 - 448.
        ({ drawn } = await openWithStorage(1000, keep));
        assert.equal(drawn, 505);

        // 1217 px, a pixel wider than the body: a gutter of 15 px makes the
        // body 1202 px, the drawing 722 px, which a gutter of 14 px would
        // give with the body at its widest: it tells nothing sure, and is
        // not kept. 1216 px, the body's widest: 1216 - 15 - 480 = 721 px,
        // which only a gutter of 15 px gives.
        kept.items.clear();
        ({ drawn, observed } = await openWithStorage(1217, keep));
        assert.equal(drawn, 736);
        observed([{ contentRect: { width: 722 } }]);
        assert.equal(drawnWidth(), 722);
        assert.equal(kept.items.has('sagtools-scrollbar-gutter'), false, 'a gutter kept from a window a pixel wider than the body');
        ({ drawn, observed } = await openWithStorage(1216, keep));
        assert.equal(drawn, 736);
        observed([{ contentRect: { width: 721 } }]);
        assert.equal(kept.items.get('sagtools-scrollbar-gutter'), '15', 'the gutter measured in a window as wide as the body');
    } finally {
        delete globalThis.matchMedia;
        delete globalThis.localStorage;
    }
});

// A browser's storage that also keeps each write to it, [key, value].
function countedStorage(before) {
    const kept = storage();
    if (before !== null) {
        kept.setItem('sagtools-scrollbar-gutter', before);
    }
    const writes = [];
    return { ...kept, setItem: (key, value) => { writes.push([key, value]); kept.setItem(key, value); }, writes };
}

// What the page keeps of the gutter its first laying out measures, in a
// window 1000 px wide, where the drawing is 1000 - 32 - 448 = 520 px less
// the gutter: the gutter kept before, the width laid out, and the gutter
// kept after, by the rule that a gutter from 0 to 63 px is kept where it
// is not kept already.
const measuredGutters = [
    // 520 - 520: no gutter, as with scroll bars that take no room; the
    // 15 px kept from before is no longer so.
    ['no gutter, where 15 px was kept', '15', 520, '0'],
    // 520 - 505: the gutter kept, which is not written again.
    ['the gutter kept', '15', 505, '15'],
    // 520 - 520, none kept: no gutter, as kept.
    ['no gutter, none kept', null, 520, null],
    // 520 - 457: the widest gutter taken.
    ['63 px', null, 457, '63'],
    // 520 - 456: wider than any scroll bar's; something else narrows
    // the drawing, which tells nothing of the gutter.
    ['64 px, too wide for a gutter', null, 456, null],
    // 520 - 530: the drawing wider than the rules give the window.
    ['a drawing wider than the rules give it', null, 530, null],
];

test('the gutter the first laying out measures is kept from 0 to 63 px, and written only where it changes', { skip }, async () => {
    try {
        for (const [name, before, laidOut, after] of measuredGutters) {
            const kept = countedStorage(before);
            const { drawn, observed } = await openWithStorage(1000, () => { globalThis.localStorage = kept; });
            assert.equal(drawn, 520 - Number(before ?? 0), name);
            observed([{ contentRect: { width: laidOut } }]);
            assert.equal(drawnWidth(), laidOut, name);
            assert.equal(kept.getItem('sagtools-scrollbar-gutter'), after, name);
            assert.deepEqual(kept.writes, after === before ? [] : [['sagtools-scrollbar-gutter', after]], name);
        }
    } finally {
        delete globalThis.matchMedia;
        delete globalThis.localStorage;
    }
});

test('a width of 0 before the first laying out draws nothing again; a change after it is drawn, and neither marks nor measures', { skip }, async () => {
    const kept = countedStorage(null);
    try {
        performance.clearMarks('first-drawing');
        // 1000 px, no gutter kept: 1000 - 32 - 448 = 520 px.
        const { drawn, observed } = await openWithStorage(1000, () => { globalThis.localStorage = kept; });
        assert.equal(drawn, 520);
        const guessed = firstMarks();
        const circle = byId('drawing').querySelector('g.elements circle');
        // A page not laid out, as while a browser takes a screenshot: the
        // drawing stays as it is drawn, and nothing is measured.
        observed([{ contentRect: { width: 0 } }]);
        assert.equal(drawnWidth(), 520);
        assert.equal(byId('drawing').querySelector('g.elements circle'), circle, 'the drawing drawn again for a width of 0');
        assert.deepEqual(firstMarks(), guessed);
        assert.deepEqual(kept.writes, []);
        // The first laying out, then, is the first drawing: 520 - 505, a
        // gutter of 15 px, kept, and the mark moved to it.
        observed([{ contentRect: { width: 505 } }]);
        assert.equal(drawnWidth(), 505);
        assert.equal(firstMarks().length, 1);
        assert.ok(firstMarks()[0] > guessed[0], 'the mark of the first drawing moved to the drawing laid out');
        assert.deepEqual(kept.writes, [['sagtools-scrollbar-gutter', '15']]);
        // A change after it, as the window narrows, is drawn; it is not
        // the first drawing, and 520 - 480 is no gutter: the window's
        // width is the one the page opened in.
        const shown = firstMarks();
        observed([{ contentRect: { width: 480 } }]);
        assert.equal(drawnWidth(), 480);
        assert.deepEqual(firstMarks(), shown);
        assert.deepEqual(kept.writes, [['sagtools-scrollbar-gutter', '15']]);
    } finally {
        delete globalThis.matchMedia;
        delete globalThis.localStorage;
    }
});

// Storage that throws, or is not there: in a sandboxed frame, asking for
// localStorage throws; in a Firefox with storage off it is null; and a
// storage full or refused throws as it is read or written.
const putStorage = (value) => {
    Object.defineProperty(globalThis, 'localStorage', { value, configurable: true, writable: true });
};
const refusingStorages = [
    ['asking for it throws, as in a sandboxed frame', () => {
        Object.defineProperty(globalThis, 'localStorage', {
            configurable: true, get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
        });
    }],
    ['it is null, as in a Firefox with storage off', () => putStorage(null)],
    ['reading and writing it throw', () => {
        const refuse = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
        putStorage({ getItem: refuse, setItem: refuse });
    }],
];

test('where storage throws or is not there, the page draws with no gutter known, and again at the width laid out', { skip }, async () => {
    try {
        for (const [name, defineStorage] of refusingStorages) {
            // 1000 px: 1000 - 32 - 448 = 520 px, no gutter known; the
            // browser lays the drawing out 505 px wide, a gutter of 15 px,
            // which the page cannot keep: the next open guesses none again.
            const { drawn, observed } = await openWithStorage(1000, defineStorage);
            assert.equal(drawn, 520, name);
            assert.equal(document.documentElement.dataset.ready, '', name);
            observed([{ contentRect: { width: 505 } }]);
            assert.equal(drawnWidth(), 505, name);
            // The run shown, as the program prints it, all 7 elements drawn.
            assert.equal(textOf('stdout'), expected('flatsag', ['7', '5', '50', '10', '0', '2']).text, name);
            assert.equal(byId('drawing').querySelectorAll('g.elements circle').length, 7, name);
            assert.equal((await openWithStorage(1000, defineStorage)).drawn, 520, name);
        }
    } finally {
        delete globalThis.matchMedia;
        delete globalThis.localStorage;
    }
});

test('the page sets the drawing\'s height for the style, and brings a field the drawing would cover into sight', { skip }, async () => {
    let observed = null;
    const window = await openPage('#p=flatsag&a=7&a=5&a=50&a=10&a=0&a=2', {
        beforeMain: (page) => {
            // The drawing laid out 480.2 px wide, as the page's observer
            // hears once the browser lays the page out.
            globalThis.ResizeObserver = class {
                constructor(callback) {
                    observed = callback;
                }

                observe() {}
            };
            // As style.css makes it on a phone held upright.
            const style = page.document.createElement('style');
            style.id = 'sticky';
            style.textContent = '#drawing { position: sticky; }';
            page.document.head.append(style);
        },
    });
    observed([{ contentRect: { width: 480.2 } }]);
    const scrolled = [];
    mock.method(window.Element.prototype, 'scrollIntoView', function scrollIntoView(options) {
        scrolled.push({ node: this, options });
    });
    // The height the drawing takes drawn 480 px wide: the viewBox's height
    // at that width (the viewBox is 480 wide), rounded up to a whole pixel,
    // and one to spare.
    const height = () => document.documentElement.style.getPropertyValue('--drawing-height');
    const shown = () => {
        const [, , w, h] = byId('drawing').getAttribute('viewBox').split(' ').map(Number);
        assert.equal(w, 480);
        return `${Math.ceil(h) + 1}px`;
    };
    try {
        assert.equal(height(), shown());
        // A field focused is brought into sight below the drawing; the
        // drawing's own elements are in sight already.
        byId('argument-6').focus();
        assert.deepEqual(scrolled, [{ node: byId('argument-6'), options: { block: 'nearest' } }]);
        byId('drawing').querySelector('g.elements circle').focus();
        assert.equal(scrolled.length, 1);
        // A run that changes the drawing's height brings the focused field
        // into sight again, as the drawing may now cover it; one that leaves
        // its height as it is does not.
        byId('argument-6').focus();
        scrolled.length = 0;
        const before = height();
        // Turned east, the array lies across the drawing, not up it.
        type('argument-5', '90');
        assert.notEqual(height(), before);
        assert.equal(height(), shown());
        assert.deepEqual(scrolled, [{ node: byId('argument-6'), options: { block: 'nearest' } }]);
        scrolled.length = 0;
        // Y0 moves the array along its length, east, at bearing 90: the
        // drawing's height stays.
        const after = height();
        type('argument-2', '6');
        assert.equal(height(), after);
        assert.deepEqual(scrolled, []);
        // A refusal's empty drawing takes no room; with nothing focused,
        // nothing is scrolled.
        byId('argument-6').blur();
        assert.equal(document.activeElement, document.body);
        type('argument-1', '65');
        assert.equal(height(), '0px');
        assert.deepEqual(scrolled, []);
        // Where the drawing is not held at the top (a wide screen), the
        // browser's own scrolling is left as it is.
        byId('sticky').remove();
        type('argument-1', '7');
        byId('argument-1').focus();
        assert.deepEqual(scrolled, []);
    } finally {
        mock.restoreAll();
    }
});

test('an element focused in the drawing is read out again as a run moves it, and nothing once the focus leaves', { skip }, async () => {
    await openPage('#p=hangsag&a=7&a=100&a=5&a=0&a=2');
    const circle = () => byId('drawing').querySelectorAll('g.elements circle')[3];
    circle().focus();
    const before = textOf('readout');
    assert.equal(before, circle().getAttribute('aria-label'));
    type('argument-5', '3');
    // Element 3 of the new run, as the program describes it.
    const moved = programs.hangsag.describe(programs.hangsag.elements(expected('hangsag', ['7', '100', '5', '0', '3']).text)[3]);
    assert.equal(textOf('readout'), moved);
    assert.notEqual(moved, before);
    byId('argument-5').focus();
    type('argument-5', '4');
    assert.equal(textOf('readout'), '');
});

// The page's reader, on a page whose module gives a verdict of its own on
// bows (verdict(nElem, dr, bow), true where too large) in place of the
// model's, for what the page says where the two disagree.
async function openWithVerdict(hash, verdict) {
    const { Instance } = WebAssembly;
    WebAssembly.Instance = function WithVerdict(module, imports) {
        const { exports } = new Instance(module, imports);
        return { exports: { ...exports, bowTooLarge: (nElem, dr, bow) => (verdict(nElem, dr, bow) ? 1 : 0) } };
    };
    try {
        return await openPage(hash);
    } finally {
        WebAssembly.Instance = Instance;
    }
}

test('where the program does not keep to the bow the module lays out, the page says only what it refuses', { skip }, async () => {
    const cases = [
        // The verdict lays out bows up to 100 m for 3 elements 10 m apart;
        // the program refuses a bow of 100 m (3 elements 10 m apart take up
        // to about 14 m: 2 elements 10 m apart take 10 / sqrt 2).
        [(nElem, dr, bow) => Math.abs(bow) > 100, '100'],
        // The verdict refuses bows beyond 1 m; the program lays out the
        // next double beyond 1 m as well.
        [(nElem, dr, bow) => Math.abs(bow) > 1, '1'],
    ];
    for (const [verdict, largest] of cases) {
        await openWithVerdict('#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2000', verdict);
        checkRun('flatsag', ['3', '5', '50', '10', '0', '2000']);
        assert.equal(textOf('argument-6-note'), `Too large: flatsag refuses this bow for 3 elements 10 m apart, and a bow of ${largest} m as well, which the shape of the array allows.`);
        assert.equal(byId('argument-6-note').querySelector('[data-largest-bow]'), null);
        assert.equal(textOf('why'), 'The bow is too large: the page says beside its field what else the program refuses.');
    }
    assert.equal(expected('flatsag', ['3', '5', '50', '10', '0', '100']).status, 1);
    assert.equal(expected('flatsag', ['3', '5', '50', '10', '0', String(nextBeyond(1))]).status, 0);
});

test('an output longer than the pieces it is encoded in is offered whole as the download', { skip }, async () => {
    // 64 elements near 1e300 m north print 64 lines of some 330 digits:
    // about 21 KB, beyond two pieces of 8192 bytes.
    const args = ['64', '1e300', '0', '1', '0', '0'];
    await openPage(`#p=flatsag&a=${args.join('&a=')}`);
    assert.ok(expected('flatsag', args).stdout.length > 2 * 8192);
    checkRun('flatsag', args);
});
