// Prints the web page sagtools.html to PDF on A4, in Chromium and in
// Firefox, and checks the text in the PDF, as pdftotext -layout reads it,
// against the native programs: the paper carries the command line, the
// whole output (every line of a position list of as many elements as the
// programs lay out, every value of both of hangsag's rows of as many,
// wrapped rather than cut), the drawing, scaled to the page, and the fields
// as text; and none of the page's controls. Page by page: no page is blank
// (a refusal once gave a blank second page), and the heading "Drawing" is
// on the page of what it heads, the drawing or the note that there is none
// (at the element limit it once ended a page, the drawing alone on the
// next).
//
//   node run.mjs print BROWSER EXECUTABLE PAGE LISTS FLATSAG HANGSAG OUT --pdftotext=PDFTOTEXT
//
// OUT receives the PDFs. Run by run.mjs as the subject print.
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fail, maxElem, newPage, open, pageUrl, patience, run, runNative, waitFor } from './harness.mjs';

// The words of a text, in order: the PDF's lines break where the page
// wraps them, and pdftotext spaces them as it likes (and gives Firefox's
// ligatures, "ﬁ", as they are, so they are read as their letters).
const words = (text) => text.normalize('NFKC').split(/\s+/).filter((word) => word !== '');
function holdsInOrder(haystack, needle) {
    for (let start = haystack.indexOf(needle[0]); start >= 0; start = haystack.indexOf(needle[0], start + 1)) {
        if (needle.every((word, i) => haystack[start + i] === word)) {
            return true;
        }
    }
    return false;
}

const runs = () => [
    { program: 'flatsag', args: [String(maxElem), '0', '100', '1', '0', '16'], fields: [`1 nElem ${maxElem}`, '3 depth (m) 100', '6 bow (m) 16'] },
    { program: 'hangsag', args: [String(maxElem), '0', '1', '0', '16'], fields: [`1 nElem ${maxElem}`, '2 Z0 (m) 0', '4 tilt (°) 0'] },
    { program: 'hangsag', args: [String(maxElem), '1000', '10', '90', '160'], fields: [`1 nElem ${maxElem}`, '2 Z0 (m) 1000', '5 bow (m) 160'] },
    // A field given as empty text, and one not given.
    { program: 'hangsag', args: ['5', ''], fields: ["2 Z0 (m) '' (empty)", '3 dr (m) not given'] },
    // A bow too large.
    { program: 'flatsag', args: ['3', '0', '0', '1', '0', '9'], fields: ['6 bow (m) 9'] },
];

// What only the drawing itself says, at its foot: its horizontal axis's
// label.
const drawingFoot = { flatsag: 'x (m), west to the left', hangsag: 'range from the first element (m)' };

export async function check() {
    for (const [k, { program, args, fields }] of runs().entries()) {
        const what = `${program} ${args.join(' ')}`;
        const page = await newPage();
        const hash = `#p=${program}${args.map((arg) => `&a=${encodeURIComponent(arg)}`).join('')}`;
        await open(page, pageUrl + hash);
        const pdf = await waitFor(`${what} to print to PDF`, page.pdf({ format: 'A4', printBackground: false, timeout: patience }));
        const pdfPath = join(run.out, `${k + 1}-${program}.pdf`);
        writeFileSync(pdfPath, pdf);
        const text = spawnSync(run.pdftotext, ['-layout', pdfPath, '-'], { encoding: 'utf8' }).stdout.normalize('NFKC');
        const printed = words(text);
        const expected = runNative(program, args);

        // Page by page (pdftotext ends each with a form feed): none blank,
        // and "Drawing" on one page, with what it heads.
        const pages = text.split('\f').slice(0, -1);
        const blank = pages.flatMap((page, i) => (words(page).length === 0 ? [i + 1] : []));
        if (pages.length === 0 || blank.length > 0) {
            fail(`${what}: of ${pages.length} pages on paper, ${blank.length} blank (${blank.join(', ')})`);
        }
        const headed = pages.flatMap((page, i) => (page.split('\n').some((line) => line.trim() === 'Drawing') ? [i + 1] : []));
        const heads = expected.status === 0 ? drawingFoot[program] : 'Nothing to draw: the program refused.';
        if (headed.length !== 1 || !holdsInOrder(words(pages[headed[0] - 1]), words(heads))) {
            fail(`${what}: the heading "Drawing" is on pages ${headed.join(', ') || 'none'} of ${pages.length}, `
                + `and "${heads}" ${pages.flatMap((page, i) => (holdsInOrder(words(page), words(heads)) ? [i + 1] : [])).join(', ') || 'on none'}`);
        }

        // Every line of the output, every value in it, in order.
        if (!holdsInOrder(printed, words(expected.stdout))) {
            const missing = words(expected.stdout).filter((word) => !printed.includes(word));
            fail(`${what}: the paper does not carry the whole output in order (missing ${missing.slice(0, 5).join(' ') || 'none, but out of order'})`);
        }
        if (program === 'flatsag' && expected.status === 0) {
            const lines = text.split('\n').map((line) => words(line).join(' '));
            const listed = expected.stdout.split('\n').slice(1, -1).filter((line) => !lines.includes(words(line).join(' ')));
            if (listed.length > 0) {
                fail(`${what}: ${listed.length} lines of the list are not lines on paper, such as ${listed[0].trim()}`);
            }
        }
        const command = [program, ...args.map((arg) => (arg === '' ? "''" : arg))];
        if (!holdsInOrder(printed, command)) {
            fail(`${what}: the paper does not carry the command line`);
        }
        for (const field of fields) {
            if (!holdsInOrder(printed, words(field))) {
                fail(`${what}: the paper does not carry the field as "${field}"`);
            }
        }
        for (const control of ['Copy the output', 'Download the output', 'Link to this run', 'Copy the command line', 'Start again', 'Point at or focus']) {
            if (holdsInOrder(printed, words(control))) {
                fail(`${what}: the paper carries "${control}"`);
            }
        }
        // The drawing, when there is one, fits an A4 page (210 by 297 mm, at
        // 96 px to the inch) laid out for print: in Chromium, which
        // puppeteer can lay out for print (the page by page checks above
        // hold the drawing on one page in either browser).
        if (run.browserName !== 'chromium') {
            await page.close();
            continue;
        }
        await page.emulateMediaType('print');
        await page.setViewport({ width: 794, height: 1123 });
        const fit = await page.evaluate(() => {
            const drawing = document.getElementById('drawing').getBoundingClientRect();
            return { drawing: drawing.width, height: drawing.height, page: document.body.getBoundingClientRect().width };
        });
        if (expected.status === 0 && !(fit.drawing > 0 && fit.drawing <= fit.page + 1 && fit.height <= 1123)) {
            fail(`${what}: the drawing is ${fit.drawing} by ${fit.height} px on a page ${fit.page} px wide`);
        }
        if (expected.status === 0 && !text.includes(program === 'flatsag' ? 'Map view from above' : 'Vertical section')) {
            fail(`${what}: the paper carries no drawing's title`);
        }
        await page.close();
    }
    return `${runs().length} runs printed to PDF`;
}
