// The page's notes say how the program reads a field's text: they must say
// what the programs' own readers read. The notes are written by the page's
// own functions, readingNote and realText of web/main.mjs, taken from its
// source; the readers are the programs' (cli/read_arguments.h), run by
// READ_TEXTS (tests/read_texts.cpp). For every argument of LISTS, the texts
// below and the texts the README says are read as a number, read as a count
// and as a real, the note must be:
//
// - "Reads as 0: there is no number here.", where it reads none of it (an
//   empty text too);
// - nothing, where the reader reads the whole text;
// - "Reads as VALUE: only “READ” is read, and “REST” is ignored.", where it
//   reads a part: VALUE, read again by the same reader, is the very value
//   read (a -0 keeps its sign), READ is the part read without its leading
//   white space, and REST the rest of the text.
//
// And every "`TEXT` reads as N" of the README must be what a reader reads,
// and what the page's note says. Fails naming the text, the kind of field,
// what the page says and what the reader read.
//
// With --planted, it checks that it finds pages planted to say otherwise:
// a -0 without its sign, a note for a text read in full, a rest cut short,
// a note reworded.
//
//   node check_page_notes.mjs [--planted] MAIN_MJS READ_TEXTS LISTS README
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const planted = process.argv[2] === '--planted';
const [mainMjs, readTexts, lists, readme] = process.argv.slice(planted ? 3 : 2);

// A top-level function of main.mjs, by its name: from "function NAME(" at the
// start of a line to the first "}" alone on a line after it.
const source = readFileSync(mainMjs, 'utf8');
function pageFunction(name) {
    const start = source.search(new RegExp(`^function ${name}\\(`, 'm'));
    const end = source.indexOf('\n}\n', start);
    if (start < 0 || end < 0) {
        console.log(`${mainMjs} has no function ${name}, which says how a field's text is read`);
        process.exit(1);
    }
    return source.slice(start, end + 2);
}
// readingNote, with the realText it calls given.
const realTextSource = pageFunction('realText');
const readingNoteSource = pageFunction('readingNote');
const realText = new Function(`${realTextSource}\nreturn realText;`)();
const noteWith = (shown) => new Function('realText', `${readingNoteSource}\nreturn readingNote;`)(shown);

// The texts: every argument of the lists, those a README sentence says are
// read as a number, and some that no list can hold (white space, an empty
// text, a line break).
const texts = new Set(['', ' 12', '12 m', '\t-0abc', '1\nrm', 'l0', '-', '+.e5', '0x', '1e', 'nanx', '-inf',
    '\u{ff15}', '\u00a05']);
for (const line of readFileSync(lists, 'utf8').split('\n')) {
    if (/^(flatsag|hangsag)( |$)/.test(line)) {
        line.split(/\s+/).slice(1).filter((word) => word !== '').forEach((word) => texts.add(word));
    }
}
const claims = [...readFileSync(readme, 'utf8').matchAll(/`([^`]+)`(?:, which)? reads as (-?[0-9.]+)/g)]
    .map((match) => ({ text: match[1], value: Number(match[2]) }));
if (claims.length === 0) {
    console.log(`${readme} says of no text what it reads as: "\`TEXT\` reads as N"`);
    process.exit(1);
}
claims.forEach(({ text }) => texts.add(text));

// What the readers read of texts: a line each, the count, the bytes it was
// read from, the real and the bytes it was read from.
function readers(textsRead) {
    const lines = execFileSync(readTexts, {
        input: textsRead.map((text) => `${Buffer.from(text).toString('hex')}\n`).join(''),
    }).toString().split('\n').slice(0, -1);
    if (lines.length !== textsRead.length) {
        console.log(`${readTexts} read ${lines.length} texts of ${textsRead.length}`);
        process.exit(1);
    }
    return lines.map((line) => line.split('\t'));
}
const number = (text) => ({ inf: Infinity, '-inf': -Infinity, nan: NaN, '-nan': NaN })[text] ?? Number(text);
// Each text as the page's reader hands it on: the value, and the part of
// the text read.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const all = [...texts];
const reads = new Map(readers(all).map(([count, countUsed, real, realUsed], i) => {
    const part = (used) => decoder.decode(encoder.encode(all[i]).subarray(0, Number(used)));
    return [all[i], {
        count: { value: Number(count), used: part(countUsed) },
        real: { value: number(real), used: part(realUsed) },
    }];
}));
const same = (a, b) => Object.is(a, b);
// A value as this check names it, a -0 with its sign.
const show = (value) => (Object.is(value, -0) ? '-0' : String(value));

// Every way the page may say it, for every text and kind: the failures.
function check(readingNote) {
    const failures = [];
    const shownValues = new Map();
    for (const text of all) {
        for (const kind of ['count', 'real']) {
            const read = reads.get(text)[kind];
            const note = readingNote(read, { kind }, text);
            const fail = (why) => failures.push(`${JSON.stringify(text)} as a ${kind}: the page says ${JSON.stringify(note)}, ${why}`);
            if (read.used === '') {
                if (note !== 'Reads as 0: there is no number here.') fail('where the reader reads none of it, and 0');
                if (!same(read.value, 0)) fail(`but the reader reads ${show(read.value)} from no number`);
                continue;
            }
            if (read.used === text) {
                if (note !== '') fail('where the reader reads all of it');
                continue;
            }
            const said = /^Reads as (.*): only “(.*)” is read, and “(.*)” is ignored\.$/s.exec(note);
            if (said === null) {
                fail(`where the reader reads only ${JSON.stringify(read.used)}`);
                continue;
            }
            const [, value, part, rest] = said;
            if (part !== read.used.replace(/^\s+/, '')) fail(`where the reader reads ${JSON.stringify(read.used)}`);
            if (rest !== text.slice(read.used.length)) fail(`where the reader leaves ${JSON.stringify(text.slice(read.used.length))}`);
            shownValues.set(`${kind}\t${value}\t${show(read.value)}`, { kind, value, read: read.value, fail });
        }
    }
    // Each value shown, read again as the programs read it, whole, is the
    // value read.
    const shown = [...shownValues.values()];
    readers(shown.map(({ value }) => value)).forEach(([count, countUsed, real, realUsed], i) => {
        const { kind, value, read, fail } = shown[i];
        const again = kind === 'count' ? Number(count) : number(real);
        const whole = Number(kind === 'count' ? countUsed : realUsed) === encoder.encode(value).length;
        if (!whole || !(same(again, read) || (Number.isNaN(again) && Number.isNaN(read)))) {
            fail(`but "${value}" reads as ${show(again)}${whole ? '' : ' in part'}, where the text reads as ${show(read)}`);
        }
    });
    // What the README says a text reads as: a reader's value, and the note's.
    for (const { text, value } of claims) {
        const kinds = ['count', 'real'].filter((kind) => same(reads.get(text)[kind].value, value));
        if (kinds.length === 0) {
            failures.push(`${readme} says ${JSON.stringify(text)} reads as ${value}, where the readers read ${show(reads.get(text).count.value)} and ${show(reads.get(text).real.value)}`);
        } else if (!kinds.some((kind) => readingNote(reads.get(text)[kind], { kind }, text).startsWith(`Reads as ${value}:`))) {
            failures.push(`${readme} says ${JSON.stringify(text)} reads as ${value}, where the page does not say so`);
        }
    }
    return failures;
}

if (planted) {
    const readingNote = noteWith(realText);
    const pages = [
        ['a -0 without its sign', noteWith((value) => (Object.is(value, -0) ? '0' : realText(value))),
            'where the text reads as -0'],
        ['a note for a text read in full', (read, field, text) => readingNote(read, field, text)
            || `Reads as ${read.value}: only “${text}” is read, and “” is ignored.`, 'where the reader reads all of it'],
        ['a rest cut short', (read, field, text) => readingNote(read, field, text).replace(/.” is ignored\.$/, '” is ignored.'),
            'where the reader leaves'],
        ['a note reworded', (read, field, text) => readingNote(read, field, text).replace('is ignored', 'is left'),
            'where the reader reads only'],
    ];
    let missed = 0;
    for (const [name, page, says] of pages) {
        const failures = check(page);
        if (failures.some((failure) => failure.includes(says))) {
            console.log(`planted ${name}: found, ${failures.length} notes`);
        } else {
            console.log(`FAILED: planted ${name}: no note found saying "${says}"; found ${JSON.stringify(failures.slice(0, 3))}`);
            missed += 1;
        }
    }
    process.exit(missed === 0 ? 0 : 1);
}
const failures = check(noteWith(realText));
failures.slice(0, 40).forEach((failure) => console.log(failure));
console.log(`${all.length} texts read as a count and as a real, and ${claims.length} readings the README states: ${failures.length} notes that differ from the readers`);
process.exit(failures.length === 0 && all.length > 0 ? 0 : 1);
