// The drawing of each program saved as SVG and as PNG, in each browser,
// from a page in the dark scheme where the browser can be set to one
// (Chromium), and from a window 360 px wide and one 1280 px wide: the files
// arrive under the run's name, and are the same from either window, drawn
// at a size of their own; the SVG parses, in the light scheme's colours,
// with each element's data-index, each number once, and ticks along both
// axes; the PNG is twice the SVG's size, and at least 1200 px wide. Both
// are compared with the page's drawing in a window where it has the saved
// drawing's width, pixel by pixel where its elements are: the SVG as the
// browser shows it, the PNG as saved. Each element is there in its colour,
// the first red, the last a ring, and the first's red nowhere else: a
// blank picture, or one whose elements moved, fails.
import { mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
    blankPage, expectEqual, fail, maxElem, newPage, openRun, patience, query, queryAll, run, shown, until,
} from './harness.mjs';
import { decodePng } from './png.mjs';

// The folder the browser saves into, made before the browser is told of it.
export function downloads(out) {
    const folder = join(out, 'saved');
    mkdirSync(folder, { recursive: true });
    return folder;
}

// The light scheme's colours (web/style.css, :root): --first, --accent (the
// elements and the line), --background.
const colours = { first: [0xb3, 0x26, 0x1e], accent: [0x1f, 0x5f, 0xa8], background: [0xff, 0xff, 0xff] };
const near = ([r, g, b, a], [R, G, B]) => a > 200 && Math.abs(r - R) <= 40 && Math.abs(g - G) <= 40 && Math.abs(b - B) <= 40;

// Compares a picture (a PNG's bytes) with the drawing on the page, drawing
// = { width, height, elements: [{ cx, cy }] } in the drawing's own units:
// the picture is the drawing scaled by its width, under a band that names
// the run. Each element's middle is in its colour: element 0 red, the ones
// between in the elements' blue, the last white in a blue ring; and red
// lies only about element 0 (its mark and its number).
function comparePicture(bytes, drawing, what) {
    const picture = decodePng(bytes);
    if (picture.error) {
        fail(`${what}: the picture cannot be read: ${picture.error}`);
        return;
    }
    const scale = picture.width / drawing.width;
    const band = picture.height / scale - drawing.height;
    if (!(band >= 0 && band <= 40)) {
        fail(`${what}: ${picture.width}×${picture.height} is not the drawing's ${drawing.width}×${drawing.height} scaled, with a heading`);
        return;
    }
    const place = ({ cx, cy }) => [cx * scale, (cy + band) * scale];
    const pixel = (x, y) => (x >= 0 && y >= 0 && x < picture.width && y < picture.height ? picture.at(Math.floor(x), Math.floor(y)) : [0, 0, 0, 0]);
    // The share of the pixels within radius (in the drawing's units) of
    // (x, y) that are near colour.
    const share = ([x, y], radius, colour) => {
        let [inside, matching] = [0, 0];
        const r = radius * scale;
        for (let px = Math.floor(x - r); px <= x + r; ++px) {
            for (let py = Math.floor(y - r); py <= y + r; ++py) {
                if (Math.hypot(px + 0.5 - x, py + 0.5 - y) <= r) {
                    inside += 1;
                    matching += near(pixel(px, py), colour) ? 1 : 0;
                }
            }
        }
        return matching / inside;
    };
    const last = drawing.elements.length - 1;
    const wrong = [];
    for (const [i, element] of drawing.elements.entries()) {
        const at = place(element);
        const colour = i === 0 ? 'first' : i === last ? 'background' : 'accent';
        if (share(at, i === last ? 2.5 : 3, colours[colour]) < 0.9) {
            wrong.push(`element ${i} at ${at.map((v) => v.toFixed(1)).join(',')} is not ${colour} (${pixel(...at).join(' ')})`);
        }
        if (i === last && i > 0) {
            // The ring, 2.5 wide at radius 5.5.
            const ring = Array.from({ length: 16 }, (e, k) => pixel(at[0] + 5.5 * scale * Math.cos(k * Math.PI / 8),
                at[1] + 5.5 * scale * Math.sin(k * Math.PI / 8))).filter((p) => near(p, colours.accent)).length;
            if (ring < 12) {
                wrong.push(`the last element's ring at ${at.map((v) => v.toFixed(1)).join(',')} is blue at ${ring} of 16 points`);
            }
        }
    }
    const [x0, y0] = place(drawing.elements[0]);
    let red = 0;
    let stray = null;
    for (let y = 0; y < picture.height; ++y) {
        for (let x = 0; x < picture.width; ++x) {
            if (near(picture.at(x, y), colours.first)) {
                red += 1;
                if (stray === null && Math.hypot(x + 0.5 - x0, y + 0.5 - y0) > 40 * scale) {
                    stray = `${x},${y}`;
                }
            }
        }
    }
    if (stray !== null) {
        wrong.push(`element 0's red at ${stray}, far from element 0 at ${x0.toFixed(1)},${y0.toFixed(1)}`);
    }
    if (wrong.length > 0) {
        fail(`${what}, ${picture.width}×${picture.height} (${red} red pixels), differs from the drawing in ${wrong.length} ways: `
            + `${wrong.slice(0, 4).join('; ')}${wrong.length > 4 ? '; …' : ''}`);
    }
}

// The runs saved: each program's usage example, and hangsag at the element
// limit (which a phone's drawing once numbered twice and gave two depth
// ticks), with the title the saved drawing must carry and the stem of its
// files' names.
const runs = () => [
    {
        program: 'flatsag', args: ['27', '0.', '213.', '7.89125', '34.5', '15.'], title: 'Map view from above, north up',
        stem: 'flatsag-27-0-213-7.89125-34.5-15',
    },
    {
        program: 'hangsag', args: ['21', '100.', '5.62475', '5.0', '10.'], title: 'Vertical section, depth growing downward',
        stem: 'hangsag-21-100-5.62475-5.0-10',
    },
    {
        program: 'hangsag', args: [String(maxElem), '1000', '10', '90', '160'], title: 'Vertical section, depth growing downward',
        stem: `hangsag-${maxElem}-1000-10-90-160`,
    },
];

export async function check() {
    const saving = await newPage();
    const folder = downloads(run.out);
    if (run.browserName === 'chromium') {
        await saving.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    }
    // Chromium writes into NAME.crdownload, Firefox into NAME.part, and
    // either may reserve the file's name first: a file has arrived once no
    // download is in progress in the folder and the file holds the same
    // bytes twice running.
    const arrived = async (name) => {
        let before = null;
        for (let waited = 0; waited < patience; waited += 100) {
            await new Promise((resolve) => { setTimeout(resolve, 100); });
            let bytes = null;
            try {
                bytes = readFileSync(join(folder, name));
            } catch {
                continue;
            }
            const writing = readdirSync(folder).some((file) => /\.(crdownload|part)$/.test(file));
            if (!writing && bytes.length > 0 && before !== null && bytes.equals(before)) {
                return bytes;
            }
            before = bytes;
        }
        fail(`waited ${patience / 1000} s for the file ${name} to arrive whole in ${folder}, in vain`);
        return null;
    };
    for (const [i, saved] of runs().entries()) {
        await saveAndCompare(saving, saved, i === 0, folder, arrived);
    }
    await saving.close();
    return `the drawings of ${runs().length} runs saved as SVG and PNG from two windows, into ${folder}`;
}

// Sets the window's size, and waits for the drawing to be drawn to its
// new width.
async function resize(page, width, height) {
    await page.setViewport({ width, height });
    await until(page, `the drawing to be drawn to its width in a window ${width} px wide`, () => {
        const svg = document.getElementById('drawing');
        return Math.abs(Number(svg.getAttribute('viewBox').split(' ')[2]) - svg.getBoundingClientRect().width) < 1;
    });
}

// The drawing on the page: its size in its own units, and its elements.
async function pageDrawing(page) {
    const drawing = await query(page, '#drawing', (svg) => {
        const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
        return { width, height, onScreen: svg.getBoundingClientRect().width };
    });
    drawing.elements = (await shown(page)).elements;
    return drawing;
}

async function saveAndCompare(saving, { program, args, title, stem }, first, folder, arrived) {
    const what = `${program} ${args.join(' ')}`;
    await openRun(saving, program, args, first);
    expectEqual(await queryAll(saving, '.save-drawing', (buttons) => buttons.map((b) => b.disabled)), [false, false],
        `${what}: the save buttons beside its drawing`);
    // Saved from a phone's window and from a laptop's.
    const files = [];
    for (const [width, height] of [[360, 780], [1280, 900]]) {
        await resize(saving, width, height);
        const saved = {};
        for (const format of ['svg', 'png']) {
            rmSync(join(folder, `${stem}.${format}`), { force: true });
            // In sight, where a phone's drawing, which stays at the top of
            // the screen, does not cover it.
            await query(saving, `#save-${format}`, (button) => button.scrollIntoView({ block: 'center' }));
            await saving.click(`#save-${format}`);
            saved[format] = await arrived(`${stem}.${format}`);
        }
        files.push({ width, ...saved });
    }
    if (files.some((file) => !file.svg || !file.png)) {
        return;
    }
    const [phone, laptop] = files;
    expectEqual(phone.svg.equals(laptop.svg), true, `${what}: the SVG saved from a window 360 px wide is the one saved from 1280`);
    expectEqual(phone.png.equals(laptop.png), true, `${what}: the PNG saved from a window 360 px wide is the one saved from 1280`);
    const svgFile = phone.svg;
    const pngFile = phone.png;

    const svgWidth = Number(/<svg [^>]*\bwidth="([0-9.]+)"/.exec(svgFile.toString('utf8'))?.[1]);
    // The page's drawing, in a window where it is as wide as the saved one
    // (one column, where the drawing's width follows the window's).
    await resize(saving, 360, 780);
    const narrow = await pageDrawing(saving);
    await resize(saving, Math.round(360 + svgWidth - narrow.width), 900);
    const drawing = await pageDrawing(saving);
    const count = drawing.elements.length;
    if (!expectEqual(drawing.width, svgWidth, `${what}: the width of the page's drawing in a window made to give it the saved width`)) {
        return;
    }


    // Read as a file of its own is read: in a blank page, outside the
    // page's policy, which would block the file's own style; and shown
    // there, to compare with the drawing.
    const viewer = await blankPage();
    const parsed = await viewer.evaluate((text) => {
        const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
        document.body.style.margin = '0';
        const host = document.createElement('div');
        host.append(document.importNode(doc.documentElement, true));
        document.body.append(host);
        const svg = host.firstElementChild;
        const fill = (selector) => getComputedStyle(svg.querySelector(selector)).fill;
        return {
            errors: doc.getElementsByTagName('parsererror').length,
            size: [Number(svg.getAttribute('width')), Number(svg.getAttribute('height'))],
            indices: [...svg.querySelectorAll('[data-index]')].map((e) => Number(e.dataset.index)),
            places: [...svg.querySelectorAll('[data-index]')].map((e) => [e.getAttribute('cx'), e.getAttribute('cy')].map(Number)),
            heading: svg.querySelector('.heading')?.textContent,
            axis: fill('.axis-label'),
            first: fill('.element.first'),
            numbers: [...svg.querySelectorAll('.numbers text')].flatMap((t) => t.textContent.split(', ')),
            ticks: ['across', 'up'].map((axis) => svg.querySelectorAll(`.ticks .${axis}`).length),
            title: svg.querySelector('.title')?.textContent,
        };
    }, svgFile.toString('utf8'));

    expectEqual(parsed.errors, 0, `${what}: the saved SVG parses`);
    expectEqual(parsed.indices, Array.from({ length: count }, (e, i) => i), `${what}: the saved SVG's data-index`);
    expectEqual(parsed.places, drawing.elements.map((e) => [e.cx, e.cy]), `${what}: the saved SVG's elements, where the drawing of its width has them`);
    expectEqual(parsed.heading, what, `${what}: the saved SVG's heading`);
    expectEqual(parsed.title, title, `${what}: the saved SVG's title`);
    // The light scheme's --text and --first, whatever the page's.
    expectEqual([parsed.axis, parsed.first], ['rgb(27, 31, 36)', 'rgb(179, 38, 30)'], `${what}: the saved SVG's colours`);
    // Element 0, the last, and at least every 10th between.
    const every10th = Array.from({ length: Math.ceil((count - 1) / 10) }, (e, k) => String(10 * k));
    const missing = [...every10th, String(count - 1)].filter((n) => !parsed.numbers.includes(n));
    if (missing.length > 0 || parsed.ticks.some((ticks) => ticks < 3)) {
        fail(`${what}: the saved SVG lacks numbers or ticks: it numbers ${parsed.numbers.join(' ')}, not ${missing.join(' ')}; `
            + `${parsed.ticks.join(' and ')} ticks across and up`);
    }
    expectEqual(parsed.numbers.filter((n, k) => parsed.numbers.indexOf(n) !== k), [], `${what}: the saved SVG's numbers given twice`);
    const shot = await (await viewer.$('svg')).screenshot();
    comparePicture(Buffer.from(shot), drawing, `${what}: the saved SVG as shown`);
    await viewer.close();

    expectEqual(pngFile.subarray(1, 4).toString('latin1'), 'PNG', `${what}: the saved PNG's signature`);
    const size = [pngFile.readUInt32BE(16), pngFile.readUInt32BE(20)];
    if (!(size[0] === 2 * parsed.size[0] && size[1] === 2 * parsed.size[1] && size[0] >= 1200)) {
        fail(`${what}: the saved PNG is ${size.join('×')}, the saved SVG ${parsed.size.join('×')}`);
    }
    comparePicture(pngFile, drawing, `${what}: the saved PNG`);
}
