// The harness of the page's browser tests: the browser and its pages, the
// native programs that are the reference, and the list of failures. Each
// subject of the tests is a module of its own (run.mjs names them), which
// imports what it needs from here; begin sets the harness up for one run
// of one subject, and finish ends it.
//
// The browser is the one the fixture keeps (browser.mjs), when a state file
// is given and names one, or else one launched for this run alone. Every
// page is opened in a browser context of this run's own, so that runs that
// share a browser share no storage, and closing the context closes every
// page the run opened, whatever happened.
//
// Every request of every page is counted; only the page itself, the data:
// URLs it holds and makes (its icon, its download), the blob: URLs it
// makes (the drawing it saves) and about:blank, between two loads of the
// page, may be asked for. An error the page throws
// or logs, a breach of its Content-Security-Policy included, ends the run
// at once with that error: what would follow could only wait for a page
// that no longer works.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { connect, launch, patience, waitFor } from './launch.mjs';

export { patience, waitFor };

// What begin was given: the browser's name (chromium or firefox), the page's
// path and file: URL, the argument lists, the native programs, and the
// folder for what the run saves.
export const run = {};
export const native = {};
export let lists = [];
export let pageUrl = '';
// The largest count the programs lay out, as the native program says in
// its refusal of a count far beyond it.
export let maxElem = 0;

let failures = 0;
let context = null;
let browser = null;
let launched = false;
// A Firefox of this run's own whose pages are in the dark scheme, and its
// context, once darkPage has asked for it.
let darkBrowser = null;
let darkContext = null;
const requests = [];

export function fail(message) {
    failures += 1;
    console.log(`FAILED (${run.browserName}, ${run.subject}): ${message}`);
}

export function expectEqual(actual, expected, what) {
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
        fail(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
        return false;
    }
    return true;
}

// Lets go of the browser: closes this run's pages, and the browser itself
// when this run launched it, so that it leaves no profile behind. Within
// a while: a browser that no longer answers is not waited for.
async function letGo() {
    const done = (async () => {
        await context?.close().catch(() => {});
        await (launched ? browser?.close() : browser?.disconnect())?.catch(() => {});
        await darkBrowser?.close().catch(() => {});
    })();
    await Promise.race([done, new Promise((resolve) => setTimeout(resolve, 30000))]);
}

// Ends the run at once, after a failure that leaves nothing worth waiting
// for, or an exception of the test itself. What the test was waiting for
// then fails as the pages go, and is not reported again.
let stopping = false;
export async function stop(message) {
    if (stopping) {
        return;
    }
    stopping = true;
    fail(message);
    await letGo();
    process.exit(1);
}

// The reference: what the native program prints for args, and its status.
export function runNative(program, args) {
    const result = spawnSync(native[program], args, { encoding: 'latin1' });
    return { stdout: result.stdout, status: result.status };
}

// The elements of a run as the native program printed them: the printed
// text of each coordinate.
export function printedElements(program, stdout) {
    if (program === 'flatsag') {
        return stdout.split('\n').slice(1, -1).map((line) => {
            const [x, y, z] = line.trim().split(/ +/);
            return { x, y, z };
        });
    }
    const [depths, ranges] = stdout.split('\n').map((row) => row.trim().split(/ +/).slice(1));
    return depths.map((depth, i) => ({ depth, range: ranges[i] }));
}

export function fragment(program, args) {
    return `#${new URLSearchParams([['p', program], ...args.map((arg) => ['a', arg])])}`;
}

// Sets the harness up: SUBJECT's run in BROWSER, with the fixture's browser
// that STATE names, if any.
export async function begin(options) {
    Object.assign(run, options);
    native.flatsag = options.flatsag;
    native.hangsag = options.hangsag;
    pageUrl = pathToFileURL(options.pagePath).href;
    mkdirSync(options.out, { recursive: true });
    process.on('uncaughtException', (error) => stop(`the test stopped: ${error.stack}`));
    // Ended, the run lets go of the browser first: Firefox would keep the
    // session of a connection that just went.
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
        process.on(signal, () => stop(`the test was ended by ${signal}`));
    }
    process.on('unhandledRejection', (error) => stop(`the test stopped: ${error?.stack ?? error}`));

    lists = readFileSync(options.listsPath, 'utf8').split('\n')
        .filter((line) => /^(flatsag|hangsag)( |$)/.test(line))
        .map((line) => {
            const [program, ...args] = line.split(' ');
            return { program, args };
        });
    // A count a million times the model's size, refused in the program's
    // own words: " flatsag limited to N elements".
    const refusal = runNative('flatsag', ['64000000', '0', '0', '1', '0', '0']).stdout;
    maxElem = Number(/^ flatsag limited to ([0-9]+) elements\n$/.exec(refusal)?.[1] ?? NaN);
    if (!(maxElem > 2)) {
        await stop(`flatsag 64000000 … does not say how many elements it lays out: ${JSON.stringify(refusal)}`);
    }

    let endpoint = null;
    if (options.state && existsSync(options.state)) {
        ({ endpoint } = JSON.parse(readFileSync(options.state, 'utf8')));
    } else if (options.state) {
        console.log(`no browser kept at ${options.state}: this run launches its own`);
    }
    // A kept browser that takes no connection (it has crashed, or Firefox
    // still holds the session of a test that was killed, which it never
    // ends) leaves this run to a browser of its own.
    if (endpoint) {
        browser = await connect(options.browserName, endpoint).catch((error) => {
            console.log(`the browser kept at ${options.state} takes no connection, so this run launches its own: `
                + `${error.message.split('\n')[0]}`);
            return null;
        });
    }
    if (browser === null) {
        browser = await launch(options.browserName, options.executablePath);
        launched = true;
    }
    browser.on('disconnected', () => {
        if (!stopping && !finishing) {
            stop('the browser went away');
        }
    });
    context = await waitFor(`${options.browserName} to make a browser context`,
        browser.createBrowserContext(options.downloads ? { downloadBehavior: { policy: 'allow', downloadPath: options.downloads } } : {}));
}

export function theBrowser() {
    return browser;
}

// A page of this run, width CSS pixels wide, on which every error ends the
// run, and whose requests are counted (in the context given, or the run's).
export async function newPage(width = 1280, within = context) {
    const page = await waitFor('a new page', within.newPage());
    page.setDefaultTimeout(patience);
    page.setDefaultNavigationTimeout(patience);
    await page.setViewport({ width, height: 900 });
    page.on('request', (request) => {
        const url = request.url();
        if (!/^(data|blob|about):/.test(url) && url.split('#')[0] !== page.allowedUrl) {
            requests.push(url);
        }
    });
    page.on('pageerror', (error) => stop(`the page threw: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            stop(`the page logged an error, at ${page.url()}: ${message.text()}`);
        }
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

// A page like newPage's, in the dark scheme: Chromium's, emulated; and,
// since puppeteer cannot set Firefox's, for Firefox a page of a Firefox of
// this run's own, launched with its pages in the dark scheme, which the
// run closes as it ends.
export async function darkPage(width = 1280) {
    if (run.browserName === 'chromium') {
        const page = await newPage(width);
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
        return page;
    }
    if (darkBrowser === null) {
        darkBrowser = await launch('firefox', run.executablePath, {
            extraPrefsFirefox: { 'layout.css.prefers-color-scheme.content-override': 0 },
        });
        darkContext = await waitFor('the dark Firefox to make a browser context', darkBrowser.createBrowserContext());
    }
    return newPage(width, darkContext);
}

// A page, like newPage's, for the test's own use (a saved file viewed
// apart): errors and requests are not the page's.
export function blankPage() {
    return waitFor('a new page', context.newPage());
}

// fn(element) in page, for the element selector names, or fn(elements)
// for all of them: puppeteer's $eval and $$eval in one call to the page
// (theirs take Firefox three or four).
export function query(page, selector, fn) {
    const found = `document.querySelector(${JSON.stringify(selector)})`;
    return page.evaluate(`(${fn})(${found} ?? (() => { throw new Error('no element matches ' + ${JSON.stringify(JSON.stringify(selector))}); })())`);
}
export function queryAll(page, selector, fn) {
    return page.evaluate(`(${fn})([...document.querySelectorAll(${JSON.stringify(selector)})])`);
}

// Waits in page until fn(arg) is true there: what names the state awaited.
// Most states have come by the time the test asks, so it asks once first,
// which costs Firefox a tenth of a wait.
export async function until(page, what, fn, arg) {
    if (!await page.evaluate(fn, arg)) {
        await waitFor(what, page.waitForFunction(fn, { timeout: patience }, arg));
    }
}

// Loads url in page and waits for the page's first run.
export async function open(page, url) {
    const shortUrl = url.startsWith(pageUrl) ? `the page${url.slice(pageUrl.length)}` : url;
    await waitFor(`${shortUrl} to load`, page.goto(url, { timeout: patience }));
    await waitFor(`${shortUrl} to be ready (html[data-ready])`, page.waitForSelector('html[data-ready]', { timeout: patience }));
}

// Changes the fragment of the open page (change(hash) runs in it) and
// waits for the run: the link is the last thing a run updates.
export async function changeFragment(page, hash, change) {
    await page.evaluate(change, hash);
    await until(page, `the link to read …${hash.slice(-40)} after the fragment changed`,
        (h) => document.getElementById('link').href.endsWith(h), hash);
}

// Opens a run through its link: a page's first run by loading the page,
// each later one by a change of the fragment in the open page, as a link
// followed there does.
export async function openRun(page, program, args, first) {
    if (first) {
        await open(page, pageUrl + fragment(program, args));
    } else {
        await changeFragment(page, fragment(program, args), (hash) => { location.hash = hash; });
    }
}

// The page writes its fragment into the history after a run, at most ten
// times a second, so maybe a little after the run itself: this waits for
// it, for as long as any wait; a check after it reports what it is.
export async function waitForFragment(page, hash) {
    await page.waitForFunction((h) => location.hash === h, { timeout: patience }, hash).catch(() => {});
}

// Waits in the page until its timers due within ms have run: a timer of
// the page's, set before, is due no later than this one (a pause in the
// test's own time could end first on a busy machine).
export function pageTimersRun(page, ms) {
    return waitFor(`the page's timers of ${ms} ms`, page.evaluate((t) => new Promise((resolve) => { setTimeout(resolve, t); }), ms));
}

// Types text into the field selector, replacing its text (selected first),
// or, for '', empties it; and waits until the field holds it: each key's
// input event runs the program, before any later script of the test.
export async function typeInto(page, selector, text) {
    await query(page, selector, (input) => {
        input.focus();
        input.select();
    });
    if (text === '') {
        await page.keyboard.press('Backspace');
    } else {
        await page.keyboard.type(text);
    }
    await until(page, `${selector} to hold ${JSON.stringify(text)} after typing`,
        ([s, t]) => document.querySelector(s).value === t, [selector, text]);
}

// Waits until the page has run program after picking it: its command line
// names it.
export function untilProgram(page, program) {
    return until(page, `the page to run ${program} after it was picked`,
        (p) => document.getElementById('command').textContent.split(' ')[0] === p, program);
}

// What a download link saves: its file name and its bytes, from its
// base64 data: URL. The test reads the URL itself, as the page's policy
// lets nothing in the page fetch one.
export async function downloaded(page, selector) {
    const { name, href } = await query(page, selector, (link) => ({ name: link.download, href: link.href }));
    const base64 = /^data:[^,]*;base64,/.exec(href);
    if (base64 === null) {
        fail(`${selector} links to ${href.slice(0, 40)}…, not to a base64 data: URL`);
        return { name, bytes: Buffer.alloc(0) };
    }
    return { name, bytes: Buffer.from(href.slice(base64[0].length), 'base64') };
}

// Counts a request the test saw outside the browser (its own web server).
export function countRequest(url) {
    requests.push(url);
}

// Ends the run: no network request was made, the pages are closed, and the
// summary says what was checked.
let finishing = false;
export async function finish(summary) {
    finishing = true;
    if (requests.length > 0) {
        fail(`the page asked for ${requests.length} other URLs: ${requests.slice(0, 5).join(' ')}`);
    }
    const version = await browser.version();
    await letGo();
    console.log(`${run.browserName} (${version}), ${run.subject}: ${summary}; ${requests.length} network requests; `
        + `${failures} failures`);
    process.exit(failures === 0 ? 0 : 1);
}

// What the page shows of its run: the output and status, the fragment and
// the link, the command line, the drawing's elements, the fields, and the
// table of the elements (null where it is hidden).
export function showing() {
    const output = document.getElementById('stdout');
    const part = document.getElementById('elements-part');
    return {
        stdout: output.textContent,
        status: Number(output.dataset.status),
        hash: location.hash,
        link: document.getElementById('link').href,
        command: document.getElementById('command').textContent,
        said: document.getElementById('status').textContent,
        drawingNote: document.getElementById('drawing-note').textContent,
        elements: [...document.querySelectorAll('#drawing [data-index]')].map((e) => {
            const printed = {};
            for (const key of ['x', 'y', 'z', 'depth', 'range']) {
                if (e.dataset[key] !== undefined) {
                    printed[key] = e.dataset[key];
                }
            }
            return {
                index: Number(e.dataset.index), printed, cx: Number(e.getAttribute('cx')), cy: Number(e.getAttribute('cy')),
                hidden: e.getAttribute('visibility') === 'hidden',
            };
        }),
        plot: (([x, y, width, height]) => ({ x, y, width, height }))(
            ['x', 'y', 'width', 'height'].map((name) => Number(document.querySelector('#drawing .plot')?.getAttribute(name)))),
        values: [...document.querySelectorAll('#fields input')].map((input) => input.value),
        table: part.hidden ? null : [...document.querySelectorAll('#elements-body tr')]
            .map((row) => [...row.cells].map((cell) => cell.textContent)),
    };
}
export function shown(page) {
    return page.evaluate(showing);
}

// Runs in the page: each fragment in turn, and what the page shows after
// its run (show), with what more (or null) finds. The page runs on the
// hashchange event, and so before a listener of it added after the page's
// own; a fragment that the page shows already (the same run twice
// running) changes nothing and runs nothing.
async function runEach(show, more, hashes, timeout) {
    const shownAfter = [];
    for (const hash of hashes) {
        if (location.hash !== hash) {
            await new Promise((resolve, reject) => {
                const timer = setTimeout(() => reject(new Error(`waited ${timeout / 1000} s for the run of ${hash}, in vain`)), timeout);
                addEventListener('hashchange', () => {
                    clearTimeout(timer);
                    resolve();
                }, { once: true });
                location.hash = hash;
            });
        }
        shownAfter.push({ ...show(), more: more === null ? null : more() });
    }
    return shownAfter;
}

// Opens each of hashes in turn in the open page, as a link followed there
// does, and returns what the page shows after each (shown's, and more's
// in .more, if a function to run in the page is given): in one call to the
// page, where a call for each run and each wait cost a browser more than
// the run.
export function showEach(page, hashes, more = null) {
    return waitFor(`the page to make ${hashes.length} runs through its link`,
        page.evaluate(`(${runEach})(${showing}, ${more ?? 'null'}, ${JSON.stringify(hashes)}, ${patience})`));
}

// The drawing must place every element at its printed coordinates: one
// scale for both axes, x growing to the left and y up for flatsag, range to
// the right and depth down for hangsag.
export function checkPlacement(program, elements, what) {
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

// A printed coordinate as the table and the readout show it: without the
// zeros that pad hangsag's, with its unit.
export const unpadded = (printed) => `${printed.replace(/^(-?)0+(?=[0-9])/, '$1')} m`;

// The run the page shows is the native program's: its bytes and exit
// status; one element drawn per element printed, carrying its printed
// coordinates and its index, placed at them; the table of the elements
// with exactly a row for each, index and coordinates, and none left from a
// run before (hidden where nothing is printed); every element drawn inside
// the plot; and the exit status, and an empty drawing, said in words.
export function checkRun(program, args, got, what) {
    const expected = runNative(program, args);
    let ok = expectEqual(got.stdout, expected.stdout, `${what}: the output`);
    ok = expectEqual(got.status, expected.status, `${what}: the exit status`) && ok;
    const printed = expected.status === 0 ? printedElements(program, expected.stdout) : [];
    ok = expectEqual(got.elements.map((e) => e.printed), printed, `${what}: the elements drawn`) && ok;
    ok = expectEqual(got.elements.map((e) => e.index), printed.map((e, i) => i), `${what}: the elements' indices`) && ok;
    const rows = printed.map((e, i) => [String(i), ...Object.values(e).map(unpadded)]);
    ok = expectEqual(got.table, rows.length > 0 ? rows : null, `${what}: the table of the elements`) && ok;
    // What the page says of the run, in words a user reads.
    ok = expectEqual(got.said, expected.status === 0 ? `${program} exited with status 0.`
        : `${program} exited with status ${expected.status}: it prints no ${program === 'flatsag' ? 'positions' : 'rows'}.`,
    `${what}: what the page says of the exit status`) && ok;
    if (printed.length === 0) {
        ok = expectEqual(got.drawingNote, expected.status === 0 ? 'No elements to draw.' : 'Nothing to draw: the program refused.',
            `${what}: what the page says of the drawing`) && ok;
    }
    checkPlacement(program, got.elements, what);
    // Every element drawn lies in the plot (to within rounding: one at its
    // edge may lie 1e-4 px beyond it).
    const { x, y, width, height } = got.plot;
    const outside = got.elements.filter((e) => !e.hidden
        && !(e.cx >= x - 0.01 && e.cx <= x + width + 0.01 && e.cy >= y - 0.01 && e.cy <= y + height + 0.01));
    ok = expectEqual(outside.map((e) => e.index), [], `${what}: elements drawn outside the plot`) && ok;
    return ok;
}
