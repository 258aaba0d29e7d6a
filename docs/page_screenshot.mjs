// Shoots the README's picture of the page, docs/sagtools-page.png: the page
// as the WebAssembly build writes it, opened in headless Chromium on
// flatsag's usage example, in the light scheme, in a window 1280 CSS px
// wide at a device scale factor of 1, and shot whole once it is ready
// (html[data-ready]): the whole page shows the table of the elements, at
// its foot, which the browser lays out only near the window, so the page is
// shot in a window as tall as the page, once the table is laid out. The
// picture is as wide as the page, the window less the room the page keeps
// for a scroll bar.
//
//   node docs/page_screenshot.mjs BUILD_DIR [PNG] [--chromium=PATH] [--cmake=PATH] [--anew]
//
// BUILD_DIR is the test preset's build (build/test): the page is
// BUILD_DIR/tests/wasm/first/sagtools.html, from the build the WebAssembly
// check makes, which is brought up to date first (cmake --build, with
// --cmake's cmake, by default the one on the PATH); puppeteer-core is the
// one the browser tests install, in BUILD_DIR/tests/browser/node_modules;
// Chromium is --chromium's, by default the chromium on the PATH. PNG is by
// default this folder's sagtools-page.png. The docs target runs it
// (CONTRIBUTING.md, the block id=docs).
//
// Fonts differ from machine to machine, and so do the picture's bytes, so
// the picture cannot be compared with a new shot. It carries instead what
// it was made from, in two tEXt chunks: the sha256 of the page it shows, and
// of this script, which sets how it is shot. The page's bytes depend on the
// page's sources, the module and the version alone (web/build_page.mjs
// writes no time and no commit), so the page changes only where a change
// may show; a change that shows nothing new (a faster page) asks for a new
// picture too, which is the price of a record that is exact. The picture is
// shot only where its record differs from the page and the script now, or
// with --anew, so that the docs command leaves a picture that is up to date
// as it is, whatever this machine's fonts. The test
// page_picture_is_of_the_page_as_built (tests/check_page_screenshot.mjs)
// holds the record to the page the build makes.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { accessSync, constants, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { delimiter, dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { commandLine, formatFragment } from '../web/link.mjs';
import { programs } from '../web/programs.mjs';

export const scriptPath = fileURLToPath(import.meta.url);
// The keywords of the record's chunks.
export const pageKey = 'sagtools.html sha256';
export const scriptKey = 'page_screenshot.mjs sha256';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// What a picture of the page at PAGE, shot by the script at SCRIPT, records.
export function recordOf(pagePath, script = scriptPath) {
    return { [pageKey]: sha256(readFileSync(pagePath)), [scriptKey]: sha256(readFileSync(script)) };
}

// The CRC-32 of PNG's chunks (ISO 3309, as zlib's), over the chunk's type
// and data.
const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) {
        c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

// The chunks of the PNG in bytes, each { type, data }, or null where bytes
// is no PNG, or a chunk runs past its end.
const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
function chunksOf(bytes) {
    if (bytes.length < 8 || !bytes.subarray(0, 8).equals(signature)) {
        return null;
    }
    const chunks = [];
    for (let at = 8; at < bytes.length;) {
        if (at + 12 > bytes.length) {
            return null;
        }
        const length = bytes.readUInt32BE(at);
        if (at + 12 + length > bytes.length) {
            return null;
        }
        chunks.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
        at += 12 + length;
    }
    return chunks;
}

function chunkBytes({ type, data }) {
    const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
}

// The tEXt chunks of the PNG in bytes, keyword to text, or null where bytes
// is no PNG.
export function textsOf(bytes) {
    const chunks = chunksOf(bytes);
    if (chunks === null) {
        return null;
    }
    const texts = {};
    for (const { type, data } of chunks.filter((chunk) => chunk.type === 'tEXt')) {
        const nul = data.indexOf(0);
        if (nul > 0) {
            texts[data.toString('latin1', 0, nul)] = data.toString('latin1', nul + 1);
        }
    }
    return texts;
}

// The PNG in bytes with texts (keyword to text) as its tEXt chunks, right
// after its header, in place of any tEXt chunks of those keywords; a
// keyword whose text is null is left with no chunk.
export function withTexts(bytes, texts) {
    const chunks = chunksOf(bytes);
    if (chunks === null || chunks[0]?.type !== 'IHDR') {
        throw new Error('not a PNG that starts with its header');
    }
    const kept = chunks.filter(({ type, data }) => type !== 'tEXt'
        || !Object.hasOwn(texts, data.toString('latin1', 0, Math.max(0, data.indexOf(0)))));
    const added = Object.entries(texts).filter(([, text]) => text !== null).map(([keyword, text]) => ({
        type: 'tEXt', data: Buffer.concat([Buffer.from(keyword, 'latin1'), Buffer.from([0]), Buffer.from(text, 'latin1')]),
    }));
    return Buffer.concat([signature, ...[kept[0], ...added, ...kept.slice(1)].map(chunkBytes)]);
}

// How the picture's record differs from record: a sentence for each
// difference, none where it is the same.
export function differences(bytes, record) {
    const texts = textsOf(bytes);
    if (texts === null) {
        return ['it is no PNG file'];
    }
    return Object.entries(record).filter(([keyword, hash]) => texts[keyword] !== hash)
        .map(([keyword, hash]) => (texts[keyword] === undefined ? `it records no ${keyword}`
            : `it records ${keyword} ${texts[keyword]}, where it is now ${hash}`));
}

// Every wait is allowed this long, as the browser tests' are: a busy machine
// can take tens of seconds to start a browser or load the page.
const patience = 300000;
async function waitFor(what, promise) {
    try {
        return await promise;
    } catch (error) {
        if (error?.name === 'TimeoutError') {
            throw new Error(`waited ${patience / 1000} s for ${what}, in vain`);
        }
        throw error;
    }
}

// The page at PAGE shot as the README shows it, with its record, into PNG.
// Chromium gets a home of its own in WORK, so that it leaves the user's as
// it was.
async function shoot(puppeteer, chromium, pagePath, png, work) {
    const home = join(work, 'home');
    mkdirSync(home, { recursive: true });
    const browser = await waitFor(`Chromium (${chromium}) to start`, puppeteer.launch({
        executablePath: chromium, headless: true, timeout: patience, protocolTimeout: patience,
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
        env: {
            ...process.env, HOME: home, XDG_CACHE_HOME: join(home, '.cache'), XDG_CONFIG_HOME: join(home, '.config'),
            XDG_DATA_HOME: join(home, '.local/share'), XDG_STATE_HOME: join(home, '.local/state'),
        },
    }));
    try {
        const page = await browser.newPage();
        page.setDefaultTimeout(patience);
        const errors = [];
        page.on('pageerror', (error) => errors.push(`the page threw: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error') {
                errors.push(`the page logged an error: ${message.text()}`);
            }
        });
        await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 1 });
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
        const { example } = programs.flatsag;
        await waitFor('the page to load', page.goto(pathToFileURL(pagePath).href + formatFragment('flatsag', example)));
        await waitFor('the page to be ready (html[data-ready])', page.waitForSelector('html[data-ready]'));
        // Drawn to its width, and showing the usage example's run with its
        // table of the elements.
        await waitFor('the drawing to be drawn to its width', page.waitForFunction(() => {
            const svg = document.getElementById('drawing');
            return Math.abs(Number(svg.getAttribute('viewBox')?.split(' ')[2]) - svg.getBoundingClientRect().width) < 2;
        }));
        const shown = await page.evaluate(() => ({
            command: document.getElementById('command').textContent,
            rows: document.querySelectorAll('#elements-body tr').length,
            tableShown: !document.getElementById('elements-part').hidden,
        }));
        const expected = commandLine('flatsag', example);
        if (errors.length > 0 || shown.command !== expected || !shown.tableShown || shown.rows !== Number(example[0])) {
            throw new Error(`the page does not show ${expected} with its ${example[0]} elements in a table: `
                + `${JSON.stringify(shown)} ${errors.join('; ')}`);
        }
        await page.setViewport({ width: 1280, height: await page.evaluate(() => document.documentElement.scrollHeight), deviceScaleFactor: 1 });
        await waitFor('the table of the elements to be laid out', page.waitForFunction(
            () => document.querySelector('#elements-body td').checkVisibility({ contentVisibilityAuto: true })));
        const picture = Buffer.from(await page.screenshot({ fullPage: true, type: 'png' }));
        const version = await browser.version();
        writeFileSync(png, withTexts(picture, {
            ...recordOf(pagePath), Software: `docs/page_screenshot.mjs, puppeteer-core and ${version}`,
        }));
        return version;
    } finally {
        await browser.close();
    }
}

// The program NAME as the shell finds it on the PATH, or null.
function onPath(name) {
    for (const folder of (process.env.PATH ?? '').split(delimiter).filter((entry) => entry !== '')) {
        try {
            accessSync(join(folder, name), constants.X_OK);
            return join(folder, name);
        } catch {
            // Not in this folder.
        }
    }
    return null;
}

async function main(args) {
    const options = Object.fromEntries(args.filter((arg) => arg.startsWith('--'))
        .map((arg) => /^--([a-z]+)(?:=(.+))?$/s.exec(arg)?.slice(1) ?? [arg, undefined]));
    const [buildDir, pngArg, ...rest] = args.filter((arg) => !arg.startsWith('--'));
    const known = { chromium: true, cmake: true, anew: false };
    if (buildDir === undefined || rest.length > 0
            || Object.entries(options).some(([name, value]) => known[name] === undefined || known[name] !== (value !== undefined))) {
        console.error('usage: node docs/page_screenshot.mjs BUILD_DIR [PNG] [--chromium=PATH] [--cmake=PATH] [--anew]');
        return 2;
    }
    const png = resolve(pngArg ?? join(dirname(scriptPath), 'sagtools-page.png'));
    const shownPng = relative(process.cwd(), png);
    const wasmBuild = join(buildDir, 'tests/wasm/first');
    const pagePath = join(wasmBuild, 'sagtools.html');
    if (!existsSync(join(wasmBuild, 'CMakeCache.txt'))) {
        console.log(`page_screenshot.mjs: ${shownPng} is not checked against the page: there is no WebAssembly build `
            + `in ${wasmBuild}, which ctest --test-dir ${buildDir} -R webassembly_builds_reproducibly makes`);
        return 0;
    }
    // The page as its sources are now, as the WebAssembly check would build it.
    const built = spawnSync(options.cmake ?? 'cmake', ['--build', wasmBuild, '--target', 'page'], { stdio: 'inherit' });
    if (built.status !== 0) {
        console.error(`page_screenshot.mjs: the page did not build in ${wasmBuild} (${built.error?.message ?? `status ${built.status}`})`);
        return 1;
    }
    const stale = differences(existsSync(png) ? readFileSync(png) : Buffer.alloc(0), recordOf(pagePath));
    if (stale.length === 0 && options.anew === undefined) {
        console.log(`page_screenshot.mjs: ${shownPng} is of the page as built, and shot as this script shoots it`);
        return 0;
    }
    const packages = join(buildDir, 'tests/browser/node_modules');
    let puppeteer;
    try {
        puppeteer = createRequire(join(resolve(packages), '/'))('puppeteer-core');
    } catch {
        console.error(`page_screenshot.mjs: ${shownPng} is to be shot again, but there is no puppeteer-core in ${packages}: `
            + `cmake --build ${buildDir} installs it (npm, with the browser tests' packages)`);
        return 1;
    }
    const chromium = options.chromium ?? onPath('chromium');
    if (chromium === null) {
        console.error(`page_screenshot.mjs: ${shownPng} is to be shot again, but there is no chromium on the PATH (chromium)`);
        return 1;
    }
    const version = await shoot(puppeteer, chromium, pagePath, png, join(buildDir, 'docs/page-shot'));
    console.log(`page_screenshot.mjs: ${shownPng} shot anew in ${version}, from ${pagePath}`);
    return 0;
}

if (process.argv[1] !== undefined && resolve(process.argv[1]) === scriptPath) {
    // A browser that does not start, or a page that does not show its run,
    // is said in a line, not a stack.
    process.exitCode = await main(process.argv.slice(2)).catch((error) => {
        console.error(`page_screenshot.mjs: ${error.message.split('\n')[0]}`);
        return 1;
    });
}
