// axe-core finds no accessibility violation on either program, in the
// light and the dark scheme, full width and 360 px wide, in each browser
// (Firefox's dark scheme in a Firefox of the run's own: darkPage); the
// table's last column lies beside its scroll bar, not under it; in the dark
// scheme no scroll bar of the output or the table is drawn light; and the
// screenshots of both programs, so, go into OUT, to be looked at. The
// browser lays out the table only near the window (style.css), so the
// table is brought into view before its box is measured, and each
// screenshot of the whole page is shot in a window as tall as the page.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { darkPage, expectEqual, fail, fragment, newPage, open, pageUrl, run, until } from './harness.mjs';
import { decodePng } from './png.mjs';

// The scroll bars of element (a selector) in page: the boxes, within the
// element's border box, between its padding box and its border, where the
// browser draws them (none where it hides them, as headless Chromium does).
function scrollBars(page, selector) {
    return page.evaluate((s) => {
        const e = document.querySelector(s);
        const style = getComputedStyle(e);
        const [left, top] = [parseFloat(style.borderLeftWidth), parseFloat(style.borderTopWidth)];
        const across = e.offsetWidth - e.clientWidth - left - parseFloat(style.borderRightWidth);
        const down = e.offsetHeight - e.clientHeight - top - parseFloat(style.borderBottomWidth);
        return [
            { x: left + e.clientWidth, y: top, width: across, height: e.clientHeight },
            { x: left, y: top + e.clientHeight, width: e.clientWidth, height: down },
        ].filter((bar) => bar.width >= 1 && bar.height >= 1);
    }, selector);
}

// The share of a box's pixels, in a screenshot of the element, that are
// light: each of red, green and blue above 200.
function lightShare(picture, { x, y, width, height }) {
    let light = 0;
    for (let py = Math.floor(y); py < Math.floor(y + height); ++py) {
        for (let px = Math.floor(x); px < Math.floor(x + width); ++px) {
            const [r, g, b] = picture.at(px, py);
            light += r > 200 && g > 200 && b > 200 ? 1 : 0;
        }
    }
    return light / (Math.floor(width) * Math.floor(height));
}

// Waits until the browser has laid out the table of the elements, which it
// does only near the window: a cell is no longer skipped.
function untilTableLaidOut(page, what) {
    return until(page, `${what}: the table of the elements to be laid out`,
        () => document.querySelector('#elements-body td').checkVisibility({ contentVisibilityAuto: true }));
}

export async function check() {
    const require = createRequire(import.meta.url);
    const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    const example = ['27', '0.', '213.', '7.89125', '34.5', '15.'];
    let shots = 0;
    let bars = 0;
    for (const scheme of ['light', 'dark']) {
        // Each program in one page whose width changes under it.
        for (const program of ['flatsag', 'hangsag']) {
            const checked = scheme === 'dark' ? await darkPage() : await newPage();
            const args = program === 'flatsag' ? example : ['21', '100.', '5.62475', '5.0', '10.'];
            await open(checked, pageUrl + fragment(program, args));
            expectEqual(await checked.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark',
                `${program}, ${scheme}: the page in the dark scheme`);
            // Evaluated, not put in as a script element, which the page's
            // policy would block.
            await checked.evaluate(axeSource);
            for (const width of [1280, 360]) {
                const what = `${program}, ${scheme}, ${width} px`;
                await checked.setViewport({ width, height: 900 });
                // The drawing follows the new width before the page is checked.
                await until(checked, `the drawing to be drawn ${width} px wide`, () => {
                    const svg = document.getElementById('drawing');
                    return Math.abs(Number(svg.getAttribute('viewBox').split(' ')[2]) - svg.getBoundingClientRect().width) < 2;
                });
                const violations = await checked.evaluate(async () => (await window.axe.run()).violations
                    .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join('; ')})`));
                for (const violation of violations) {
                    fail(`axe-core, ${what}: ${violation}`);
                }
                await checked.evaluate(() => document.getElementById('elements').scrollIntoView({ block: 'nearest' }));
                await untilTableLaidOut(checked, what);
                expectEqual(await checked.evaluate(() => {
                    const table = document.getElementById('elements');
                    return Math.max(0, table.scrollWidth - table.clientWidth);
                }), 0, `${what}: how much wider the table's columns are than its box, under its scroll bar or beyond`);
                if (scheme === 'dark') {
                    for (const selector of ['#stdout', '#elements']) {
                        const found = await scrollBars(checked, selector);
                        if (found.length === 0) {
                            continue;
                        }
                        const picture = decodePng(Buffer.from(await (await checked.$(selector)).screenshot()));
                        for (const bar of found) {
                            bars += 1;
                            const share = lightShare(picture, bar);
                            if (share > 0.05) {
                                fail(`${what}: ${(share * 100).toFixed(0)} % of the scroll bar of ${selector}, `
                                    + `${bar.width}×${bar.height} px at ${bar.x},${bar.y}, is light on the dark page`);
                            }
                        }
                    }
                }
                // From the top, where a phone's drawing, which stays at the top
                // of the screen, lies in its place; the whole page in the
                // window, the table with it.
                await checked.evaluate(() => window.scrollTo(0, 0));
                await checked.setViewport({ width, height: Math.max(900, await checked.evaluate(() => document.documentElement.scrollHeight)) });
                await untilTableLaidOut(checked, `${what}, the whole page in the window`);
                const name = `${program}${width === 360 ? '-360' : ''}${scheme === 'dark' ? '-dark' : ''}.png`;
                await checked.screenshot({ path: join(run.out, name), fullPage: true });
                shots += 1;
            }
            await checked.close();
        }
    }
    return `axe-core on both programs, light and dark; ${bars} scroll bars looked at; ${shots} screenshots in ${run.out}`;
}
