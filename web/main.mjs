// The page: pick flatsag or hangsag, type its arguments, and see what the
// program prints, with its exit status, and a drawing of the array, after
// every change. The programs are sagtools.wasm, the same C++ as the command
// line's, carried in the page gzipped, in base64; every run is a fresh
// instance.
//
// The run is kept in the URL's fragment (link.mjs), so a link opens the
// same run, and a change of the fragment runs again. A field's text goes to
// the program exactly as typed, as one argument; beside it, the page says
// when the program reads only part of it, or reads it as 0, as the
// program's own reader, in the module, says.
import { drawArray } from './drawing.mjs';
import { commandLine, formatFragment, parseFragment } from './link.mjs';
import { programs } from './programs.mjs';
import { createReader, runCommand } from './wasi.mjs';

const byId = (id) => document.getElementById(id);

// An HTML element with attributes and children (text or elements).
function html(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) {
        node.setAttribute(key, value);
    }
    node.append(...children);
    return node;
}

// The module's bytes from its base64, by the browser's own decoder where it
// has one; a loop over atob's text elsewhere.
function decodeBase64(text) {
    if (Uint8Array.fromBase64) {
        return Uint8Array.fromBase64(text);
    }
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}

// The module is carried gzipped: the browser's own DecompressionStream
// inflates it, and the browser compiles it as it comes.
function compileGzipped(bytes) {
    const stream = new Response(bytes).body.pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compileStreaming(new Response(stream, { headers: { 'content-type': 'application/wasm' } }));
}

const module = await compileGzipped(decodeBase64(byId('sagtools-wasm').textContent.trim()));
const reader = createReader(module);
const decoder = new TextDecoder();

// The run on the form: the program; the text of each of its fields; how
// many fields, from the first, are given to the program (a link may give
// fewer than it needs, and a shell passes an argument only with those
// before it); and what a link gives beyond them, which the program ignores.
const state = { program: 'flatsag', values: [], given: 0, extra: [] };

function startFromExample(program) {
    state.program = program;
    state.values = [...programs[program].example];
    state.given = state.values.length;
    state.extra = [];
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
        return value > 0 ? 'inf' : '-inf';
    }
    return Object.is(value, -0) ? '-0' : String(value);
}

// What to say beside a field: nothing where the program reads all of it.
function noteFor(field, text, given) {
    if (!given) {
        return 'Not given: the program is passed fewer arguments than it needs.';
    }
    const read = reader.read(field.kind, text);
    if (read === null) {
        return 'Longer than Linux passes as one argument.';
    }
    const value = field.kind === 'count' ? String(read.value) : realText(read.value);
    if (read.used === '') {
        return 'Reads as 0: there is no number here.';
    }
    if (read.used.length < text.length) {
        return `Reads as ${value}: only “${read.used.trim()}” is read, and “${text.slice(read.used.length)}” is ignored.`;
    }
    return '';
}

function showNotes() {
    programs[state.program].fields.forEach((field, i) => {
        byId(`argument-${i + 1}-note`).textContent = noteFor(field, state.values[i], i < state.given);
    });
    byId('extra').textContent = state.extra.length > 0 && state.given === state.values.length
        ? `Also passed, and ignored by the program: ${commandLine('', state.extra).trim()}`
        : '';
}

function showFields() {
    const { fields } = programs[state.program];
    byId('fields').replaceChildren(...fields.map((field, i) => {
        const id = `argument-${i + 1}`;
        const input = html('input', {
            id, type: 'text', autocomplete: 'off', autocapitalize: 'off', spellcheck: 'false',
            placeholder: 'not given', 'aria-describedby': `${id}-meaning ${id}-note`,
        });
        input.value = state.values[i];
        input.addEventListener('input', () => {
            state.values[i] = input.value;
            state.given = Math.max(state.given, i + 1);
            run();
        });
        const unit = field.unit === '' ? [] : [html('span', { class: 'unit' }, ` (${field.unit})`)];
        return html('div', { class: 'field' },
            html('label', { for: id }, html('span', { class: 'position' }, `${i + 1}`), ` ${field.name}`, ...unit),
            input,
            html('p', { id: `${id}-meaning`, class: 'meaning' }, field.meaning),
            html('p', { id: `${id}-note`, class: 'note' }));
    }));
    for (const radio of document.querySelectorAll('input[name="program"]')) {
        radio.checked = radio.value === state.program;
    }
    byId('summary').textContent = `${state.program}: ${programs[state.program].summary}.`;
}

// Bytes as base64, for the download's data: URL, a piece at a time, since
// an output can be 64 KiB.
function encodeBase64(bytes) {
    let binary = '';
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

function run() {
    const program = programs[state.program];
    const args = currentArgs();
    const { stdout, status } = runCommand(module, [state.program, ...args]);
    const text = decoder.decode(stdout);

    const output = byId('stdout');
    output.textContent = text;
    output.dataset.status = status;
    byId('status').textContent = status === 0
        ? `${state.program} exited with status 0.`
        : `${state.program} exited with status ${status}: it prints no ${program.prints}.`;
    showNotes();

    const drawing = byId('drawing');
    const elements = status === 0 ? program.elements(text) : [];
    if (elements.length > 0) {
        drawArray(drawing, elements, program.view, program.describe, drawingWidth);
        byId('drawing-note').textContent = `${program.view.title}, on equal scales. Element 0, the first, is the larger red one; point at or focus an element to see where it lies.`;
    } else {
        drawing.replaceChildren();
        drawing.removeAttribute('viewBox');
        byId('drawing-note').textContent = status === 0 ? 'No elements to draw.' : 'Nothing to draw: the program refused.';
    }
    byId('readout').textContent = '';

    byId('command').textContent = commandLine(state.program, args);
    const fragment = formatFragment(state.program, args);
    showFragment(fragment);
    byId('link').href = new URL(fragment, location.href).href;

    // A data: URL, not a blob: URL: making and revoking one of those on
    // every keystroke costs Chromium more than the run and the drawing.
    const save = byId('download');
    save.href = `data:text/plain;base64,${encodeBase64(stdout)}`;
    save.download = program.download;
}

function readout(event) {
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

function openFragment() {
    const named = parseFragment(location.hash);
    if (named !== null && Object.hasOwn(programs, named.program)) {
        startFromRun(named);
    } else {
        startFromExample(state.program);
    }
    showFields();
    run();
}

for (const radio of document.querySelectorAll('input[name="program"]')) {
    radio.addEventListener('change', () => {
        startFromExample(radio.value);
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
byId('drawing').addEventListener('focusin', readout);
byId('drawing').addEventListener('pointerover', readout);
// The drawing is drawn to the width it has, which a ResizeObserver reports
// without making the browser lay the page out again on every run; again
// when that changes. A width of 0 is a page not laid out at all, as while a
// browser takes a screenshot.
let drawingWidth = 0;
new ResizeObserver(([entry]) => {
    const width = Math.round(entry.contentRect.width);
    if (width > 0 && width !== drawingWidth) {
        const first = drawingWidth === 0;
        drawingWidth = width;
        if (!first) {
            run();
        }
    }
}).observe(byId('drawing'));
window.addEventListener('hashchange', () => {
    if (location.hash !== formatFragment(state.program, currentArgs())) {
        clearTimeout(fragmentTimer);
        openFragment();
    }
});

openFragment();
performance.mark('first-drawing');
document.documentElement.dataset.ready = '';
