// The three steps of bench/same_bytes.sh that are not a program's run.
//
//   node bench/same_bytes.mjs generate SEED COUNT LISTS MAX_ELEM
//       writes COUNT random argument lists, from SEED, one a line, with
//       counts up to MAX_ELEM, the programs' element limit, and one past it
//   node bench/same_bytes.mjs run MODULE.wasm LISTS OUT
//       runs each list of LISTS through the npm package's module
//   node bench/same_bytes.mjs compare LISTS REFERENCE NAME=OUT...
//       compares each platform's OUT with the REFERENCE, and prints the
//       table of bench/README.md
//
// An OUT holds each run's standard output as the program wrote it, then a
// record separator (0x1e), its exit status and a line feed: what
// same_bytes_runner writes, and what run writes.
import { closeSync, openSync, readFileSync, writeFileSync, writeSync } from 'node:fs';
import { importedMemoryPages } from '../node/wasm_memory.mjs';

const [step, ...rest] = process.argv.slice(2);

// mulberry32: a small generator whose numbers are the same under every Node.
function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

function generate(seed, count, path, limit) {
    const maxElem = Number(limit);
    if (!Number.isInteger(maxElem) || maxElem < 3) {
        throw new Error(`generate: the element limit must be an integer of 3 or more, not ${limit}`);
    }
    const random = generator(Number(seed));
    const between = (low, high) => low + (high - low) * random();
    const sign = () => (random() < 0.5 ? -1 : 1);
    const text = (x) => String(Number(x.toPrecision(1 + Math.floor(random() * 12))));
    // A size of any decade from 10^-2 to 10^15 m.
    const size = () => 10 ** between(-2, 15);
    // A bearing or tilt: mostly within two turns, sometimes millions of
    // degrees, but below the turn Windows refuses (mingwFaithfulAngle in
    // cli/turn_sine_cosine.h), a difference by nature that the Windows check
    // tests.
    const turn = () => (random() < 0.8 ? between(-720, 720) : sign() * 10 ** between(0, 6.5));
    const lines = [];
    for (let i = 0; i < count; ++i) {
        const roll = random();
        // Mostly 3 to maxElem, sometimes 2, 0 or 1, and the first count refused.
        const nElem = roll < 0.85 ? 3 + Math.floor(random() * (maxElem - 2)) : roll < 0.93 ? 2 : roll < 0.97 ? Math.floor(random() * 2) : maxElem + 1;
        // The span, and the spacing that gives it.
        const span = size();
        const dr = sign() * span / Math.max(nElem - 1, 1);
        // The largest bow: the rise bound, or for two elements the chord's.
        const largest = nElem >= 3 ? Math.abs(dr) * (nElem - 1) ** 2 / (4 * (nElem - 2)) : Math.abs(span) / Math.SQRT2;
        // Mostly within the bound, some far inside it, some beyond it.
        const where = random();
        const bow = sign() * largest * (where < 0.1 ? 10 ** between(-8, 0) : where < 0.9 ? between(0, 1) : between(1, 1.3));
        const start = random() < 0.2 ? 0 : sign() * size();
        if (random() < 0.5) {
            const depth = random() < 0.3 ? between(0, 500) : sign() * size();
            lines.push(['flatsag', nElem, text(start), text(depth), text(dr), text(turn()), text(bow)].join(' '));
        } else {
            lines.push(['hangsag', nElem, text(start), text(dr), text(turn()), text(bow)].join(' '));
        }
    }
    writeFileSync(path, lines.join('\n') + '\n');
}

async function run(modulePath, listsPath, outPath) {
    // Node warns once that WASI is experimental; the warning is no measurement.
    process.removeAllListeners('warning');
    const { WASI } = await import('node:wasi');
    const bytes = readFileSync(modulePath);
    const module = await WebAssembly.compile(bytes);
    const pages = importedMemoryPages(bytes);
    const out = openSync(outPath, 'w');
    for (const line of readFileSync(listsPath, 'utf8').split('\n')) {
        if (line === '') {
            continue;
        }
        // Each list gets an instance of its own, as each run of the
        // installed command does.
        const wasi = new WASI({ version: 'preview1', args: line.split(' '), env: {}, stdout: out, returnOnExit: true });
        // The module imports its memory, which starts as zeros, as each
        // run's does; node:wasi finds it among the exports.
        const memory = new WebAssembly.Memory({ initial: pages });
        const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport, env: { memory } });
        const status = wasi.start({ exports: { ...instance.exports, memory } }) ?? 0;
        writeSync(out, `\x1e${status}\n`);
    }
    closeSync(out);
}

// Each run's record: its output and status.
function records(path) {
    // Each part after a separator starts with a status line, and the
    // next run's output follows it; the last holds only a status line.
    const parts = readFileSync(path, 'latin1').split('\x1e');
    const result = [];
    let output = parts[0];
    for (let i = 1; i < parts.length; ++i) {
        const end = parts[i].indexOf('\n');
        result.push(`${output}\x1e${parts[i].slice(0, end)}`);
        output = parts[i].slice(end + 1);
    }
    if (output !== '') {
        throw new Error(`${path} ends in a run without its status`);
    }
    return result;
}

// The decade of the largest number a run printed, or null for none.
function decade(record) {
    let largest = 0;
    const output = record.slice(0, record.lastIndexOf('\x1e'));
    for (const word of output.split(/\s+/)) {
        if (/^-?[0-9]+\.[0-9]+$/.test(word)) {
            largest = Math.max(largest, Math.abs(Number(word)));
        }
    }
    return largest >= 1 ? Math.floor(Math.log10(largest)) : largest > 0 ? -1 : null;
}

function compare(listsPath, referencePath, platforms) {
    const lists = readFileSync(listsPath, 'utf8').split('\n').filter((line) => line !== '');
    const reference = records(referencePath);
    if (reference.length !== lists.length) {
        throw new Error(`${referencePath}: ${reference.length} runs, ${lists.length} lists`);
    }
    const rows = new Map();
    const row = (d) => {
        if (!rows.has(d)) {
            rows.set(d, { lists: 0, differ: platforms.map(() => 0) });
        }
        return rows.get(d);
    };
    let lowest = Infinity;
    const examples = [];
    const outs = platforms.map(([name, path]) => {
        const out = records(path);
        if (out.length > lists.length) {
            throw new Error(`${name}: ${out.length} runs, ${lists.length} lists`);
        }
        return out;
    });
    for (let i = 0; i < lists.length; ++i) {
        const d = decade(reference[i]);
        const r = row(d);
        r.lists += 1;
        outs.forEach((out, p) => {
            if (i < out.length && out[i] !== reference[i]) {
                r.differ[p] += 1;
                lowest = Math.min(lowest, d ?? -Infinity);
                if (examples.length < 5 || d === lowest) {
                    examples.push(`${platforms[p][0]}: ${lists[i]}`);
                }
            }
        });
    }
    const label = (d) => (d === null ? 'no number printed' : d < 0 ? 'below 1 m' : `10^${d} to 10^${d + 1} m`);
    const names = platforms.map(([name], p) => (outs[p].length < lists.length ? `${name} (first ${outs[p].length})` : name));
    console.log(`| largest printed value | lists | ${names.map((n) => `differ on ${n}`).join(' | ')} |`);
    console.log(`|---|---:|${names.map(() => '---:').join('|')}|`);
    const keys = [...rows.keys()].sort((a, b) => (a ?? -2) - (b ?? -2));
    for (const d of keys) {
        const r = rows.get(d);
        console.log(`| ${label(d)} | ${r.lists} | ${r.differ.join(' | ')} |`);
    }
    console.log('');
    if (lowest === Infinity) {
        console.log('No list printed other bytes on any platform.');
        console.log('<!-- same_bytes below: none -->');
    } else {
        console.log(`Every list whose printed values all lie below 10^${lowest} m printed the same bytes on every platform;`);
        console.log(`the smallest that differed printed a value from 10^${lowest} m on.`);
        console.log(`<!-- same_bytes below: ${lowest} -->`);
        console.log('');
        console.log('Lists that differed: the first five, and one of those whose values were the smallest:');
        console.log('');
        for (const example of examples.slice(0, 5).concat(examples.slice(-1))) {
            console.log(`    ${example}`);
        }
    }
}

if (step === 'generate') {
    generate(...rest);
} else if (step === 'run') {
    await run(...rest);
} else if (step === 'compare') {
    const [lists, reference, ...named] = rest;
    compare(lists, reference, named.map((arg) => [arg.slice(0, arg.indexOf('=')), arg.slice(arg.indexOf('=') + 1)]));
} else {
    console.error('usage: node same_bytes.mjs generate SEED COUNT LISTS | run MODULE LISTS OUT | compare LISTS REFERENCE NAME=OUT...');
    process.exitCode = 2;
}
