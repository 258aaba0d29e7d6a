// Drives the web page sagtools.html headless in one browser, through
// puppeteer-core, and checks what a user gets from it against the native
// programs, which are the reference:
//
// - every argument list of LISTS, opened through the page's link, shows
//   exactly the native program's output and exit status; the drawing holds
//   one element per element printed, carrying its printed coordinates, at
//   those coordinates on equal scales and the right way round, and nothing
//   for a refused run;
// - typing into a field runs the program again, redraws, and says beside
//   the field when its text is read only in part;
// - the download holds exactly the printed bytes, and the page's link opens
//   the same run;
// - the page's WASI gives exactly the functions the module imports, once
//   the page's gzipped module is inflated;
// - it works from file:// and from a web server, and makes no network
//   request at all;
// - the drawing's tick labels, marks, readout, sea surface and saved
//   files hold at every scale (the block near the end);
// - it is usable from the keyboard alone, and axe-core finds no
//   accessibility violation, in the light and the dark scheme and 360 px
//   wide;
// - and it saves screenshots of both programs, full width and 360 px wide,
//   into OUT.
//
//   node page_test.mjs PART BROWSER EXECUTABLE PAGE LISTS FLATSAG HANGSAG OUT
//
// PART is lists, the argument lists of LISTS (1 below), or page, every
// other check, so that the two run side by side. BROWSER is chromium or
// firefox. Prints what failed and a summary; exits 1 on any failure. An
// error the page throws or logs, a breach of its Content-Security-Policy
// included, ends the run at once with that error: what would follow could
// only wait for a page that no longer works.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [part, browserName, executablePath, pagePath, listsPath, flatsagPath, hangsagPath, out] = process.argv.slice(2);
if (part !== 'lists' && part !== 'page') {
    console.log(`page_test.mjs: PART is lists or page, not ${part}`);
    process.exit(2);
}
const native = { flatsag: flatsagPath, hangsag: hangsagPath };
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

let failures = 0;
function fail(message) {
    failures += 1;
    console.log(`FAILED (${browserName}): ${message}`);
}
function expectEqual(actual, expected, what) {
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
        fail(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
        return false;
    }
    return true;
}

// Ends the run at once, after a failure that leaves nothing worth waiting
// for, or an exception of the test itself; the browser is closed first, so
// that it leaves no profile behind. What the test was waiting for then
// fails as the browser goes, and is not reported again.
let browser = null;
let stopping = false;
async function stop(message) {
    if (stopping) {
        return;
    }
    stopping = true;
    fail(message);
    const closing = browser?.close().catch(() => {});
    await Promise.race([closing, new Promise((resolve) => setTimeout(resolve, 10000))]);
    process.exit(1);
}
process.on('uncaughtException', (error) => stop(`the test stopped: ${error.stack}`));

// The reference: what the native program prints for args, and its status.
function runNative(program, args) {
    const result = spawnSync(native[program], args, { encoding: 'latin1' });
    return { stdout: result.stdout, status: result.status };
}

// The elements of a run as the native program printed them: the printed
// text of each coordinate.
function printedElements(program, stdout) {
    if (program === 'flatsag') {
        return stdout.split('\n').slice(1, -1).map((line) => {
            const [x, y, z] = line.trim().split(/ +/);
            return { x, y, z };
        });
    }
    const [depths, ranges] = stdout.split('\n').map((row) => row.trim().split(/ +/).slice(1));
    return depths.map((depth, i) => ({ depth, range: ranges[i] }));
}

const lists = readFileSync(listsPath, 'utf8').split('\n')
    .filter((line) => /^(flatsag|hangsag)( |$)/.test(line))
    .map((line) => {
        const [program, ...args] = line.split(' ');
        return { program, args };
    });

function fragment(program, args) {
    return `#${new URLSearchParams([['p', program], ...args.map((arg) => ['a', arg])])}`;
}

// The browser, with every request of every page counted; only the page
// itself, the data: URLs it holds and makes (its modules, its download) and
// the blob: URLs it makes (the drawing it saves) may be asked for.
const launch = browserName === 'firefox'
    ? { browser: 'firefox', executablePath, headless: true }
    : {
        executablePath,
        headless: true,
        args: [
            '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync',
            // Chromium will not start as root without it; users are not root.
            ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
        ],
    };
browser = await puppeteer.launch(launch);
const pageUrl = pathToFileURL(pagePath).href;
const requests = [];
async function newPage(width = 1280) {
    const page = await browser.newPage();
    await page.setViewport({ width, height: 900 });
    page.on('request', (request) => {
        const url = request.url();
        if (!/^(data|blob):/.test(url) && url.split('#')[0] !== page.allowedUrl) {
            requests.push(url);
        }
    });
    page.on('pageerror', (error) => stop(`the page threw: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() !== 'error') {
            return;
        }
        stop(`the page logged an error: ${message.text()}`);
    });
    // Each browser logs a breach of the page's policy in its own way, if at
    // all; the page's own event is logged as an error, which ends the run.
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (event) => {
            console.error(`Content-Security-Policy: ${event.effectiveDirective} blocked ${event.blockedURI}`
                + ` (${event.sourceFile}:${event.lineNumber})`);
        });
    });
    page.allowedUrl = pageUrl;
    return page;
}
async function open(page, url) {
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
}

// Opens a run through its link: a page's first run by loading the page,
// each later one by a change of the fragment in the open page, as a link
// followed there does.
async function openRun(page, program, args, first) {
    if (first) {
        await open(page, pageUrl + fragment(program, args));
    } else {
        await changeFragment(page, fragment(program, args), (hash) => { location.hash = hash; });
    }
}

// The page writes its fragment into the history after a run, at most ten
// times a second, so maybe a little after the run itself: this waits for
// it (or for a while, when a check after it is to report what it is).
async function waitForFragment(page, hash) {
    await page.waitForFunction((h) => location.hash === h, { timeout: 5000 }, hash).catch(() => {});
}

// What a download link saves: its file name and its bytes, from its
// base64 data: URL. The test reads the URL itself, as the page's policy
// lets nothing in the page fetch one.
async function downloaded(page, selector) {
    const { name, href } = await page.$eval(selector, (link) => ({ name: link.download, href: link.href }));
    const base64 = /^data:[^,]*;base64,/.exec(href);
    if (base64 === null) {
        fail(`${selector} links to ${href.slice(0, 40)}…, not to a base64 data: URL`);
        return { name, bytes: Buffer.alloc(0) };
    }
    return { name, bytes: Buffer.from(href.slice(base64[0].length), 'base64') };
}

// Ends the run: no network request was made, the browser is closed, and
// the summary says what was checked.
async function finish(summary) {
    if (requests.length > 0) {
        fail(`the page asked for ${requests.length} other URLs: ${requests.slice(0, 5).join(' ')}`);
    }
    const version = await browser.version();
    await browser.close();
    console.log(`${browserName} (${version}), ${part}: ${summary}; ${requests.length} network requests`);
    process.exit(failures === 0 ? 0 : 1);
}

// What the page shows of its run.
function shown(page) {
    return page.evaluate(() => {
        const output = document.getElementById('stdout');
        return {
            stdout: output.textContent,
            status: Number(output.dataset.status),
            hash: location.hash,
            command: document.getElementById('command').textContent,
            elements: [...document.querySelectorAll('#drawing [data-index]')].map((e) => {
                const printed = {};
                for (const key of ['x', 'y', 'z', 'depth', 'range']) {
                    if (e.dataset[key] !== undefined) {
                        printed[key] = e.dataset[key];
                    }
                }
                return { index: Number(e.dataset.index), printed, cx: Number(e.getAttribute('cx')), cy: Number(e.getAttribute('cy')) };
            }),
            values: [...document.querySelectorAll('#fields input')].map((input) => input.value),
        };
    });
}

// The drawing must place every element at its printed coordinates: one
// scale for both axes, x growing to the left and y up for flatsag, range to
// the right and depth down for hangsag.
function checkPlacement(program, elements, what) {
    const [across, up, acrossSign, upSign] = program === 'flatsag' ? ['x', 'y', -1, -1] : ['range', 'depth', 1, 1];
    const scales = [];
    for (let i = 1; i < elements.length; ++i) {
        const [p, q] = [elements[0], elements[i]];
        const da = Number(q.printed[across]) - Number(p.printed[across]);
        const db = Number(q.printed[up]) - Number(p.printed[up]);
        if (Number.isFinite(da) && da !== 0) {
            scales.push(acrossSign * (q.cx - p.cx) / da);
        }
        if (Number.isFinite(db) && db !== 0) {
            scales.push(upSign * (q.cy - p.cy) / db);
        }
    }
    if (scales.some((s) => !(s > 0) || Math.abs(s / scales[0] - 1) > 1e-6)) {
        fail(`${what}: the drawing's scales differ or run the wrong way: ${scales.slice(0, 6).join(' ')}`);
    }
}

function checkRun(program, args, got, what) {
    const expected = runNative(program, args);
    let ok = expectEqual(got.stdout, expected.stdout, `${what}: the output`);
    ok = expectEqual(got.status, expected.status, `${what}: the exit status`) && ok;
    const printed = expected.status === 0 ? printedElements(program, expected.stdout) : [];
    ok = expectEqual(got.elements.map((e) => e.printed), printed, `${what}: the elements drawn`) && ok;
    ok = expectEqual(got.elements.map((e) => e.index), printed.map((e, i) => i), `${what}: the elements' indices`) && ok;
    checkPlacement(program, got.elements, what);
    return ok;
}

// 1. Every argument list, opened through the link: the first in a fresh
// page, the others by a change of the fragment in the open page.
if (part === 'lists') {
    const page = await newPage();
    let matched = 0;
    for (const [i, { program, args }] of lists.entries()) {
        const what = `${program} ${args.join(' ')}`;
        await openRun(page, program, args, i === 0);
        const got = await shown(page);
        if (checkRun(program, args, got, what)) {
            matched += 1;
        }
        expectEqual(got.hash, fragment(program, args), `${what}: the fragment after the run`);
    }
    await finish(`${matched} of ${lists.length} argument lists show the native bytes and exit status`);
}

// 2. Opened with no fragment: flatsag's usage example, and the fragment
// names it.
const plain = await newPage();
await open(plain, pageUrl);
const example = ['27', '0.', '213.', '7.89125', '34.5', '15.'];
let got = await shown(plain);
checkRun('flatsag', example, got, 'the page as it opens');
expectEqual(got.values, example, 'the fields as the page opens');
await waitForFragment(plain, fragment('flatsag', example));
got = await shown(plain);
expectEqual(got.hash, fragment('flatsag', example), 'the fragment as the page opens');

// 3. Typing into a field runs again and redraws; text read only in part is
// said so beside its field. A field's text is selected first, so that what
// is typed replaces it.
async function typeInto(page, selector, text) {
    await page.$eval(selector, (input) => {
        input.focus();
        input.select();
    });
    await page.keyboard.type(text);
}
await typeInto(plain, '#argument-6', '5');
got = await shown(plain);
checkRun('flatsag', [...example.slice(0, 5), '5'], got, 'after typing a bow of 5');
await typeInto(plain, '#argument-1', '5abc');
got = await shown(plain);
checkRun('flatsag', ['5abc', ...example.slice(1, 5), '5'], got, 'after typing a count of 5abc');
expectEqual(await plain.$eval('#argument-1-note', (e) => e.textContent),
    'Reads as 5: only “5” is read, and “abc” is ignored.', 'the note beside a count read in part');
await typeInto(plain, '#argument-3', '');
await plain.keyboard.press('Backspace');
expectEqual(await plain.$eval('#argument-3-note', (e) => e.textContent),
    'Reads as 0: there is no number here.', 'the note beside an empty field');
got = await shown(plain);
checkRun('flatsag', ['5abc', '0.', '', '7.89125', '34.5', '5'], got, 'after emptying the depth');
expectEqual(got.command, "flatsag 5abc 0. '' 7.89125 34.5 5", 'the command line with an empty argument');

// The other program, picked with the keyboard: its usage example, keeping
// the texts of the fields both take (nElem, dr and bow).
await plain.focus('input[value="flatsag"]');
await plain.keyboard.press('ArrowRight');
got = await shown(plain);
const switched = ['5abc', '100.', '7.89125', '5.0', '5'];
checkRun('hangsag', switched, got, 'hangsag picked with the keyboard');

// 4. The download holds exactly the printed bytes, under the program's name.
const download = await downloaded(plain, '#download');
expectEqual(download.name, 'hangsag-5abc-100-7.89125-5.0-5.txt', 'the download\'s file name');
expectEqual(download.bytes.toString('latin1'), runNative('hangsag', switched).stdout,
    'the downloaded bytes');

// The link opens the same run, in a page of its own.
await typeInto(plain, '#argument-5', '-3 m');
const link = await plain.$eval('#link', (e) => e.href);
const linked = await newPage();
await open(linked, link);
got = await shown(linked);
checkRun('hangsag', [...switched.slice(0, 4), '-3 m'], got, 'the run the link opens');
expectEqual(got.values, [...switched.slice(0, 4), '-3 m'], 'the fields the link fills');
expectEqual(got.command, "hangsag 5abc 100. 7.89125 5.0 '-3 m'", 'the command line of an argument with a space');

// A link with fewer arguments than the program needs: its usage text.
await open(linked, `${pageUrl}#p=hangsag&a=5&a=10`);
got = await shown(linked);
checkRun('hangsag', ['5', '10'], got, 'a link with two arguments');
expectEqual(await linked.$eval('#argument-3-note', (e) => e.textContent),
    'Not given: the program is passed fewer arguments than it needs.', 'the note beside an argument not given');

// A link pasted just after typing wins over the typed run's fragment, which
// the page writes into the history at most ten times a second; and the
// back button runs the run before it again. changeFragment changes the
// fragment of the open page (change(hash) runs in it) and waits for the
// run: the link is the last thing a run updates.
async function changeFragment(page, hash, change) {
    await page.evaluate(change, hash);
    await page.waitForFunction((h) => document.getElementById('link').href.endsWith(h), {}, hash);
}
const racing = await newPage();
await open(racing, `${pageUrl}${fragment('flatsag', example)}`);
await typeInto(racing, '#argument-4', '8');
const pasted = fragment('hangsag', ['5', '10', '2', '0', '0']);
await changeFragment(racing, pasted, (hash) => { location.hash = hash; });
got = await shown(racing);
checkRun('hangsag', ['5', '10', '2', '0', '0'], got, 'a link pasted just after typing');
const pause = () => new Promise((resolve) => setTimeout(resolve, 250));
await pause();
expectEqual(await racing.evaluate(() => location.hash), pasted, 'the fragment a while after the pasted link');
await typeInto(racing, '#argument-5', '1');
await pause();
await changeFragment(racing, fragment('flatsag', ['3', '5', '50', '10', '0', '2']), (hash) => { location.hash = hash; });
await changeFragment(racing, fragment('hangsag', ['5', '10', '2', '0', '1']), () => history.back());
checkRun('hangsag', ['5', '10', '2', '0', '1'], await shown(racing), 'the back button after a link');

// 5. The page gives exactly what the module imports: its WASI's functions,
// and a memory.
const functions = await linked.evaluate(async () => {
    const { wasiFunctionNames } = await import('./wasi.mjs');
    const text = document.getElementById('sagtools-wasm').textContent.trim();
    const gzipped = new Blob([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))]);
    const module = await WebAssembly.compile(
        await new Response(gzipped.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
    return {
        imports: WebAssembly.Module.imports(module).map((i) => `${i.kind} ${i.module}.${i.name}`).sort(),
        given: [...wasiFunctionNames.map((name) => `function wasi_snapshot_preview1.${name}`), 'memory env.memory'].sort(),
    };
});
expectEqual(functions.given, functions.imports, 'the functions the page\'s WASI gives');

// 6. From a web server: the page works and asks for nothing but itself.
const server = createServer((request, response) => {
    if (request.url === '/sagtools.html') {
        response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
        response.end(readFileSync(pagePath));
    } else {
        requests.push(`http://localhost${request.url}`);
        response.writeHead(404);
        response.end();
    }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const served = await newPage();
served.allowedUrl = `http://127.0.0.1:${server.address().port}/sagtools.html`;
await open(served, `${served.allowedUrl}#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2`);
checkRun('flatsag', ['3', '5', '50', '10', '0', '2'], await shown(served), 'the page from a web server');
server.close();

// 7. The keyboard alone: from the program's choice, Tab reaches every
// field, the buttons and the drawing's elements, and an element reached so
// tells where it lies.
await open(served, `${served.allowedUrl}#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2`);
await served.focus('input[value="flatsag"]');
const reached = new Set();
for (let i = 0; i < 40 && !reached.has('element 1'); ++i) {
    await served.keyboard.press('Tab');
    reached.add(await served.evaluate(() => {
        const e = document.activeElement;
        return e.id || (e.dataset.index !== undefined ? `element ${e.dataset.index}` : e.tagName);
    }));
}
for (const id of ['argument-1', 'argument-6', 'example', 'stdout', 'copy-output', 'download', 'link', 'copy-command', 'element 0', 'element 1']) {
    if (!reached.has(id)) {
        fail(`Tab never reaches ${id}: it reaches ${[...reached].join(', ')}`);
    }
}
expectEqual(await served.$eval('#readout', (e) => e.textContent), 'element 1: x 2.00 m, y 14.80 m, z 50.00 m',
    'what element 1 shows when Tab reaches it');

// 8. axe-core on both programs, light and dark, full width and 360 px, each
// program in one page whose width and scheme change under it.
const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const schemes = browserName === 'chromium' ? ['light', 'dark'] : ['light'];
for (const program of ['flatsag', 'hangsag']) {
    const checked = await newPage();
    const args = program === 'flatsag' ? example : ['21', '100.', '5.62475', '5.0', '10.'];
    await open(checked, pageUrl + fragment(program, args));
    // Evaluated, not put in as a script element, which the page's policy
    // would block.
    await checked.evaluate(axeSource);
    for (const scheme of schemes) {
        if (browserName === 'chromium') {
            await checked.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        }
        for (const width of [1280, 360]) {
            await checked.setViewport({ width, height: 900 });
            // The drawing follows the new width before the page is checked.
            await checked.waitForFunction((w) => {
                const svg = document.getElementById('drawing');
                return Math.abs(Number(svg.getAttribute('viewBox').split(' ')[2]) - svg.getBoundingClientRect().width) < 2;
            }, {}, width);
            const violations = await checked.evaluate(async () => (await window.axe.run()).violations
                .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join('; ')})`));
            for (const violation of violations) {
                fail(`axe-core, ${program}, ${scheme}, ${width} px: ${violation}`);
            }
            const name = `${program}${width === 360 ? '-360' : ''}${scheme === 'dark' ? '-dark' : ''}.png`;
            await checked.screenshot({ path: join(out, name), fullPage: true });
        }
    }
    await checked.close();
}

// ---- The drawing at every scale, and saved as a file --------------------
// Checks of the drawing's labels, marks, readout and saved files, each
// through the page's link as a user opens it.

// A page that fails on any error its console logs (an SVG attribute the
// browser cannot read is one).
async function drawingPage(width) {
    const drawn = await newPage(width);
    drawn.on('console', (message) => {
        if (message.type() === 'error') {
            fail(`the console, at ${drawn.url()}: ${message.text()}`);
        }
    });
    return drawn;
}

// The tick labels along each axis: no two the same, and no two boxes meet;
// every number the figure is drawn with a number.
async function checkDrawingText(drawn, what) {
    const found = await drawn.evaluate(() => {
        const boxes = (selector) => [...document.querySelectorAll(selector)].map((t) => {
            const r = t.getBoundingClientRect();
            return { text: t.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        });
        const broken = [];
        for (const node of document.querySelectorAll('#drawing *')) {
            for (const name of ['x', 'y', 'cx', 'cy', 'x1', 'x2', 'y1', 'y2', 'width', 'height', 'points', 'transform']) {
                const value = node.getAttribute(name);
                if (value !== null && /NaN|Infinity/.test(value)) {
                    broken.push(`${node.tagName} ${name}="${value}"`);
                }
            }
        }
        // The grid covers the plot: no gap at its edges wider than a step.
        const plot = document.querySelector('#drawing .plot');
        const [left, top] = [Number(plot.getAttribute('x')), Number(plot.getAttribute('y'))];
        const [right, bottom] = [left + Number(plot.getAttribute('width')), top + Number(plot.getAttribute('height'))];
        const lines = [...document.querySelectorAll('#drawing .grid line')];
        const at = (vertical) => lines.filter((l) => (l.getAttribute('x1') === l.getAttribute('x2')) === vertical)
            .map((l) => Number(l.getAttribute(vertical ? 'x1' : 'y1'))).sort((p, q) => p - q);
        const gaps = (positions, low, high) => {
            const step = positions.length > 1 ? positions[1] - positions[0] : 0;
            return positions.length < 2 || positions[0] - low > step * 1.01 || high - positions.at(-1) > step * 1.01;
        };
        const uncovered = [gaps(at(true), left, right) ? 'across' : '', gaps(at(false), top, bottom) ? 'up' : ''].filter((a) => a);
        return { across: boxes('#drawing .ticks .across'), up: boxes('#drawing .ticks .up'), broken, uncovered };
    });
    expectEqual(found.uncovered, [], `${what}: axes whose grid leaves part of the plot bare`);
    for (const axis of ['across', 'up']) {
        const labels = found[axis];
        if (labels.length < 2) {
            fail(`${what}: only ${labels.length} tick labels ${axis}`);
        }
        const texts = labels.map((l) => l.text);
        expectEqual(new Set(texts).size, texts.length, `${what}: distinct tick labels ${axis} (${texts.join(' | ')})`);
        for (let i = 0; i < labels.length; ++i) {
            for (let j = i + 1; j < labels.length; ++j) {
                const [p, q] = [labels[i], labels[j]];
                if (p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom) {
                    fail(`${what}: the tick labels ${axis} "${p.text}" and "${q.text}" overlap`);
                }
            }
        }
    }
    expectEqual(found.broken, [], `${what}: attributes that are no number`);
    return found;
}

const drawingCases = [
    // Long labels close together: an offset, and short ticks from it.
    { program: 'flatsag', args: ['5', '100000', '0', '0.5', '90', '0.2'], offset: /^x \+ 100000 \(m\)/ },
    // Each y label would read 1e+300.
    { program: 'flatsag', args: ['5', '1e300', '0', '1', '0', '0'] },
    // Eleven labels would read 4.19e+7.
    { program: 'flatsag', args: ['64', '-5e7', '10', '2', '123', '20'] },
    // Near the largest double, where all are printed alike: ticks on both
    // axes, only where doubles are.
    { program: 'flatsag', args: ['64', '1.7976931348623157e308', '1e308', '1', '0', '0'], together: 64 },
    // All at one point.
    { program: 'flatsag', args: ['10', '0', '5', '0', '0', '0'], together: 10 },
    // Above the sea surface.
    { program: 'hangsag', args: ['5', '0', '-7', '0', '2'], warning: /^4 elements lie above the sea surface \(negative depth\)\.$/ },
    { program: 'flatsag', args: example },
    { program: 'hangsag', args: ['21', '100.', '5.62475', '5.0', '10.'] },
];

// The page keeps the drawing's elements from one run to the next, and
// changes only what differs: a drawing changed so, from each of the
// drawings before it, is the drawing a fresh page makes for that run, with
// nothing left of the one before (a refusal, which clears the drawing,
// among them). Compared as markup, each element's attributes in order of
// name.
{
    const runs = [
        ...drawingCases, { program: 'flatsag', args: ['3', '0', '0', '1', '0', '9'] },
        { program: 'flatsag', args: ['2', '0', '0', '1', '0', '0.5'] }, drawingCases[3], drawingCases[0],
    ];
    const markup = () => {
        const canonical = (node) => (node.nodeType !== Node.ELEMENT_NODE ? JSON.stringify(node.data)
            : `<${node.localName} ${[...node.attributes].map((a) => `${a.name}=${JSON.stringify(a.value)}`).sort().join(' ')}>`
                + `${[...node.childNodes].map(canonical).join('')}</${node.localName}>`);
        return canonical(document.getElementById('drawing'));
    };
    const changing = await newPage();
    for (const [i, { program, args }] of runs.entries()) {
        const what = `${program} ${args.join(' ')}`;
        await openRun(changing, program, args, i === 0);
        const fresh = await newPage();
        await open(fresh, pageUrl + fragment(program, args));
        const [changed, made] = [await changing.evaluate(markup), await fresh.evaluate(markup)];
        await fresh.close();
        if (changed !== made) {
            let at = 0;
            while (changed[at] === made[at]) {
                at += 1;
            }
            const before = i === 0 ? 'nothing' : `${runs[i - 1].program} ${runs[i - 1].args.join(' ')}`;
            fail(`${what}: the drawing changed from ${before} differs from`
                + ` a fresh page's at "${changed.slice(Math.max(0, at - 60), at + 60)}", where it has`
                + ` "${made.slice(Math.max(0, at - 60), at + 60)}"`);
        }
    }
    await changing.close();
}

for (const width of [1280, 360]) {
    const drawn = await drawingPage(width);
    for (const [i, { program, args, offset, warning, together }] of drawingCases.entries()) {
        const what = `${program} ${args.join(' ')}, ${width} px`;
        await openRun(drawn, program, args, i === 0);
        checkRun(program, args, await shown(drawn), what);
        await checkDrawingText(drawn, what);
        const marks = await drawn.evaluate(() => {
            const svg = document.getElementById('drawing');
            const elements = [...svg.querySelectorAll('.elements [data-index]')];
            const fill = (e) => e && getComputedStyle(e).fill;
            const mark = svg.querySelector('.first-mark');
            return {
                axisLabels: [...svg.querySelectorAll('.axis-label')].map((t) => t.textContent),
                warnings: [[...svg.querySelectorAll('.warning')].map((t) => t.textContent).join(' ')].filter((t) => t !== ''),
                numbers: [...svg.querySelectorAll('.numbers text')].flatMap((t) => t.textContent.split(', ')),
                count: elements.length,
                firstOnTop: mark !== null && mark.compareDocumentPosition(svg.querySelector('.elements')) === Node.DOCUMENT_POSITION_PRECEDING
                    && mark.getAttribute('cx') === elements[0].getAttribute('cx') && mark.getAttribute('cy') === elements[0].getAttribute('cy')
                    && fill(mark) === fill(elements[0]),
                lastApart: elements.length < 3 || fill(elements.at(-1)) !== fill(elements[1]),
                surface: [...svg.querySelectorAll('.surface')].map((l) => Number(l.getAttribute('y1'))),
                svgTabIndex: svg.tabIndex,
            };
        });
        if (offset && !marks.axisLabels.some((label) => offset.test(label))) {
            fail(`${what}: no axis label names the offset ${offset}: ${marks.axisLabels.join(' | ')}`);
        }
        if (warning && !marks.warnings.some((note) => warning.test(note))) {
            fail(`${what}: the drawing does not say ${warning}: ${marks.warnings.join(' | ')}`);
        }
        if (!warning) {
            expectEqual(marks.warnings, [], `${what}: the drawing's warnings`);
        }
        for (const number of ['0', String(marks.count - 1)]) {
            if (!marks.numbers.includes(number)) {
                fail(`${what}: element ${number} is not numbered: ${marks.numbers.join(' ')}`);
            }
        }
        if (!marks.firstOnTop) {
            fail(`${what}: element 0 is not drawn again on top, in its own colour`);
        }
        if (!marks.lastApart) {
            fail(`${what}: the last element looks like the others`);
        }
        // hangsag's surface: exactly where its depth-0 element lies.
        if (program === 'hangsag') {
            const depths = printedElements(program, runNative(program, args).stdout).map((e) => Number(e.depth));
            const reaches = Math.min(...depths) <= 0;
            expectEqual(marks.surface.length, reaches ? 1 : 0, `${what}: sea-surface lines`);
            const atZero = (await shown(drawn)).elements.find((e) => Number(e.printed.depth) === 0);
            if (atZero && Math.abs(atZero.cy - marks.surface[0]) > 0.01) {
                fail(`${what}: the sea surface at ${marks.surface[0]}, an element of depth 0 at ${atZero.cy}`);
            }
        }
        // The readout, beside the element focused, inside the drawing; for
        // elements at one point, it says how many.
        const readout = await drawn.evaluate(() => {
            const svg = document.getElementById('drawing');
            const target = svg.querySelector('.elements [data-index]');
            target.focus();
            const box = svg.querySelector('.readout')?.getBoundingClientRect();
            const at = target.getBoundingClientRect();
            const figure = svg.getBoundingClientRect();
            return box && {
                text: svg.querySelector('.readout').textContent,
                inside: box.left >= figure.left - 1 && box.right <= figure.right + 1 && box.top >= figure.top - 1 && box.bottom <= figure.bottom + 1,
                gap: Math.max(0, box.left - at.right, at.left - box.right) + Math.max(0, box.top - at.bottom, at.top - box.bottom),
                said: document.getElementById('readout').textContent,
            };
        });
        if (!readout) {
            fail(`${what}: focusing element 0 shows no readout in the drawing`);
        } else {
            if (!readout.inside || readout.gap > 20) {
                fail(`${what}: the readout is ${readout.inside ? '' : 'outside the drawing, '}${readout.gap} px from element 0`);
            }
            const shared = together ? `, one of ${together} elements drawn at this point` : '';
            if (!readout.said.startsWith('element 0: ') || !readout.said.endsWith(shared)) {
                fail(`${what}: the readout says "${readout.said}"`);
            }
        }
        if (i === 0) {
            expectEqual(marks.svgTabIndex < 0, true, `${what}: the drawing itself out of the Tab order`);
        }
    }
    // A phone: typing into the last field, a user sees it and the whole
    // drawing at once, neither over the other.
    if (width === 360) {
        await typeInto(drawn, '#argument-5', '12');
        const place = await drawn.evaluate(() => ({
            drawing: document.getElementById('drawing').getBoundingClientRect().toJSON(),
            field: document.getElementById('argument-5').getBoundingClientRect().toJSON(),
            screen: innerHeight,
        }));
        const { drawing: d, field: f, screen } = place;
        if (!(d.top >= 0 && d.bottom <= screen && f.top >= d.bottom - 1 && f.bottom <= screen)) {
            fail(`at 360 px, typing: the drawing from ${d.top} to ${d.bottom}, the field from ${f.top} to ${f.bottom}, the screen ${screen} high`);
        }
    }
    await drawn.close();
}

// Tab from the top of the page to its end never stops on the drawing
// itself, only on its elements and the controls.
{
    const tabbed = await drawingPage();
    await open(tabbed, pageUrl + fragment('flatsag', ['3', '5', '50', '10', '0', '2']));
    const stops = [];
    for (let i = 0; i < 40; ++i) {
        await tabbed.keyboard.press('Tab');
        stops.push(await tabbed.evaluate(() => {
            const e = document.activeElement;
            return e.id || (e.dataset?.index !== undefined ? `element ${e.dataset.index}` : e.tagName);
        }));
    }
    if (stops.includes('drawing') || stops.includes('svg')) {
        fail(`Tab stops on the drawing itself: ${stops.join(', ')}`);
    }
    for (const id of ['save-svg', 'save-png', 'element 0', 'element 2']) {
        if (!stops.includes(id)) {
            fail(`Tab never reaches ${id}: ${stops.join(', ')}`);
        }
    }
    // Pointing at an element shows it in the readout beside it, over the
    // element focused.
    await tabbed.$eval('#drawing [data-index="0"]', (e) => e.focus());
    await tabbed.hover('#drawing [data-index="2"]');
    expectEqual(await tabbed.$eval('#drawing .readout', (e) => [...e.querySelectorAll('tspan')].map((t) => t.textContent)),
        (({ x, y, z }) => ['element 2', `x ${x} m`, `y ${y} m`, `z ${z} m`])(
            printedElements('flatsag', runNative('flatsag', ['3', '5', '50', '10', '0', '2']).stdout)[2]),
        'the readout of the element pointed at');
    // After a refusal there is no drawing to save.
    await changeFragment(tabbed, fragment('flatsag', ['3', '0', '0', '1', '0', '9']), (hash) => { location.hash = hash; });
    expectEqual(await tabbed.$$eval('.save-drawing', (buttons) => buttons.map((b) => b.disabled)), [true, true],
        'the save buttons after a refusal');
    await tabbed.close();
}

// The file names of a run: one stem for every file saved from it.
{
    const named = await drawingPage();
    await open(named, pageUrl);
    const stems = await named.evaluate(async () => {
        const { fileStem } = await import('./file_name.mjs');
        return [
            fileStem('flatsag', ['27', '0.', '213.', '7.89125', '34.5', '15.']),
            fileStem('hangsag', ['5', '', '-3 m', '../x', 'a/b\\c']),
            fileStem('flatsag', ['x'.repeat(500)]).length,
        ];
    });
    expectEqual(stems, ['flatsag-27-0-213-7.89125-34.5-15', 'hangsag-5-_--3_m-_x-a_b_c', 120], 'the stems of saved files');
    await named.close();
}

// Saved as SVG and as PNG, from a page in the dark scheme: the files arrive
// under the run's name; the SVG parses, in the light scheme's colours, with
// each element's data-index; the PNG is twice the drawing's size or more.
if (browserName === 'chromium') {
    const saving = await drawingPage();
    const folder = join(out, 'saved');
    mkdirSync(folder, { recursive: true });
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await saving.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await open(saving, pageUrl + fragment('flatsag', example));
    const size = await saving.$eval('#drawing', (svg) => {
        const r = svg.getBoundingClientRect();
        return { width: r.width, height: r.height };
    });
    // Chromium may reserve the file's name before it writes the file, and
    // writes into NAME.crdownload: a file has arrived once no download is in
    // progress in the folder and the file holds the same bytes twice running.
    const arrived = async (name) => {
        let before = null;
        for (let i = 0; i < 100; ++i) {
            await new Promise((resolve) => setTimeout(resolve, 100));
            let bytes = null;
            try {
                bytes = readFileSync(join(folder, name));
            } catch {
                continue;
            }
            const writing = readdirSync(folder).some((file) => file.endsWith('.crdownload'));
            if (!writing && bytes.length > 0 && before !== null && bytes.equals(before)) {
                return bytes;
            }
            before = bytes;
        }
        fail(`no file ${name} arrived whole in ${folder}`);
        return null;
    };
    const stem = 'flatsag-27-0-213-7.89125-34.5-15';
    await saving.click('#save-svg');
    const svgFile = await arrived(`${stem}.svg`);
    if (svgFile) {
        // Read as a file of its own is read: in a blank page, outside the
        // page's policy, which would block the file's own style.
        const viewer = await browser.newPage();
        const parsed = await viewer.evaluate((text) => {
            const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
            const host = document.createElement('div');
            host.append(document.importNode(doc.documentElement, true));
            document.body.append(host);
            const svg = host.firstElementChild;
            const fill = (selector) => getComputedStyle(svg.querySelector(selector)).fill;
            const result = {
                errors: doc.getElementsByTagName('parsererror').length,
                indices: [...svg.querySelectorAll('[data-index]')].map((e) => Number(e.dataset.index)),
                heading: svg.querySelector('.heading')?.textContent,
                axis: fill('.axis-label'),
                first: fill('.element.first'),
                numbers: [...svg.querySelectorAll('.numbers text')].map((t) => t.textContent),
                ticks: svg.querySelectorAll('.ticks text').length,
                title: svg.querySelector('.title')?.textContent,
            };
            host.remove();
            return result;
        }, svgFile.toString('utf8'));
        await viewer.close();
        expectEqual(parsed.errors, 0, 'the saved SVG parses');
        expectEqual(parsed.indices, Array.from({ length: 27 }, (e, i) => i), 'the saved SVG\'s data-index');
        expectEqual(parsed.heading, 'flatsag 27 0. 213. 7.89125 34.5 15.', 'the saved SVG\'s heading');
        expectEqual(parsed.title, 'Map view from above, north up', 'the saved SVG\'s title');
        // The light scheme's --text and --first, whatever the page's.
        expectEqual([parsed.axis, parsed.first], ['rgb(27, 31, 36)', 'rgb(179, 38, 30)'], 'the saved SVG\'s colours');
        if (!parsed.numbers.includes('0') || !parsed.numbers.includes('26') || parsed.ticks < 4) {
            fail(`the saved SVG lacks numbers or ticks: ${parsed.numbers.join(' ')}, ${parsed.ticks} ticks`);
        }
    }
    await saving.click('#save-png');
    const pngFile = await arrived(`${stem}.png`);
    if (pngFile) {
        expectEqual(pngFile.subarray(1, 4).toString('latin1'), 'PNG', 'the saved PNG\'s signature');
        const [width, height] = [pngFile.readUInt32BE(16), pngFile.readUInt32BE(20)];
        if (!(width >= 2 * size.width && height >= 2 * size.height)) {
            fail(`the saved PNG is ${width}×${height}, the drawing on screen ${size.width}×${size.height}`);
        }
    }
    await saving.close();
}
// ---- End of the drawing's checks ------------------------------------------

// ---- The form's checks (form_checks.mjs): notes, field states, refusals,
// downloads, links, the table of the elements. ----
const { checkForm } = await import('./form_checks.mjs');
await checkForm({ newPage, open, pageUrl, shown, checkRun, runNative, expectEqual, fail, typeInto, lists, downloaded });
// ---- End of the form's checks. ----

await finish(`screenshots in ${basename(out)}/`);
