// axe-core finds no accessibility violation on either program, in the
// light and the dark scheme (Chromium; puppeteer cannot set Firefox's
// scheme), full width and 360 px wide; and the screenshots of both
// programs, so, go into OUT (docs/sagtools-page.png is Chromium's
// flatsag.png).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { fail, fragment, newPage, open, pageUrl, run, until } from './harness.mjs';

export async function check() {
    // Each program in one page whose width and scheme change under it.
    const require = createRequire(import.meta.url);
    const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    const schemes = run.browserName === 'chromium' ? ['light', 'dark'] : ['light'];
    const example = ['27', '0.', '213.', '7.89125', '34.5', '15.'];
    let shots = 0;
    for (const program of ['flatsag', 'hangsag']) {
        const checked = await newPage();
        const args = program === 'flatsag' ? example : ['21', '100.', '5.62475', '5.0', '10.'];
        await open(checked, pageUrl + fragment(program, args));
        // Evaluated, not put in as a script element, which the page's policy
        // would block.
        await checked.evaluate(axeSource);
        for (const scheme of schemes) {
            if (run.browserName === 'chromium') {
                await checked.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            }
            for (const width of [1280, 360]) {
                await checked.setViewport({ width, height: 900 });
                // The drawing follows the new width before the page is checked.
                await until(checked, `the drawing to be drawn ${width} px wide`, () => {
                    const svg = document.getElementById('drawing');
                    return Math.abs(Number(svg.getAttribute('viewBox').split(' ')[2]) - svg.getBoundingClientRect().width) < 2;
                });
                const violations = await checked.evaluate(async () => (await window.axe.run()).violations
                    .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join('; ')})`));
                for (const violation of violations) {
                    fail(`axe-core, ${program}, ${scheme}, ${width} px: ${violation}`);
                }
                const name = `${program}${width === 360 ? '-360' : ''}${scheme === 'dark' ? '-dark' : ''}.png`;
                await checked.screenshot({ path: join(run.out, name), fullPage: true });
                shots += 1;
            }
        }
        await checked.close();
    }
    return `axe-core on both programs; ${shots} screenshots in ${run.out}`;
}
