// What the page asks of the browser, and of the user's hands:
//
// - its WASI gives exactly the functions the module imports, once the
//   page's gzipped module is inflated, and a memory;
// - from a web server, it works and asks for nothing but itself (every
//   request is counted);
// - from the program's choice, Tab reaches every field and button, and the
//   drawing once, at its first element, where the arrow keys go on to the
//   next; and an element reached so tells where it lies;
// - where its module cannot run (no WebAssembly), or scripts are off, the
//   page still shows its form and all, as it stands: the style hides them
//   only until the first run is in them.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import {
    blankPage, checkRun, countRequest, expectEqual, fail, newPage, open, pageUrl, patience, query, run, shown, waitFor,
} from './harness.mjs';

// Whether the form, the output, the drawing and the footer are shown.
const partsShown = (page) => page.evaluate(() => ['main', 'footer'].map((name) => getComputedStyle(document.querySelector(name)).display !== 'none'));

// The page without WebAssembly, which throws as its module starts, and with
// scripts off: pages of the test's own, since the page's errors are meant.
async function checkShownWithoutRun() {
    const page = await blankPage();
    await page.setViewport({ width: 1280, height: 900 });
    await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await waitFor('the page without WebAssembly to load', page.goto(pageUrl, { timeout: patience }));
    await waitFor('the page without WebAssembly to show itself as it stands (html[data-shown])',
        page.waitForSelector('html[data-shown]', { timeout: patience }));
    expectEqual(await partsShown(page), [true, true], 'the form and all, and the footer, shown without WebAssembly');
    await page.close();
    // Scripts off: in Chromium, since puppeteer cannot turn Firefox's off.
    if (run.browserName !== 'chromium') {
        return;
    }
    const off = await blankPage();
    await off.setJavaScriptEnabled(false);
    await waitFor('the page with scripts off to load', off.goto(pageUrl, { timeout: patience }));
    expectEqual(await partsShown(off), [true, true], 'the form and all, and the footer, shown with scripts off');
    await off.close();
}

export async function check() {
    const page = await newPage();
    await open(page, pageUrl);
    const functions = await page.evaluate(async () => {
        const { wasiFunctionNames } = globalThis.sagtoolsModules['wasi.mjs'];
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
    await page.close();

    // From a web server: the page works and asks for nothing but itself.
    const server = createServer((request, response) => {
        if (request.url === '/sagtools.html') {
            response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            response.end(readFileSync(run.pagePath));
        } else {
            countRequest(`http://localhost${request.url}`);
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => { server.listen(0, '127.0.0.1', resolve); });
    const served = await newPage();
    served.allowedUrl = `http://127.0.0.1:${server.address().port}/sagtools.html`;
    await open(served, `${served.allowedUrl}#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2`);
    checkRun('flatsag', ['3', '5', '50', '10', '0', '2'], await shown(served), 'the page from a web server');

    // The keyboard alone: from the program's choice, Tab reaches every
    // field and button, and the drawing once, at element 0; there the
    // arrow key goes on to element 1, which tells where it lies.
    await open(served, `${served.allowedUrl}#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2`);
    server.close();
    await served.focus('input[value="flatsag"]');
    const reached = [];
    for (let i = 0; i < 40 && reached.at(-1) !== 'save-png'; ++i) {
        await served.keyboard.press('Tab');
        reached.push(await served.evaluate(() => {
            const e = document.activeElement;
            return e.id || (e.dataset.index !== undefined ? `element ${e.dataset.index}` : e.tagName);
        }));
    }
    for (const id of ['argument-1', 'argument-6', 'example', 'stdout', 'copy-output', 'download', 'link', 'copy-command', 'elements',
        'element 0', 'save-svg', 'save-png']) {
        if (!reached.includes(id)) {
            fail(`Tab never reaches ${id}: it reaches ${reached.join(', ')}`);
        }
    }
    expectEqual(reached.filter((id) => id.startsWith('element ')), ['element 0'], 'the elements of the drawing that Tab stops on');
    await served.focus('input[value="flatsag"]');
    for (let i = 0; i < 40 && await served.evaluate(() => document.activeElement.dataset.index === undefined); ++i) {
        await served.keyboard.press('Tab');
    }
    await served.keyboard.press('ArrowRight');
    expectEqual(await query(served, '#readout', (e) => e.textContent), 'element 1: x 2.00 m, y 14.80 m, z 50.00 m',
        'what element 1 shows when the arrow key reaches it from element 0');
    await checkShownWithoutRun();
    return 'its WASI, served, by keyboard, and shown where it cannot run';
}
