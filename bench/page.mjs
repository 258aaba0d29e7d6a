// What the web page costs a user, measured headless in each browser that is
// installed, through puppeteer-core (as the browser tests install it):
//
// - the file's size, and what it is made of;
// - the time from opening the file to the first drawing (the page's
//   "first-drawing" mark, from the start of the navigation), the median of
//   20 fresh opens;
// - the time from a change of a field to the new output and drawing in the
//   page, the median and 99th percentile of 1,000 changes of the bow of a
//   flatsag array of the most elements the programs lay out (maxElem, which
//   the page's module tells): the input event's handler runs the program and
//   redraws before it returns, and the browser paints the result in its next
//   frame.
//
//   node bench/page.mjs NODE_MODULES PAGE [RECORD]
//
// NODE_MODULES is where puppeteer-core is installed, for example
// build/test/tests/browser/node_modules after the browser tests have run.
// With RECORD (bench/README.md), the figures are also written into RECORD's
// section of the page's figures, between its two marks, with the date, the
// processor, the number of cores, the load and this command; the section is
// added, and RECORD made, where missing.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus, loadavg } from 'node:os';
import { relative, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { importedMemoryPages } from '../node/wasm_memory.mjs';

const [modules, pagePath, record] = process.argv.slice(2);
if (!modules || !pagePath) {
    console.error('usage: node bench/page.mjs NODE_MODULES PAGE [RECORD]');
    process.exit(2);
}
const figures = [];
function report(line) {
    console.log(line);
    figures.push(line);
}
const puppeteer = createRequire(`${resolve(modules)}/`)('puppeteer-core');
const pageUrl = pathToFileURL(resolve(pagePath)).href;

// The page's parts: the module, gzipped, in base64; the page's ES modules,
// gzipped, in base64; the inline script that inflates them and puts them in;
// the style; and the rest, in bytes of UTF-8 (the page's text is not all
// ASCII).
const html = readFileSync(pagePath, 'utf8');
const bytes = (text) => Buffer.byteLength(text, 'utf8');
const size = bytes(html);
const part = (pattern) => bytes(html.match(pattern)?.[1] ?? '');
const module = part(/<script type="text\/plain" id="sagtools-wasm"[^>]*>\n?([^<]*)<\/script>/);
const pageModules = part(/<script type="text\/plain" id="sagtools-modules">\n?([^<]*)<\/script>/);
const style = part(/<style>([^]*?)<\/style>/);
const bootstrap = part(/<script>([^]*?)<\/script>/);
const load = loadavg()[0];
report(`${pagePath}: ${size} bytes (${(size / 1024).toFixed(1)} KiB): `
    + `the module gzipped in base64 ${module}, the page's modules gzipped in base64 ${pageModules}, `
    + `the inline script that puts them in ${bootstrap}, `
    + `the style ${style}, the rest ${size - module - pageModules - style - bootstrap}`);

// The most elements the programs lay out, as the page's module tells it
// (modelCapacity, which the page's form reads too): the module, inflated
// from the page, in an instance that runs no program, every import but its
// memory a function that must not be called.
function elementLimit() {
    const base64 = html.match(/<script type="text\/plain" id="sagtools-wasm"[^>]*>\n?([^<]*)<\/script>/)?.[1];
    if (!base64) {
        throw new Error(`${pagePath} holds no module`);
    }
    const wasm = gunzipSync(Buffer.from(base64.trim(), 'base64'));
    const compiled = new WebAssembly.Module(wasm);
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

const browsers = [
    ['chromium', which('chromium'), {
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    }],
    ['firefox', which('firefox-esr') ?? which('firefox'), { browser: 'firefox' }],
];
for (const [name, executablePath, options] of browsers) {
    if (!executablePath) {
        report(`${name}: not installed, left out`);
        continue;
    }
    const browser = await puppeteer.launch({ executablePath, headless: true, ...options });
    const opens = [];
    for (let i = 0; i < 21; ++i) {
        const page = await browser.newPage();
        await page.goto(pageUrl);
        await page.waitForSelector('html[data-ready]');
        const time = await page.evaluate(() => performance.getEntriesByName('first-drawing')[0].startTime);
        if (i > 0) {
            opens.push(time);  // the first open also starts the browser's own caches
        }
        await page.close();
    }
    const page = await browser.newPage();
    await page.goto(`${pageUrl}#p=flatsag&a=${maxElem}&a=0&a=213&a=7.89125&a=34.5&a=15`);
    await page.waitForSelector('html[data-ready]');
    const changes = await page.evaluate(() => {
        const input = document.getElementById('argument-6');
        const times = [];
        for (let i = 0; i < 1000; ++i) {
            const start = performance.now();
            input.value = String(5 + (i % 100) / 10);
            input.dispatchEvent(new Event('input'));
            times.push(performance.now() - start);
        }
        return times;
    });
    const drawn = await page.$$eval('#drawing [data-index]', (elements) => elements.length);
    report(`${name} (${await browser.version()}): first drawing ${percentile(opens, 0.5).toFixed(1)} ms `
        + `(median of ${opens.length} opens, fastest ${Math.min(...opens).toFixed(1)}); a change to the new output `
        + `and drawing of ${drawn} elements: median ${percentile(changes, 0.5).toFixed(2)} ms, `
        + `99th percentile ${percentile(changes, 0.99).toFixed(2)} ms, slowest ${Math.max(...changes).toFixed(2)} ms`);
    await browser.close();
}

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
            + `with a load average of ${load.toFixed(1)} as it began (the machine is shared: the times move with it), by:`,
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
