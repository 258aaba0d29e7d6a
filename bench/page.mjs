// What the web page costs a user, measured headless in each browser that is
// installed, through puppeteer-core (as the browser tests install it), and
// set beside the page's floor (bench/floor_page.mjs), which carries the
// same module and only runs it once and draws one line, and beside other
// pages, such as an earlier build's, where they are given:
//
// - the file's size, and what it is made of;
// - the first drawing: the time from opening the file to the page's
//   "first-drawing" mark (from the start of the navigation), the median of
//   30 fresh opens of each page, which take turns, one open of each after
//   another, in an order that turns round from one round to the next; and
//   the time to the end of the frame that shows it, once the browser has
//   laid out and painted the page (a frame comes at most 60 times a second,
//   so this time is later by a part of a frame, alike on every page);
// - a change: the time from a change of a field to the end of the frame
//   that shows it, the median and 99th percentile of 600 changes of the
//   bow of a flatsag array of the most elements the programs lay out
//   (maxElem, which the page's module tells). Each change is made at the
//   start of a frame, in a requestAnimationFrame callback, as an input
//   event; the browser then lays out and paints that frame, and the time is
//   taken in a task posted from the callback, which runs once the frame is
//   done. The time the input event's handler alone takes is given too. The
//   pages with a form take turns, 50 changes at a time, each in a tab of
//   its own, brought to the front for its turn.
//
// The ratios are of the medians (and percentiles) of the same run, so that
// whatever else the machine does weighs on both sides alike.
//
//   node bench/page.mjs NODE_MODULES PAGE MODULE [--against=[LABEL=]OTHER_PAGE]... [RECORD]
//
// NODE_MODULES is where puppeteer-core is installed, for example
// build/test/tests/browser/node_modules after the browser tests have run;
// PAGE the page (build/wasm/sagtools-1.0.0.html); MODULE the module it was
// built from (build/wasm/bin/sagtools.wasm), from which the floor page is
// built; each OTHER_PAGE is measured beside them, named "LABEL's page"
// where a LABEL is given (--against=d0ac553=/tmp/d0ac553/sagtools.html),
// and by its path otherwise. With RECORD (bench/README.md), the figures are
// also written into RECORD's section of the page's figures, between its two
// marks, with the date, the processor, the number of cores, the load and
// this command; the section is added, and RECORD made, where missing.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { importedMemoryPages } from '../node/wasm_memory.mjs';
import { carriedModule, floorPage } from './floor_page.mjs';

const options = process.argv.slice(2).filter((arg) => arg.startsWith('--'));
const [modules, pagePath, modulePath, record] = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
const against = options.map((option) => /^--against=(.+)$/s.exec(option)?.[1]);
if (!modules || !pagePath || !modulePath || against.includes(undefined)) {
    console.error('usage: node bench/page.mjs NODE_MODULES PAGE MODULE [--against=[LABEL=]OTHER_PAGE]... [RECORD]');
    process.exit(2);
}
const figures = [];
function report(line) {
    console.log(line);
    figures.push(line);
}
const puppeteer = createRequire(`${resolve(modules)}/`)('puppeteer-core');
const load = loadavg()[0];

// The page's parts, in bytes of UTF-8 (the page's text is not all ASCII):
// the module, gzipped, in base64; each script the browser runs; the style;
// and the rest.
const bytes = (text) => Buffer.byteLength(text, 'utf8');
function parts(path) {
    const html = readFileSync(path, 'utf8');
    const size = bytes(html);
    const named = [];
    let counted = 0;
    const add = (what, text) => {
        named.push(`${what} ${bytes(text)}`);
        counted += bytes(text);
    };
    for (const [, attributes, text] of html.matchAll(/<script([^>]*)>([^]*?)<\/script>/g)) {
        if (/id="sagtools-wasm"/.test(attributes)) {
            add('the module gzipped in base64', text);
        } else if (/id="sagtools-modules"/.test(attributes)) {
            add('the page\'s modules gzipped in base64', text);
        } else if (/type="module"/.test(attributes)) {
            add('the inline module', text);
        } else if (/type="importmap"/.test(attributes)) {
            add('the import map', text);
        } else {
            add('an inline script', text);
        }
    }
    for (const [, text] of html.matchAll(/<style>([^]*?)<\/style>/g)) {
        add('the style', text);
    }
    return `${size} bytes (${(size / 1024).toFixed(1)} KiB): ${named.join(', ')}, the rest ${size - counted}`;
}

// The module the page carries, as its text, and the floor page, built
// from MODULE, which must carry the very same text.
const html = readFileSync(pagePath, 'utf8');
const carried = html.match(/<script type="text\/plain" id="sagtools-wasm"[^>]*>\n?([^<]*)<\/script>/)?.[1]?.trim();
if (!carried) {
    console.error(`${pagePath} holds no module (#sagtools-wasm)`);
    process.exit(1);
}
const wasm = readFileSync(modulePath);
if (carriedModule(wasm) !== carried) {
    console.error(`${pagePath} does not carry ${modulePath} as the floor page does: build the floor from the page's own module`);
    process.exit(1);
}
const work = mkdtempSync(join(tmpdir(), 'page-floor-'));
const floorPath = join(work, 'floor.html');
writeFileSync(floorPath, floorPage(wasm));

const pages = [
    { name: 'the page', path: pagePath, form: true },
    { name: 'the floor', path: floorPath, form: false },
    ...against.map((value) => {
        const [, label, path] = /^(?:([^=/]+)=)?(.+)$/s.exec(value);
        return { name: label ? `${label}'s page` : path, path, form: true };
    }),
].map((page) => ({ ...page, url: pathToFileURL(resolve(page.path)).href }));
report(`${pagePath}: ${parts(pagePath)}`);
report(`the floor page (bench/floor_page.mjs ${modulePath}): ${parts(floorPath)}`);
for (const page of pages.slice(2)) {
    report(`${page.name} (${page.path}): ${parts(page.path)}`);
}

// The most elements the programs lay out, as the module tells it
// (modelCapacity, which the page's form reads too), in an instance that
// runs no program, every import but its memory a function that must not
// be called.
function elementLimit() {
    const compiled = new WebAssembly.Module(gunzipSync(Buffer.from(carried, 'base64')));
    const imports = {};
    for (const { module: from, name, kind } of WebAssembly.Module.imports(compiled)) {
        imports[from] ??= {};
        imports[from][name] = kind === 'memory'
            ? new WebAssembly.Memory({ initial: importedMemoryPages(wasm) })
            : () => { throw new Error(`${from}.${name} called while asking the module its element limit`); };
    }
    return new WebAssembly.Instance(compiled, imports).exports.modelCapacity();
}
const maxElem = elementLimit();

function which(name) {
    try {
        return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
        return null;
    }
}

function percentile(values, p) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}
const median = (values) => percentile(values, 0.5);
const ms = (value) => `${value.toFixed(1)} ms`;
const ratio = (a, b) => `${(a / b).toFixed(2)}×`;

// Run in the page before its own scripts: when the page sets its mark
// "first-drawing", the mark "first-drawing-shown" is set at the end of the
// next frame, once the browser has laid out and painted the drawing (in a
// task posted from that frame's requestAnimationFrame callback).
function markShown() {
    const mark = performance.mark.bind(performance);
    performance.mark = (name, ...rest) => {
        if (name === 'first-drawing') {
            requestAnimationFrame(() => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => mark('first-drawing-shown');
                channel.port2.postMessage(null);
            });
        }
        return mark(name, ...rest);
    };
}

// Opens url in a fresh tab and gives the times of its first drawing: its
// mark, and the end of the frame that shows it.
async function firstDrawing(browser, url) {
    const tab = await browser.newPage();
    await tab.evaluateOnNewDocument(markShown);
    await tab.goto(url);
    await tab.waitForFunction(() => performance.getEntriesByName('first-drawing-shown').length > 0);
    const times = await tab.evaluate(() => ['first-drawing', 'first-drawing-shown'].map((name) => performance.getEntriesByName(name)[0].startTime));
    await tab.close();
    return times;
}

// count changes of the bow, each made at the start of a frame: for each,
// the time to the end of that frame, and the input event's handler's.
function changes(count, from) {
    const input = document.getElementById('argument-6');
    const times = { frame: [], handler: [] };
    const change = (i) => new Promise((done) => {
        requestAnimationFrame(() => {
            const start = performance.now();
            input.value = String(5 + ((from + i) % 100) / 10);
            input.dispatchEvent(new Event('input'));
            times.handler.push(performance.now() - start);
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
                times.frame.push(performance.now() - start);
                done();
            };
            channel.port2.postMessage(null);
        });
    });
    return (async () => {
        for (let i = 0; i < count; ++i) {
            await change(i);
        }
        return times;
    })();
}

const rounds = 30;
const changeRounds = 12;
const changesEach = 50;
const browsers = [
    ['chromium', which('chromium'), {
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    }],
    ['firefox', which('firefox-esr') ?? which('firefox'), { browser: 'firefox' }],
];
for (const [name, executablePath, launchOptions] of browsers) {
    if (!executablePath) {
        report(`${name}: not installed, left out`);
        continue;
    }
    const browser = await puppeteer.launch({ executablePath, headless: true, ...launchOptions });
    const version = await browser.version();

    // The first drawing: each page once to start the browser's own caches,
    // then the rounds.
    const opens = pages.map(() => []);
    const shownAt = pages.map(() => []);
    for (const page of pages) {
        await firstDrawing(browser, page.url);
    }
    for (let round = 0; round < rounds; ++round) {
        for (let k = 0; k < pages.length; ++k) {
            const i = (k + round) % pages.length;
            const [drawn, shown] = await firstDrawing(browser, pages[i].url);
            opens[i].push(drawn);
            shownAt[i].push(shown);
        }
    }
    const first = opens.map(median);
    const shown = shownAt.map(median);
    const ratios = (values) => pages.map((page, i) => (i === 0 ? null : `${ratio(values[0], values[i])} ${page.name}'s`)).filter(Boolean).join(', ');
    report(`${name} (${version}): first drawing (the mark) ${pages.map((page, i) => `${page.name} ${ms(first[i])} (fastest ${ms(Math.min(...opens[i]))})`).join(', ')}, `
        + `the median of ${rounds} opens each: the page's ${ratios(first)}; `
        + `to the end of the frame that shows it ${pages.map((page, i) => `${page.name} ${ms(shown[i])}`).join(', ')}: the page's ${ratios(shown)}`);

    // A change, in the pages with a form.
    const forms = pages.filter((page) => page.form);
    const tabs = [];
    for (const page of forms) {
        const tab = await browser.newPage();
        await tab.setViewport({ width: 1280, height: 900 });
        await tab.goto(`${page.url}#p=flatsag&a=${maxElem}&a=0&a=213&a=7.89125&a=34.5&a=15`);
        await tab.waitForSelector('html[data-ready]');
        tabs.push(tab);
    }
    const times = forms.map(() => ({ frame: [], handler: [] }));
    for (let round = 0; round < changeRounds; ++round) {
        for (let k = 0; k < forms.length; ++k) {
            const i = (k + round) % forms.length;
            await tabs[i].bringToFront();
            const batch = await tabs[i].evaluate(changes, changesEach, round * changesEach);
            times[i].frame.push(...batch.frame);
            times[i].handler.push(...batch.handler);
        }
    }
    const drawn = await tabs[0].$$eval('#drawing [data-index]', (elements) => elements.length);
    const described = forms.map((page, i) => {
        const { frame, handler } = times[i];
        return `${page.name} median ${ms(median(frame))}, 99th percentile ${ms(percentile(frame, 0.99))} `
            + `(the handler alone ${ms(median(handler))} and ${ms(percentile(handler, 0.99))})`;
    });
    const changeRatios = forms.slice(1).map((page, j) => `${ratio(median(times[0].frame), median(times[j + 1].frame))} ${page.name}'s at the median, `
        + `${ratio(percentile(times[0].frame, 0.99), percentile(times[j + 1].frame, 0.99))} at the 99th percentile`);
    report(`${name}: a change to the end of the frame that shows it, ${drawn} elements, ${times[0].frame.length} changes each: `
        + `${described.join('; ')}${changeRatios.length > 0 ? `; the page's ${changeRatios.join('; ')}` : ''}`);
    await browser.close();
}
// The floor page, then its folder, empty.
rmSync(floorPath);
rmdirSync(work);

// The section of RECORD, between its marks: when, where and how the figures
// were measured, then the figures as printed above.
if (record) {
    const begin = '<!-- figures page: written by bench/page.mjs -->';
    const end = '<!-- end figures page -->';
    const shellWord = (word) => (/^[\w./@:=+-]+$/.test(word) ? word : `'${word.replaceAll("'", "'\\''")}'`);
    const command = ['node', relative(process.cwd(), process.argv[1]), ...process.argv.slice(2)].map(shellWord).join(' ');
    const processors = cpus();
    const section = [
        begin,
        `Measured on ${new Date().toISOString().slice(0, 10)}, on ${processors.length} cores of ${processors[0]?.model.trim()}, `
            + `with a load average of ${load.toFixed(1)} as it began and ${loadavg()[0].toFixed(1)} at the end `
            + '(the machine is shared: the times move with it), by:',
        '',
        '```sh',
        command,
        '```',
        '',
        ...figures.map((line) => `- ${line}`),
        end,
    ].join('\n');
    let text = existsSync(record) ? readFileSync(record, 'utf8')
        : '# Measurements\n\nFigures measured by the scripts of bench/, each in the section its script writes.\n';
    const from = text.indexOf(begin);
    const to = text.indexOf(end);
    if (from !== -1 && to > from) {
        text = text.slice(0, from) + section + text.slice(to + end.length);
    } else {
        text = `${text.trimEnd()}\n\n${section}\n`;
    }
    writeFileSync(record, text);
    console.log(`written into ${record}`);
}
