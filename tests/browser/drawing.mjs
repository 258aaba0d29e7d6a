// The drawing at every scale, each through the page's link as a user
// opens it, full width and 360 px wide: its tick labels neither meet nor
// repeat along an axis, its grid covers the plot, and no attribute is no
// number; each element's number, where it is numbered, once, and element 0
// and the last always, inside the plot and clear of its frame; element 0
// drawn again on top and the last apart; the readout beside the element
// focused, inside the drawing, over no element's number; hangsag's sea
// surface exactly at depth 0; on a phone, a field focused, by Tab or
// otherwise, or typed into, in sight below the drawing, and no empty band
// after a refusal. A drawing changed from each drawing before it is the
// drawing a fresh page makes. The drawing is one stop of Tab, with the
// arrow keys, Home and End from element to element, and pointing at an
// element shows it; after a refusal there is nothing to save, the save
// buttons look it, and the drawing takes no room; the file names of a
// run share one stem; and, in windows around each of the style's widths,
// the first drawing is drawn once, at the width the layout gives it, also
// where asking for localStorage throws.
import {
    changeFragment, checkRun, expectEqual, fail, fragment, maxElem, newPage, open, openRun, pageUrl, printedElements,
    patience, query, queryAll, runNative, showEach, shown, typeInto, unpadded, until, waitFor,
} from './harness.mjs';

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
        // Where each tick label stands for its tick: across, at its x; up, 4 px
        // above its baseline; and the axes' labels, which name an offset.
        const ticks = (selector, key, shift) => [...document.querySelectorAll(selector)]
            .map((t) => ({ text: t.textContent, at: Number(t.getAttribute(key)) - shift }));
        const axisLabels = [...document.querySelectorAll('#drawing .axis-label')];
        return {
            across: boxes('#drawing .ticks .across'), up: boxes('#drawing .ticks .up'), broken, uncovered,
            ticks: { across: ticks('#drawing .ticks .across', 'x', 0), up: ticks('#drawing .ticks .up', 'y', 4) },
            grid: { across: at(true), up: at(false) },
            axisLabels: {
                across: axisLabels.find((t) => !t.hasAttribute('transform'))?.textContent ?? '',
                up: axisLabels.find((t) => t.hasAttribute('transform'))?.textContent ?? '',
            },
        };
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

// Each tick label names the value at its tick, on the scale the elements
// are drawn to, and a grid line runs through it: from element 0's printed
// coordinate and place, and the scale between it and the element furthest
// from it along the axis, where each label says its value exactly (no
// exponent: "4.19e+7" is a rounded value) and the values are small enough
// for doubles to place them to a hundredth of a pixel. An axis whose
// label states an offset ("x − 100000 (m)") labels its ticks relative to
// it. Returns how many labels it checked.
function checkTicks(program, elements, found, what) {
    const axes = program === 'flatsag'
        ? { across: ['x', 'cx', -1], up: ['y', 'cy', -1] } : { across: ['range', 'cx', 1], up: ['depth', 'cy', 1] };
    let checked = 0;
    for (const [axis, [key, place, sign]] of Object.entries(axes)) {
        const values = elements.map((e) => Number(e.printed[key]));
        const far = values.reduce((best, v, i) => (Math.abs(v - values[0]) > Math.abs(values[best] - values[0]) ? i : best), 0);
        const plain = /^-?[0-9]+(\.[0-9]+)?$/;
        const offsetText = /(−|\+) ([0-9.]+) \(m\)/.exec(found.axisLabels[axis]);
        const offset = offsetText === null ? 0 : (offsetText[1] === '−' ? 1 : -1) * Number(offsetText[2]);
        const labels = found.ticks[axis];
        if (far === 0 || !labels.every((l) => plain.test(l.text)) || Math.max(...values.map(Math.abs), Math.abs(offset)) > 1e12) {
            continue;
        }
        const scale = Math.abs(elements[far][place] - elements[0][place]) / Math.abs(values[far] - values[0]);
        const wrong = labels.filter(({ text, at }) => {
            const expected = elements[0][place] + sign * scale * (Number(text) + offset - values[0]);
            return Math.abs(at - expected) > 0.05 || !found.grid[axis].some((line) => Math.abs(line - at) < 0.02);
        });
        expectEqual(wrong.map((l) => `${l.text} at ${l.at}`), [], `${what}: tick labels ${axis} not at their value, or off the grid`
            + ` (${found.axisLabels[axis]}; element 0 at ${values[0]}, ${elements[0][place]})`);
        checked += labels.length;
    }
    return checked;
}

// Windows around each of the style's widths: a phone's; one column, below
// 60rem (960 px), up to 959 px; two from 960 px, the body not yet at its
// 76rem (1216 px) at 1240 px with its padding and a gutter, and past it at
// 1280 px and wider. Taken narrow and wide in turn, as the gutter kept from
// the open before holds for any window.
const windowWidths = [360, 1600, 700, 1400, 959, 1280, 960, 1240, 961];

// Set in a page before its own scripts: when the page's ResizeObserver
// reports the drawing laid out, and the width, rounded as the page rounds
// it. Where storage is to throw, as in a sandboxed frame, asking for
// localStorage throws.
function watchDrawing(storageThrows) {
    window.laidOut = [];
    const Observer = window.ResizeObserver;
    window.ResizeObserver = class extends Observer {
        constructor(callback) {
            super((entries, observer) => {
                const at = performance.now();
                window.laidOut.push(...entries.map((entry) => ({ at, width: Math.round(entry.contentRect.width) })));
                callback(entries, observer);
            });
        }
    };
    if (storageThrows) {
        Object.defineProperty(window, 'localStorage', {
            configurable: true,
            get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
        });
    }
}

// Opens the page width px wide in page, anew: after about:blank, so that
// it is a load of its own, with nothing of the open before left in the
// page but what the page kept in storage. Gives, once the page's
// ResizeObserver has reported the drawing laid out, the width it reported;
// whether the first drawing was drawn again for it: the page then moves its
// mark first-drawing to the drawing made in the observer's report; and the
// drawing's width on the page.
async function firstDrawing(page, width) {
    // In front, as a page in a window of its own is: a browser lays out no
    // page behind another, and its ResizeObserver reports nothing.
    await page.bringToFront();
    await waitFor('about:blank to load', page.goto('about:blank', { timeout: patience }));
    if (page.viewport()?.width !== width) {
        await page.setViewport({ width, height: 900 });
    }
    await open(page, pageUrl + fragment('flatsag', ['27', '0.', '213.', '7.89125', '34.5', '15.']));
    // Waited for in the page, and read there in the same call.
    return waitFor(`the drawing of the page ${width} px wide to be laid out (its ResizeObserver to report a width)`,
        page.evaluate(async ([what, timeout]) => {
            for (const started = performance.now(); !window.laidOut.some((r) => r.width > 0);) {
                if (performance.now() - started > timeout) {
                    throw new Error(`waited ${timeout / 1000} s for ${what}, in vain`);
                }
                await new Promise((resolve) => { setTimeout(resolve, 10); });
            }
            const report = window.laidOut.find((r) => r.width > 0);
            const marks = performance.getEntriesByName('first-drawing');
            let storageThrew = false;
            try {
                storageThrew = localStorage === null;
            } catch {
                storageThrew = true;
            }
            return {
                laidOut: report.width,
                drawnAgain: marks.length !== 1 || marks[0].startTime >= report.at,
                onPage: Math.round(document.getElementById('drawing').getBoundingClientRect().width),
                storageThrew,
            };
        }, [`the drawing of the page ${width} px wide to be laid out`, patience]));
}

// The first drawing takes its width from the window's without asking the
// layout: from ruledWidth in web/main.mjs, the widths of web/style.css
// written again, less the scroll bar's gutter the page measured when last
// opened in this browser. Where they disagree, the page draws again once
// laid out, and the first drawing comes later. So, at every width around
// the style's rules, each opened twice, every open after the first, with
// the gutter kept, draws once, at the width the layout gives the drawing.
// Where storage throws, the page works as well, at that width.
//
// Each open loads the page anew, in one of two pages that take turns: each
// width is opened first in one and then in the other, so that the gutter
// kept must be the browser's, not a page's (in its session storage, say).
// A page loaded again in a window it had costs a browser half of what it
// costs in a new window, or less.
async function checkFirstDrawingWidth() {
    const pages = [await newPage(), await newPage()];
    const watching = [];
    for (const page of pages) {
        watching.push(await page.evaluateOnNewDocument(watchDrawing, false));
    }
    let first = true;
    for (const width of windowWidths) {
        for (const [k, open] of ['first', 'second'].entries()) {
            const { laidOut, drawnAgain } = await firstDrawing(pages[k], width);
            if (drawnAgain && !first) {
                fail(`a window ${width} px wide, opened the ${open} time with the gutter kept: the first drawing was drawn again `
                    + `once laid out, ${laidOut} px wide: ruledWidth in web/main.mjs, less the gutter kept, gives it another width `
                    + 'than web/style.css does (the two must state the same widths)');
            }
            first = false;
        }
    }
    await pages[1].close();
    const [throwing] = pages;
    await throwing.removeScriptToEvaluateOnNewDocument(watching[0].identifier);
    await throwing.evaluateOnNewDocument(watchDrawing, true);
    const { laidOut, onPage, storageThrew } = await firstDrawing(throwing, 1280);
    expectEqual(storageThrew, true, 'whether asking for localStorage throws, in the page where it is to');
    expectEqual(onPage, laidOut, 'the drawing\'s width where asking for localStorage throws, against the layout\'s');
    await throwing.close();
}

export async function check() {
    const example = ['27', '0.', '213.', '7.89125', '34.5', '15.'];
    const drawingCases = [
        // Long labels close together: an offset, and short ticks from it.
        { program: 'flatsag', args: ['5', '100000', '0', '0.5', '90', '0.2'], offset: /^x \+ 100000 \(m\)/ },
        // Each y label would read 1e+300; and 1e300 + 4 is 1e300, so all
        // five are printed, and drawn, at one point.
        { program: 'flatsag', args: ['5', '1e300', '0', '1', '0', '0'], together: 5 },
        // Eleven labels would read 4.19e+7, for as many elements as the
        // programs lay out.
        { program: 'flatsag', args: [String(maxElem), '-5e7', '10', '2', '123', '20'] },
        // Near the largest double, where all are printed alike: ticks on both
        // axes, only where doubles are.
        { program: 'flatsag', args: [String(maxElem), '1.7976931348623157e308', '1e308', '1', '0', '0'], together: maxElem },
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
        // The changing page makes the runs one after another, in one call
        // (showEach); two fresh pages load each run anew, side by side, after
        // about:blank, so that nothing of the run before is left in them.
        const changing = await newPage();
        await openRun(changing, runs[0].program, runs[0].args, true);
        const changed = [await changing.evaluate(markup),
            ...(await showEach(changing, runs.slice(1).map(({ program, args }) => fragment(program, args)), markup)).map((r) => r.more)];
        const made = [];
        const freshPages = [await newPage(), await newPage()];
        let next = 0;
        await Promise.all(freshPages.map(async (fresh) => {
            for (let i = next++; i < runs.length; i = next++) {
                await waitFor('about:blank to load', fresh.goto('about:blank'));
                await open(fresh, pageUrl + fragment(runs[i].program, runs[i].args));
                made[i] = await fresh.evaluate(markup);
            }
        }));
        for (const [i, { program, args }] of runs.entries()) {
            if (changed[i] !== made[i]) {
                let at = 0;
                while (changed[i][at] === made[i][at]) {
                    at += 1;
                }
                const before = i === 0 ? 'nothing' : `${runs[i - 1].program} ${runs[i - 1].args.join(' ')}`;
                fail(`${program} ${args.join(' ')}: the drawing changed from ${before} differs from`
                    + ` a fresh page's at "${changed[i].slice(Math.max(0, at - 60), at + 60)}", where it has`
                    + ` "${made[i].slice(Math.max(0, at - 60), at + 60)}"`);
            }
        }
        await changing.close();
        await Promise.all(freshPages.map((fresh) => fresh.close()));
    }

    for (const width of [1280, 360]) {
        const drawn = await drawingPage(width);
        for (const [i, { program, args, offset, warning, together }] of drawingCases.entries()) {
            const what = `${program} ${args.join(' ')}, ${width} px`;
            await openRun(drawn, program, args, i === 0);
            const got = await shown(drawn);
            checkRun(program, args, got, what);
            const ticked = checkTicks(program, got.elements, await checkDrawingText(drawn, what), what);
            if (ticked === 0 && (args === example || offset)) {
                fail(`${what}: no tick label whose value could be checked`);
            }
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
            // Every number names an element, and no element twice.
            const strays = marks.numbers.filter((number, k) => !/^(0|[1-9][0-9]*)$/.test(number) || Number(number) >= marks.count
                || marks.numbers.indexOf(number) !== k);
            expectEqual(strays, [], `${what}: numbers that name no element, or an element numbered again (${marks.numbers.join(' ')})`);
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
                // Element 0's printed coordinates, without hangsag's padding
                // zeros.
                const shared = together ? `, one of ${together} elements drawn at this point` : '';
                const first = printedElements(program, runNative(program, args).stdout)[0];
                const where = Object.entries(first).map(([key, value]) => `${key} ${unpadded(value)}`).join(', ');
                expectEqual(readout.said, `element 0: ${where}${shared}`, `${what}: the readout`);
            }
            if (i === 0) {
                expectEqual(marks.svgTabIndex < 0, true, `${what}: the drawing itself out of the Tab order`);
            }
            // Each element's number lies inside the plot, clear of its frame
            // and of every element; and the readout of each element, focused in turn, covers no
            // other element's number (but for those drawn at its point).
            const numbered = await drawn.evaluate(() => {
                const svg = document.getElementById('drawing');
                const plot = svg.querySelector('.plot').getBoundingClientRect();
                const numbers = [...svg.querySelectorAll('.numbers text')].map((t) => ({ text: t.textContent, box: t.getBoundingClientRect() }));
                const meets = (p, q) => p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
                const shown = [...svg.querySelectorAll('.elements [data-index]:not([visibility="hidden"])')];
                const covered = [];
                for (const e of shown) {
                    e.focus();
                    const box = svg.querySelector('.readout').getBoundingClientRect();
                    const here = shown.filter((o) => o.getAttribute('cx') === e.getAttribute('cx') && o.getAttribute('cy') === e.getAttribute('cy'))
                        .map((o) => o.dataset.index);
                    covered.push(...numbers.filter((n) => meets(box, n.box) && !n.text.split(', ').some((k) => here.includes(k)))
                        .map((n) => `element ${e.dataset.index}'s readout covers ${n.text}`));
                }
                // An element's circle, less a pixel all round, and where a
                // number's digits lie: from its baseline up by their height,
                // 0.73 of the font's size (a text's box holds the font's
                // whole height, and each browser gives it its own).
                const circles = shown.map((e) => {
                    const r = e.getBoundingClientRect();
                    return { index: e.dataset.index, box: { left: r.left + 1, right: r.right - 1, top: r.top + 1, bottom: r.bottom - 1 } };
                });
                const digits = [...svg.querySelectorAll('.numbers text')].map((t) => {
                    const r = t.getBoundingClientRect();
                    const m = t.getScreenCTM();
                    const baseline = m.f + m.d * Number(t.getAttribute('y'));
                    return { text: t.textContent, box: { left: r.left, right: r.right, top: baseline - 0.73 * m.d * parseFloat(getComputedStyle(t).fontSize), bottom: baseline } };
                });
                return {
                    touching: numbers.filter(({ box }) => !(box.left >= plot.left + 1 && box.right <= plot.right - 1
                        && box.top >= plot.top + 1 && box.bottom <= plot.bottom - 1)).map((n) => n.text),
                    onElements: digits.flatMap((n) => circles.filter((c) => meets(n.box, c.box)).map((c) => `${n.text} on element ${c.index}`)),
                    covered,
                };
            });
            expectEqual(numbered.touching, [], `${what}: numbers that meet the plot's frame, or lie outside it`);
            expectEqual(numbered.onElements.slice(0, 5), [], `${what}: numbers drawn over an element (of ${numbered.onElements.length})`);
            expectEqual(numbered.covered.slice(0, 5), [], `${what}: numbers under a readout (of ${numbered.covered.length})`);
        }
        // A phone held upright, 360 by 780 px, where the drawing stays at
        // the top of the screen: a field focused after scrolling, or by Tab
        // or Shift+Tab, lies wholly in sight below the drawing, and so does
        // the field typed into, as the drawing changes and grows taller
        // with it (a note of elements above the sea surface); the drawing's
        // arrow keys move the page not at all; and a refusal leaves no
        // empty band at the top.
        if (width === 360) {
            await drawn.setViewport({ width: 360, height: 780 });
            const sight = () => drawn.evaluate(() => {
                const d = document.getElementById('drawing').getBoundingClientRect();
                const f = document.activeElement.getBoundingClientRect();
                return { id: document.activeElement.id, drawing: [d.top, d.bottom], field: [f.top, f.bottom], screen: innerHeight };
            });
            const inSight = async (what) => {
                const { id, drawing: [top, bottom], field, screen } = await sight();
                if (!(top >= -1 && bottom <= screen && field[0] >= bottom && field[1] <= screen)) {
                    fail(`at 360 by 780 px, ${what}: ${id} from ${field[0]} to ${field[1]} px, the drawing from ${top} to ${bottom}, the screen ${screen} high`);
                }
            };
            // Scrolls the page so that the field id lies just under the top of
            // the screen, under the drawing (or, with below, just below it).
            const scrollUnder = (id, below = false) => drawn.evaluate(([f, b]) => {
                const field = document.getElementById(f).getBoundingClientRect();
                const drawing = document.getElementById('drawing').getBoundingClientRect();
                window.scrollTo(0, window.scrollY + field.top - (b ? drawing.bottom + 2 : 40));
            }, [id, below]);
            const fields = await queryAll(drawn, '#fields input', (inputs) => inputs.map((input) => input.id));
            for (const id of fields) {
                await scrollUnder(id);
                await query(drawn, `#${id}`, (input) => input.focus());
                await inSight(`${id} focused after scrolling`);
            }
            for (const [k, id] of fields.entries()) {
                if (k > 0) {
                    await query(drawn, `#${fields[k - 1]}`, (input) => input.focus());
                    await scrollUnder(id);
                    await drawn.keyboard.press('Tab');
                    await inSight(`${id} reached by Tab`);
                }
                if (k < fields.length - 1) {
                    await query(drawn, `#${fields[k + 1]}`, (input) => input.focus());
                    await scrollUnder(id);
                    await drawn.keyboard.down('Shift');
                    await drawn.keyboard.press('Tab');
                    await drawn.keyboard.up('Shift');
                    await inSight(`${id} reached by Shift+Tab`);
                }
            }
            await typeInto(drawn, '#argument-5', '12');
            await inSight('typing into the last field');
            await query(drawn, '#argument-2', (input) => {
                input.focus();
                input.select();
            });
            await scrollUnder('argument-2', true);
            const before = await query(drawn, '#drawing', (svg) => svg.getBoundingClientRect().height);
            await drawn.keyboard.type('-50');
            await until(drawn, 'the drawing to say that elements lie above the sea surface', () => document.querySelector('#drawing .warning') !== null);
            const after = await query(drawn, '#drawing', (svg) => svg.getBoundingClientRect().height);
            if (!(after > before)) {
                fail(`at 360 by 780 px, typing a Z0 of -50: the drawing is ${after} px high, as before (${before}), where its note makes it taller`);
            }
            await inSight('typing a Z0 of -50, which makes the drawing taller');
            // The drawing's own keys.
            await query(drawn, '#drawing [data-index="3"]', (e) => e.focus());
            const scrolled = await drawn.evaluate(() => window.scrollY);
            for (const key of ['End', 'ArrowLeft', 'Home', 'ArrowDown', 'ArrowUp']) {
                await drawn.keyboard.press(key);
            }
            expectEqual(await drawn.evaluate(() => [window.scrollY, document.activeElement.dataset.index]), [scrolled, '0'],
                'at 360 by 780 px, where the page is and the element focused after End, ←, Home, ↓ and ↑ in the drawing');
            await changeFragment(drawn, fragment('hangsag', ['5', '0', '1', '0', '9']), (hash) => { location.hash = hash; });
            await query(drawn, '#argument-5', (input) => input.focus());
            await scrollUnder('argument-5');
            await query(drawn, '#argument-4', (input) => input.focus());
            await inSight('a field focused after a refusal');
            expectEqual(await query(drawn, '#drawing', (svg) => svg.getBoundingClientRect().height), 0,
                'at 360 by 780 px, the height of the drawing after a refusal');
        }
        await drawn.close();
    }

    // The drawing is one stop of Tab: from the top of the page to its end,
    // Tab stops on one element of it, element 0, and never on the drawing
    // itself. There the arrow keys move from element to element, and move
    // the page not at all: right and down to the next, left and up to the
    // one before, Home and End to the first and the last, and no further;
    // the readout follows. Tab comes back to the element left, and a
    // redraw keeps it, while the run still has it.
    {
        const tabbed = await drawingPage();
        const args = ['3', '5', '50', '10', '0', '2'];
        await open(tabbed, pageUrl + fragment('flatsag', args));
        expectEqual(await queryAll(tabbed, '#drawing [tabindex]', (all) => all.map((e) => `${e.dataset.index} ${e.tabIndex}`)),
            ['0 0', '1 -1', '2 -1'], 'the tabindex of each element of the drawing, as the page opens');
        // To the page's last control: beyond it Firefox takes the focus out
        // of the page.
        const stops = [];
        for (let i = 0; i < 40 && stops.at(-1) !== 'save-png'; ++i) {
            await tabbed.keyboard.press('Tab');
            stops.push(await tabbed.evaluate(() => {
                const e = document.activeElement;
                return e.id || (e.dataset?.index !== undefined ? `element ${e.dataset.index}` : e.tagName);
            }));
        }
        const inDrawing = [...new Set(stops.filter((stop) => /^(element |drawing$|svg$)/.test(stop)))];
        expectEqual(inDrawing, ['element 0'], `where Tab stops in the drawing (${stops.join(', ')})`);
        for (const id of ['save-svg', 'elements', 'stdout']) {
            if (!stops.includes(id)) {
                fail(`Tab never reaches ${id}: ${stops.join(', ')}`);
            }
        }
        const printed = printedElements('flatsag', runNative('flatsag', args).stdout);
        const said = (i) => `element ${i}: x ${unpadded(printed[i].x)}, y ${unpadded(printed[i].y)}, z ${unpadded(printed[i].z)}`;
        const focus = () => tabbed.evaluate(() => ({
            focused: document.activeElement.dataset.index ?? document.activeElement.id,
            stops: [...document.querySelectorAll('#drawing [tabindex="0"]')].map((e) => e.dataset.index),
            said: document.getElementById('readout').textContent,
            shown: document.querySelector('#drawing .readout tspan')?.textContent ?? null,
            scrolled: window.scrollY,
        }));
        await query(tabbed, '#drawing', (svg) => svg.scrollIntoView());
        await query(tabbed, '#drawing [data-index="0"]', (e) => e.focus());
        const { scrolled } = await focus();
        for (const [key, index] of [['ArrowRight', 1], ['ArrowDown', 2], ['ArrowRight', 2], ['ArrowLeft', 1], ['ArrowUp', 0],
            ['ArrowLeft', 0], ['End', 2], ['Home', 0], ['ArrowRight', 1]]) {
            await tabbed.keyboard.press(key);
            // (To within a pixel or two: Firefox settles a scroll to a
            // fraction of a pixel later.)
            const now = await focus();
            expectEqual({ ...now, scrolled: Math.abs(now.scrolled - scrolled) <= 2 ? scrolled : now.scrolled },
                { focused: String(index), stops: [String(index)], said: said(index), shown: `element ${index}`, scrolled },
                `the drawing after ${key}, to element ${index}`);
        }
        await tabbed.keyboard.press('Tab');
        expectEqual((await focus()).focused, 'save-svg', 'Tab from the drawing');
        await tabbed.keyboard.down('Shift');
        await tabbed.keyboard.press('Tab');
        await tabbed.keyboard.up('Shift');
        expectEqual((await focus()).focused, '1', 'Shift+Tab back into the drawing');
        await changeFragment(tabbed, fragment('flatsag', ['3', '5', '50', '10', '0', '3']), (hash) => { location.hash = hash; });
        expectEqual((await focus()).stops, ['1'], 'the drawing\'s Tab stop after a redraw');
        await changeFragment(tabbed, fragment('flatsag', ['1', '5', '50', '10', '0', '3']), (hash) => { location.hash = hash; });
        expectEqual((await focus()).stops, ['0'], 'the drawing\'s Tab stop after a run of one element');
        await changeFragment(tabbed, fragment('flatsag', args), (hash) => { location.hash = hash; });
        // Pointing at an element shows it in the readout beside it, over the
        // element focused.
        await query(tabbed, '#drawing [data-index="0"]', (e) => e.focus());
        await tabbed.hover('#drawing [data-index="2"]');
        await until(tabbed, 'the readout to show element 2, pointed at',
            () => document.querySelector('#drawing .readout tspan')?.textContent === 'element 2');
        expectEqual(await query(tabbed, '#drawing .readout', (e) => [...e.querySelectorAll('tspan')].map((t) => t.textContent)),
            (({ x, y, z }) => ['element 2', `x ${x} m`, `y ${y} m`, `z ${z} m`])(printed[2]),
            'the readout of the element pointed at');
        // After a refusal there is no drawing to save, and the save buttons
        // look it: unlike an enabled button, and alike with the download
        // not offered; and the drawing takes no room.
        await changeFragment(tabbed, fragment('flatsag', ['3', '0', '0', '1', '0', '9']), (hash) => { location.hash = hash; });
        expectEqual(await queryAll(tabbed, '.save-drawing', (buttons) => buttons.map((b) => b.disabled)), [true, true],
            'the save buttons after a refusal');
        const looks = await tabbed.evaluate(() => Object.fromEntries(['save-svg', 'save-png', 'download', 'copy-output'].map((id) => {
            const style = getComputedStyle(document.getElementById(id));
            return [id, `${style.cursor}, ${style.borderTopStyle} border, ${style.color}`];
        })));
        expectEqual(looks['save-svg'], looks.download, 'a save button after a refusal looks as the download not offered');
        expectEqual(looks['save-png'], looks.download, 'the other save button after a refusal');
        if (looks['save-svg'] === looks['copy-output'] || !looks['save-svg'].startsWith('not-allowed')) {
            fail(`a save button after a refusal looks as "${looks['save-svg']}", an enabled button as "${looks['copy-output']}"`);
        }
        expectEqual(await query(tabbed, '#drawing', (svg) => svg.getBoundingClientRect().height), 0, 'the height of the drawing after a refusal');

        // The file names of a run: one stem for every file saved from it.
        const stems = await tabbed.evaluate(() => {
            const { fileStem } = globalThis.sagtoolsModules['file_name.mjs'];
            return [
                fileStem('flatsag', ['27', '0.', '213.', '7.89125', '34.5', '15.']),
                fileStem('hangsag', ['5', '', '-3 m', '../x', 'a/b\\c']),
                fileStem('flatsag', ['x'.repeat(500)]).length,
            ];
        });
        expectEqual(stems, ['flatsag-27-0-213-7.89125-34.5-15', 'hangsag-5-_--3_m-_x-a_b_c', 120], 'the stems of saved files');
        await tabbed.close();
    }
    await checkFirstDrawingWidth();
    return 'drawn at every scale, kept from run to run, and by Tab, first at the width the layout gives it';
}
