// The page: pick flatsag or hangsag, type its arguments, and see what the
// program prints, with its exit status, and a drawing of the array, after
// every change. The programs are sagtools.wasm, the same C++ as the command
// line's, carried in the page gzipped, in base64; every run is a fresh
// instance, over a memory cleared for it.
//
// The run is kept in the URL's fragment (link.mjs), so a link opens the
// same run, and a change of the fragment runs again. A field's text goes to
// the program exactly as typed, as one argument; beside it, the page says
// when the program reads only part of it, or reads it as 0, as the
// program's own reader, in the module, says; and, when the program refuses,
// which field is to blame and why, as the page finds by asking the module:
// for a bow too large, about how large a bow the program lays out.
import { drawArray, saveDrawing } from './drawing.mjs';
import { fileStem } from './file_name.mjs';
import { commandLine, formatFragment, parseFragment, shellQuote } from './link.mjs';
import { printedNumber, programs } from './programs.mjs';
import { createReader, createRunner } from './wasi.mjs';

const byId = (id) => document.getElementById(id);

// Writes text into node where it differs: a text written again as it was
// is laid out again all the same.
function writeText(node, text) {
    if (node.textContent !== text) {
        node.textContent = text;
    }
}

// An HTML element with attributes and children (text or elements).
function html(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) {
        node.setAttribute(key, value);
    }
    node.append(...children);
    return node;
}

// The module, which the page's inline script inflates and starts compiling
// before it puts in the page's modules, joined into one (build_page.mjs),
// so that the two overlap; it leaves the promise in
// globalThis.sagtoolsCompiling.
const module = await globalThis.sagtoolsCompiling;
const memoryPages = Number(byId('sagtools-wasm').dataset.memoryPages);
const reader = createReader(module, memoryPages);
const runCommand = createRunner(module, memoryPages);
const decoder = new TextDecoder();

// The run on the form: the program; the text of each of its fields; how
// many fields, from the first, are given to the program (a link may give
// fewer than it needs, and a shell passes an argument only with those
// before it); and what a link gives beyond them, which the program ignores.
//
// So a field is in one of three states, shown alike in the field (its
// placeholder and its look), in its note and on the command line:
// - not given, past the last field given: no argument at all;
// - given as empty text, before the last field given: '' on the command
//   line, which reads as 0;
// - given with text: the text, as it stands.
// Typing into a field gives it and every field before it; emptying the
// last field given makes it, and the empty fields just before it, not
// given, as a command line ends at its last argument.
// Stryker disable next-line ArrayDeclaration: openFragment sets the values and what a link gives beyond them before the first run reads them
const state = { program: 'flatsag', values: [], given: 0, extra: [] };

function startFromExample(program) {
    state.program = program;
    state.values = [...programs[program].example];
    state.given = state.values.length;
    state.extra = [];
}

// The other program's usage example, keeping the texts of the fields both
// programs take (nElem, dr, bow) where they are given.
function switchProgram(program) {
    const before = { ...state, fields: programs[state.program].fields };
    startFromExample(program);
    programs[program].fields.forEach((field, i) => {
        const j = before.fields.findIndex((other) => other.name === field.name);
        if (j >= 0 && j < before.given) {
            state.values[i] = before.values[j];
        }
    });
}

function startFromRun({ program, args }) {
    const count = programs[program].fields.length;
    state.program = program;
    state.values = args.slice(0, count);
    state.given = state.values.length;
    state.extra = args.slice(count);
    while (state.values.length < count) {
        state.values.push('');
    }
}

function currentArgs() {
    const given = state.values.slice(0, state.given);
    return state.given === state.values.length ? given.concat(state.extra) : given;
}

// A real as the C library would spell it.
function realText(value) {
    if (Number.isNaN(value)) {
        return 'nan';
    }
    if (!Number.isFinite(value)) {
        return value === Infinity ? 'inf' : '-inf';
    }
    return Object.is(value, -0) ? '-0' : String(value);
}

// How the program reads a field's text: { value, used } as the reader
// gives it, or null for a text longer than one argument can be.
function readField(field, text) {
    return reader.read(field.kind, text);
}

// What to say of how a field's text is read: nothing where the program
// reads all of it.
function readingNote(read, field, text) {
    if (read === null) {
        return 'Longer than Linux passes as one argument.';
    }
    // A count is an integer, which realText spells as String does.
    const value = realText(read.value);
    if (read.used === '') {
        return 'Reads as 0: there is no number here.';
    }
    if (read.used.length < text.length) {
        return `Reads as ${value}: only “${read.used.trim()}” is read, and “${text.slice(read.used.length)}” is ignored.`;
    }
    return '';
}

// A bow of bow's sign that the model lays out for nElem elements dr apart,
// where it refuses bow itself, with the next double beyond it refused: a
// bisection over the doubles between 0, which it lays out, and |bow|, which
// it refuses, in the order of their bit patterns, which is their order as
// numbers. It ends on two neighbouring doubles, one laid out and the next
// refused. That is not the largest bow laid out: near the bound rounding
// decides, and a bow a few hundred doubles beyond may be laid out again.
// (A bow of 0 moves no element: the model lays it out for every count and
// spacing.)
const bits = new BigUint64Array(1);
const real = new Float64Array(bits.buffer);
function largestBow(nElem, dr, bow) {
    const sign = Math.sign(bow);
    real[0] = Math.abs(bow);
    let refused = bits[0];
    let laidOut = 0n;
    while (refused - laidOut > 1n) {
        bits[0] = (laidOut + refused) / 2n;
        if (reader.bowTooLarge(nElem, dr, sign * real[0])) {
            refused = bits[0];
        } else {
            laidOut = bits[0];
        }
    }
    bits[0] = laidOut;
    return sign * real[0];
}

// The next double beyond a finite x, away from 0 (beyond -0, the negative
// double nearest 0).
function nextBeyond(x) {
    real[0] = x;
    bits[0] += 1n;
    return real[0];
}

// A size rounded toward 0 to four significant digits, as the README's table
// of the largest bows gives them: the text reads as no more than size. In
// digits up to 10^21, as JavaScript writes such a number, and with an
// exponent beyond: 0.7071, 16.00, 12340, 1.600e+151.
function roundedDown(size) {
    const [mantissa, power] = size.toExponential(3).split('e');
    let digits = Number(mantissa.replace('.', ''));
    let exponent = Number(power) - 3;
    if (Number(`${digits}e${exponent}`) > size) {
        digits -= 1;
        if (digits < 1000) {
            digits = 9999;
            exponent -= 1;
        }
    }
    const rounded = Number(`${digits}e${exponent}`);
    return exponent >= 1 && exponent < 18 ? String(rounded) : rounded.toPrecision(4);
}

// Whether the program lays out args, run again.
function laysOut(args) {
    return runCommand([state.program, ...args]).status === 0;
}

// A value of a field that no result can overflow from, for the runs that
// look for the field to blame: 0, which shifts, turns and bows nothing; for
// dr, 1, or, where bow is too large for a dr of 1, the least power of 2
// that bow is not too large for (a dr of 0 would refuse any bow).
function harmless(field, nElem, bow) {
    if (field.name !== 'dr') {
        return '0';
    }
    let dr = 1;
    // Stryker disable next-line ConditionalExpression,EqualityOperator: a finite bow fits a dr below 2^520 (a bow whose square overflows is never too large), so the bound is never reached
    while (dr < 2 ** 1000 && reader.bowTooLarge(nElem, dr, bow)) {
        dr *= 2;
    }
    return String(dr);
}

// The fields to blame where every real is finite and a result still
// overflows: the page runs the program again with fields set to harmless
// values. The one real whose change alone makes it lay the arguments out;
// or, where no one does, the one pair whose change together does: each
// { index, text } with the harmless text. None where more fields than two
// are to blame, or where the runs name more than one. The count is left as
// it is: a count of 0 or 1 lays out any reals, and would be blamed for
// every overflow.
function toBlame(program, args, reads) {
    const bowIndex = program.fields.findIndex((field) => field.name === 'bow');
    const changed = (indices) => {
        const bow = indices.includes(bowIndex) ? 0 : reads[bowIndex].value;
        const changes = args.slice();
        for (const i of indices) {
            changes[i] = harmless(program.fields[i], reads[0].value, bow);
        }
        return changes;
    };
    const blamed = (indices) => {
        const changes = changed(indices);
        return indices.map((index) => ({ index, text: changes[index] }));
    };
    const reals = program.fields.flatMap((field, i) => (field.kind === 'real' ? [i] : []));
    const singles = reals.filter((i) => laysOut(changed([i])));
    if (singles.length > 0) {
        // Stryker disable next-line ConditionalExpression,ArrayDeclaration: only dr's and bow's squares can overflow, and a dr whose square overflows leaves no other field to blame alone: there is never more than one
        return singles.length === 1 ? blamed(singles) : [];
    }
    // Stryker disable next-line ArithmeticOperator: with no field alone to blame, a pair with the field itself, or with the one before it, lays out nothing either
    const pairs = reals.flatMap((i, k) => reals.slice(k + 1).filter((j) => laysOut(changed([i, j]))).map((j) => [i, j]));
    // Stryker disable next-line ConditionalExpression,ArrayDeclaration: where no one field is to blame, dr and bow together are, and no other pair: there is always exactly one
    return pairs.length === 1 ? blamed(pairs[0]) : [];
}

// The note beside a bow too large, and what the page says of the run:
// about how large a bow the program lays out, rounded down, then a bow it
// lays out, exactly, to copy, whose next double beyond it refuses; the page
// runs both to be sure. The rounded size and its unit stay on one line.
// Where it does not lay that bow out (for a dr whose square overflows it
// lays out no bow at all), only what it refuses.
function bowNote(args, bowIndex, nElem, dr, bow) {
    const largest = largestBow(nElem, dr, bow);
    const withBow = (b) => args.map((arg, i) => (i === bowIndex ? String(b) : arg));
    const apart = `for ${nElem} elements ${realText(dr)} m apart`;
    if (!laysOut(withBow(largest)) || laysOut(withBow(nextBeyond(largest)))) {
        return {
            note: [`Too large: ${state.program} refuses this bow ${apart}, and a bow of ${largest} m as well, which the shape of the array allows.`],
            text: 'The bow is too large: the page says beside its field what else the program refuses.',
        };
    }
    const shown = html('span', { class: 'largest-bow', 'data-largest-bow': String(largest) }, String(largest));
    const negative = Math.sign(bow) === -1;
    const next = `the next double ${negative ? 'further from 0' : 'up'}`;
    const size = Math.abs(largest);
    let note = [`Too large: ${apart}, ${state.program} lays out bows up to about ${roundedDown(size)}\u00a0m. It lays out `, shown, ` m, and refuses ${next}.`];
    if (size === 0) {
        note = [`Too large: ${apart}, ${state.program} lays out no bow but `, shown, ` m, and refuses ${next}.`];
    } else if (negative) {
        note[0] = `Too large: ${apart}, ${state.program} lays out bows to the negative side as far as about -${roundedDown(size)}\u00a0m. It lays out `;
    }
    return { note, text: 'The bow is too large: the page says beside its field how large it can be.' };
}

// Why the program refused, as far as the fields can say, in the order the
// program checks: { fields, text } with a note for some fields by index,
// and a sentence for the run as a whole. The program needs every field,
// refuses more elements than the model holds, then any real that reads as
// inf or nan, then a bow too large for the array; a refusal past those is
// a result that does not fit in a double. What the notes say of a run with
// other arguments, the page has run.
function refusalNotes(program, args, reads, status) {
    const fields = new Map();
    if (status === 0 || state.given < program.fields.length || reads.some((read) => read === null)) {
        return { fields, text: '' };
    }
    const index = (name) => program.fields.findIndex((field) => field.name === name);
    const value = (name) => reads[index(name)].value;
    const nElem = value('nElem');
    if (nElem > reader.maxElements) {
        fields.set(index('nElem'), [`Too many: ${state.program} lays out at most ${reader.maxElements} elements.`]);
        return { fields, text: 'The count is too large: the page says beside its field how many elements the program lays out.' };
    }
    // (A count, an integer, is always finite.)
    reads.forEach((read, i) => {
        if (!Number.isFinite(read.value)) {
            fields.set(i, [`Out of range: this reads as ${realText(read.value)}, and the program refuses any argument that reads as inf or nan.`]);
        }
    });
    if (fields.size > 0) {
        return { fields, text: 'An argument is out of range: the page marks it beside its field.' };
    }
    const [dr, bow] = [value('dr'), value('bow')];
    if (reader.bowTooLarge(nElem, dr, bow)) {
        const { note, text } = bowNote(args, index('bow'), nElem, dr, bow);
        fields.set(index('bow'), note);
        return { fields, text };
    }
    const blamed = toBlame(program, args, reads);
    const name = (i) => program.fields[i].name;
    const overflows = 'Every argument reads as a finite number, but a result is too large for a double';
    if (blamed.length === 1) {
        const [{ index: i, text }] = blamed;
        fields.set(i, [`Too large: with this ${name(i)}, a result overflows a double, and ${state.program} refuses the arguments as out of range; `
            + `with ${name(i)} ${text} instead, and every other field as it is, it lays them out.`]);
        return { fields, text: `${overflows}: ${name(i)} is to blame, as the page says beside its field.` };
    }
    // Stryker disable next-line ConditionalExpression: toBlame always names one field or a pair (see toBlame)
    if (blamed.length === 2) {
        const change = blamed.map(({ index: i, text }) => `${name(i)} ${text}`).join(' and ');
        for (const [k, { index: i }] of blamed.entries()) {
            fields.set(i, [`Too large, together with ${name(blamed[1 - k].index)}: while either stays as it is, a result overflows a double, `
                + `and ${state.program} refuses the arguments as out of range; with ${change} instead, it lays them out.`]);
        }
        return { fields, text: `${overflows}: ${blamed.map(({ index: i }) => name(i)).join(' and ')} together are to blame, as the page says beside their fields.` };
    }
    // Stryker disable next-line ObjectLiteral,StringLiteral: toBlame always names one field or a pair (see toBlame)
    return { fields, text: 'Every argument reads as a finite number, but the result is too large for a double: no one field is to blame.' };
}

// A field's look, placeholder and print text for its state.
function showState(input, printed, i) {
    const text = state.values[i];
    const given = i < state.given;
    const kind = !given ? 'absent' : (text === '' ? 'empty' : 'given');
    // Stryker disable next-line ConditionalExpression: setting the state and placeholder they have already changes nothing
    if (input.dataset.state !== kind) {
        input.dataset.state = kind;
        input.placeholder = given ? "empty: passed as ''" : 'not given';
    }
    writeText(printed, !given ? 'not given' : (text === '' ? "'' (empty)" : shellQuote(text)));
}

function showNotes(args, status) {
    const program = programs[state.program];
    const reads = program.fields.map((field, i) => readField(field, state.values[i]));
    const refusal = refusalNotes(program, args, reads, status);
    program.fields.forEach((field, i) => {
        const text = state.values[i];
        const input = byId(`argument-${i + 1}`);
        showState(input, byId(`argument-${i + 1}-text`), i);
        const note = [];
        if (i >= state.given) {
            note.push('Not given: the program is passed fewer arguments than it needs.');
        } else {
            if (input.value !== text) {
                note.push(`The field cannot show a line break: the program is passed ${JSON.stringify(text)}, where \\n stands for the line break.`);
            }
            const reading = readingNote(reads[i], field, text);
            if (reading !== '') {
                note.push(reading);
            }
        }
        const parts = note.map((sentence, k) => (k === 0 ? sentence : ` ${sentence}`));
        if (refusal.fields.has(i)) {
            parts.push(...(parts.length > 0 ? [' '] : []), ...refusal.fields.get(i));
        }
        byId(`argument-${i + 1}-note`).replaceChildren(...parts);
    });
    byId('why').textContent = refusal.text;
    byId('extra').textContent = state.extra.length > 0 && state.given === state.values.length
        ? `Also passed, and ignored by the program: ${state.extra.map(shellQuote).join(' ')}`
        : '';
}

function showFields() {
    const { fields } = programs[state.program];
    byId('fields').replaceChildren(...fields.map((field, i) => {
        const id = `argument-${i + 1}`;
        const input = html('input', {
            id, type: 'text', autocomplete: 'off', autocapitalize: 'off', spellcheck: 'false',
            // Stryker disable next-line StringLiteral: showNotes sets every field's placeholder, by its state, before the first run ends
            placeholder: 'not given', 'aria-describedby': `${id}-meaning ${id}-note`,
        });
        input.value = state.values[i];
        input.addEventListener('input', () => {
            state.values[i] = input.value;
            if (input.value !== '') {
                state.given = Math.max(state.given, i + 1);
            } else if (i === state.given - 1) {
                // (At 0, values[-1] is undefined, which ends the loop.)
                while (state.values[state.given - 1] === '') {
                    state.given -= 1;
                }
            }
            run();
        });
        const unit = field.unit === '' ? [] : [html('span', { class: 'unit' }, ` (${field.unit})`)];
        return html('div', { class: 'field' },
            html('label', { for: id }, html('span', { class: 'position' }, `${i + 1}`), ` ${field.name}`, ...unit),
            input,
            html('p', { id: `${id}-text`, class: 'field-text print-only' }),
            html('p', { id: `${id}-meaning`, class: 'meaning' }, field.meaning),
            html('p', { id: `${id}-note`, class: 'note' }));
    }));
    for (const radio of document.querySelectorAll('input[name="program"]')) {
        radio.checked = radio.value === state.program;
    }
    byId('summary').textContent = `${state.program}: ${programs[state.program].summary}.`;
}

// Bytes as base64, for the download's data: URL: by the browser's own
// toBase64 (2 µs for the 2.7 KB of 64 elements, where the pieces below took
// Chromium 0.3 ms), or else a piece at a time, since an output can be 64 KiB.
function encodeBase64(bytes) {
    // Stryker disable next-line ConditionalExpression,StringLiteral: both ways give the same text, and Node, which runs the unit tests, has no toBase64
    if (typeof bytes.toBase64 === 'function') {
        return bytes.toBase64();
    }
    let binary = '';
    // Stryker disable next-line EqualityOperator: a piece past the end is empty, and adds nothing
    for (let i = 0; i < bytes.length; i += 8192) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    }
    return btoa(binary);
}

// The fragment follows every run, but the history at most ten times a
// second: browsers ignore a page that rewrites it faster (Chromium, beyond
// 200 times in ten seconds). The last run's fragment lands, unless the
// fragment has changed under it meanwhile (a pasted link), which then runs.
let fragmentShown = 0;
let fragmentTimer = null;
function showFragment(fragment) {
    clearTimeout(fragmentTimer);
    const seen = location.hash;
    const replace = () => {
        fragmentShown = performance.now();
        if (location.hash === seen && seen !== fragment) {
            // Stryker disable next-line StringLiteral: browsers ignore the title argument
            history.replaceState(null, '', fragment);
        }
    };
    const wait = fragmentShown + 100 - performance.now();
    if (wait <= 0) {
        replace();
    } else {
        fragmentTimer = setTimeout(replace, wait);
    }
}

// Runs the program on the form's arguments and shows the run. drawn, where
// given, is called once the notes and the drawing are in, before the table,
// the command line, the link and the download, which the browser shows in
// the same frame: the first drawing's mark.
// Stryker disable next-line StringLiteral: a note is a drawing's title or a sentence, never empty: the first run writes its note whatever text that is no note drawingNote starts from
let drawingNote = '';
function run(drawn = () => {}) {
    const program = programs[state.program];
    const args = currentArgs();
    const { stdout, status } = runCommand([state.program, ...args]);
    const text = decoder.decode(stdout);

    const output = byId('stdout');
    output.textContent = text;
    if (output.dataset.status !== String(status)) {
        output.dataset.status = status;
    }
    writeText(byId('status'), status === 0
        ? `${state.program} exited with status 0.`
        : `${state.program} exited with status ${status}: it prints no ${program.prints}.`);
    byId('copied').textContent = '';
    showNotes(args, status);

    const drawing = byId('drawing');
    const elements = status === 0 ? program.elements(text) : [];
    let focused = null;
    // The note under the drawing's heading, written again only where it
    // changes, with the program or the drawing's presence.
    const note = elements.length > 0 ? program.view.title : (status === 0 ? 'No elements to draw.' : 'Nothing to draw: the program refused.');
    if (elements.length > 0) {
        focused = drawArray(drawing, elements, program.view, program.describe, drawingWidth);
        if (note !== drawingNote) {
            byId('drawing-note').replaceChildren(`${program.view.title}, on equal scales. Element 0, the first, is the larger red one.`,
                html('span', { class: 'screen-only' }, ' Point at or focus an element to see where it lies; the arrow keys step from one to the next.'));
        }
    } else {
        drawing.replaceChildren();
        drawing.removeAttribute('viewBox');
        delete drawing.dataset.title;
        byId('drawing-note').textContent = note;
    }
    drawingNote = note;
    keepInSight(drawing);
    byId('readout').textContent = focused?.getAttribute('aria-label') ?? '';
    for (const button of document.querySelectorAll('.save-drawing')) {
        button.disabled = elements.length === 0;
    }
    drawn();

    showTable(program, elements);

    byId('command').textContent = commandLine(state.program, args);
    const fragment = formatFragment(state.program, args);
    showFragment(fragment);
    byId('link').href = new URL(fragment, location.href).href;

    // A data: URL, not a blob: URL: making and revoking one of those on
    // every keystroke costs Chromium more than the run and the drawing. A
    // refusal or the usage text is no list for another program to read: it
    // is not offered as a download, only to copy as text.
    const save = byId('download');
    if (status === 0) {
        save.href = `data:text/plain;base64,${encodeBase64(stdout)}`;
        save.download = `${fileStem(state.program, args)}.txt`;
        save.removeAttribute('aria-disabled');
        save.removeAttribute('role');
        byId('download-note').textContent = '';
    } else {
        save.removeAttribute('href');
        save.removeAttribute('download');
        save.setAttribute('aria-disabled', 'true');
        save.setAttribute('role', 'link');
        byId('download-note').textContent = `No download: ${state.program} exited with status ${status}, and what it printed is not ${program.printsWhole}. Copy the output to keep it as text.`;
    }
}

// On a phone held upright the drawing stays at the top of the screen, and
// the browser scrolls a field focused below its height, set here
// (style.css). The focus is brought into sight again where the drawing
// grows over it, or where the browser brought it only to the drawing's
// edge (as Firefox may, for Tab).
let drawingHeight = 0;
function keepInSight(drawing) {
    const box = drawing.getAttribute('viewBox')?.split(' ').map(Number);
    const height = box ? Math.ceil(drawingWidth * box[3] / box[2]) + 1 : 0;
    if (height !== drawingHeight) {
        drawingHeight = height;
        document.documentElement.style.setProperty('--drawing-height', `${height}px`);
        bringIntoSight(document.activeElement ?? document.body);
    }
}
function bringIntoSight(node) {
    const drawing = byId('drawing');
    if (node !== document.body && !drawing.contains(node) && getComputedStyle(drawing).position === 'sticky') {
        node.scrollIntoView({ block: 'nearest' });
    }
}
document.addEventListener('focusin', (event) => bringIntoSight(event.target));

// The table of the elements under the output: the index, then each
// coordinate with its unit, in the digits the program printed (for hangsag,
// without the zeros that pad them).
// Stryker disable next-line ArrayDeclaration: showTable empties it before its first rows, on the page's first run of either kind
const tableTexts = [];
// The texts last written into them, row by row, compared with in place of
// the page's own: reading a text node's text back cost more than writing it.
// Stryker disable next-line ArrayDeclaration: showTable empties it with tableTexts
const tableWritten = [];
function showTable(program, elements) {
    const part = byId('elements-part');
    const body = byId('elements-body');
    if (elements.length === 0) {
        part.hidden = true;
        body.replaceChildren();
        tableTexts.length = 0;
        tableWritten.length = 0;
        return;
    }
    part.hidden = false;
    const head = byId('elements-head');
    if (head.dataset.program !== state.program) {
        head.dataset.program = state.program;
        head.replaceChildren(html('tr', {}, html('th', { scope: 'col' }, 'element'),
            ...program.coordinates.map((key) => html('th', { scope: 'col' }, `${key} (m)`))));
        byId('elements-note').textContent = `In the digits the program printed${
            state.program === 'hangsag' ? ', without the zeros that pad hangsag\'s numbers on the left' : ''}.`;
        body.replaceChildren();
        tableTexts.length = 0;
        tableWritten.length = 0;
    }
    // The rows a run shares with the one before are kept, and only their
    // texts change, through the text nodes the page holds on to: a change
    // of a field then costs the page no new rows and no look-ups.
    while (tableTexts.length > elements.length) {
        tableTexts.pop();
        tableWritten.pop();
        body.lastElementChild.remove();
    }
    while (tableTexts.length < elements.length) {
        // Stryker disable next-line StringLiteral: each text node is written below before the run ends
        const texts = program.coordinates.map(() => document.createTextNode(''));
        body.append(html('tr', {}, html('th', { scope: 'row' }, String(tableTexts.length)),
            ...texts.map((text) => html('td', {}, text))));
        tableTexts.push(texts);
        tableWritten.push(texts.map(() => ''));
    }
    const { coordinates } = program;
    for (let e = 0; e < elements.length; ++e) {
        const { printed } = elements[e];
        const texts = tableTexts[e];
        const written = tableWritten[e];
        for (let k = 0; k < coordinates.length; ++k) {
            const text = `${printedNumber(printed[coordinates[k]])} m`;
            if (written[k] !== text) {
                texts[k].data = text;
                written[k] = text;
            }
        }
    }
}

function readout(event) {
    // Stryker disable next-line OptionalChaining: a pointer's or the focus's target is an element, which has closest
    const target = event.target.closest?.('[data-index]');
    if (target) {
        byId('readout').textContent = target.getAttribute('aria-label');
    }
}

async function copy(text, button) {
    try {
        await navigator.clipboard.writeText(text);
    } catch {
        // Without the clipboard's API (or its permission), the older way.
        const area = html('textarea', { 'aria-hidden': 'true', class: 'offscreen' });
        area.value = text;
        document.body.append(area);
        area.select();
        document.execCommand('copy');
        area.remove();
    }
    byId('copied').textContent = `${button.textContent}: done.`;
}

function openFragment(drawn) {
    const named = parseFragment(location.hash);
    if (named !== null && Object.hasOwn(programs, named.program)) {
        startFromRun(named);
    } else {
        startFromExample(state.program);
    }
    showFields();
    run(drawn);
}

for (const radio of document.querySelectorAll('input[name="program"]')) {
    radio.addEventListener('change', () => {
        switchProgram(radio.value);
        showFields();
        run();
    });
}
byId('example').addEventListener('click', () => {
    startFromExample(state.program);
    showFields();
    run();
});
byId('copy-output').addEventListener('click', (event) => copy(byId('stdout').textContent, event.target));
byId('copy-command').addEventListener('click', (event) => copy(byId('command').textContent, event.target));
for (const format of ['svg', 'png']) {
    byId(`save-${format}`).addEventListener('click', () => saveDrawing(byId('drawing'), format,
        fileStem(state.program, currentArgs()), byId('command').textContent));
}
// The link is a real link, to right-click and copy; a click copies it.
byId('link').addEventListener('click', (event) => {
    event.preventDefault();
    copy(event.currentTarget.href, event.currentTarget);
});
byId('drawing').addEventListener('focusin', readout);
byId('drawing').addEventListener('pointerover', readout);
// The drawing is drawn to the width it has on the page. Read from the
// page's layout before the first drawing, that width would make the browser
// lay the page out first, where it has not yet (bench/README.md):
// so the first drawing takes the width the style's rules give the drawing
// in a window as wide as this one (style.css: the body at most 76rem wide,
// less its padding, 1rem each side; from 60rem on, beside the form's 26rem
// and the gap of 2rem), less the scroll bar's gutter (the page reserves its
// room). The window's width comes from matchMedia, which needs no layout,
// where window.innerWidth makes Chromium lay the page out. The gutter no
// script can know without a layout: it is the one measured when the page
// was last opened in this browser, kept in its storage, or none. It is
// measured only in a window no wider than the body at its widest, where
// the drawing's width follows the window's pixel for pixel: in a wider
// one, the body's width tells nothing of the gutter, or only part. Once the
// browser has laid the page out, and before it paints it, a ResizeObserver
// reports the width the drawing has; where that differs, the drawing is
// drawn again before it is first shown, and the mark of the first drawing
// moves to that drawing. The observer then reports every change of the
// width, without making the browser lay the page out on every run. A width
// of 0 is a page not laid out at all, as while a browser takes a
// screenshot. The browser test of the drawing holds ruledWidth to the
// style, in windows around each of its widths.
const rem = 16;
const bodyWidest = 76 * rem;
const gutterKey = 'sagtools-scrollbar-gutter';
function windowWidth() {
    let [low, high] = [0, 1 << 16];
    while (high - low > 1) {
        const middle = (low + high) >> 1;
        if (matchMedia(`(min-width: ${middle}px)`).matches) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}
function ruledWidth(viewport, gutter) {
    const body = Math.min(viewport - gutter, bodyWidest) - 2 * rem;
    return Math.max(0, matchMedia('(min-width: 60rem)').matches ? body - 28 * rem : body);
}
function storedGutter() {
    try {
        return Number(localStorage.getItem(gutterKey)) || 0;
    } catch {
        return 0;
    }
}
const shownWindow = typeof matchMedia === 'function' ? windowWidth() : 0;
let drawingWidth = shownWindow > 0 ? ruledWidth(shownWindow, storedGutter()) : 0;
let firstShown = false;
new ResizeObserver(([entry]) => {
    const width = Math.round(entry.contentRect.width);
    if (width > 0 && !firstShown) {
        firstShown = true;
        // The gutter, where the window tells it: in a window no wider than
        // the body at its widest, the rules give the drawing the window's
        // width less the gutter, less what they take beside it, so that
        // ruledWidth(shownWindow, gutter) is width again.
        const gutter = shownWindow > 0 && shownWindow <= bodyWidest ? ruledWidth(shownWindow, 0) - width : -1;
        if (gutter >= 0 && gutter < 64 && gutter !== storedGutter()) {
            try {
                localStorage.setItem(gutterKey, String(gutter));
            } catch {
                // Without storage the next page guesses no gutter, as this one did.
            }
        }
        if (width !== drawingWidth) {
            drawingWidth = width;
            run(() => {
                performance.clearMarks('first-drawing');
                performance.mark('first-drawing');
            });
        }
        return;
    }
    if (width > 0 && width !== drawingWidth) {
        drawingWidth = width;
        run();
    }
}).observe(byId('drawing'));
window.addEventListener('hashchange', () => {
    if (location.hash !== formatFragment(state.program, currentArgs())) {
        clearTimeout(fragmentTimer);
        openFragment();
    }
});

// The page is shown, and the first drawing marked, once the drawing is in:
// the table and the rest of the run follow in the same task, before the
// browser lays out and paints the page.
openFragment(() => {
    document.documentElement.dataset.shown = '';
    performance.mark('first-drawing');
});
document.documentElement.dataset.ready = '';
