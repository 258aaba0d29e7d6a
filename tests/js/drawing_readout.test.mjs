// The drawing's readout (web/drawing.mjs) in a DOM of happy-dom: the
// description of the element pointed at or focused, a line for each of its
// parts, in a box placed beside the element by its rules (level with it to
// its right, or left; then higher or lower; then below or above; 12 px from
// it, then 20; where it covers fewest other elements' numbers, then fewest
// elements, keeping off the element; inside the figure); and the drawing's
// events: the keys at either end of the elements, an event on what is no
// element, and a drawing drawn again and again.
//
// happy-dom lays no text out, so the text's box is a stand-in's, installed
// on this file's window: 8 px across for each character of the longest
// line, 16 px down for each line. The box around it is 6 px wider on each
// side and 4 px taller above and below: 8 L + 12 by 16 n + 8 for n lines of
// at most L characters. Every place below is worked out by hand from that.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { noHappyDom } from './fixtures.mjs';
import { installDom, newSvg, svgNamespace } from './dom.mjs';

const skip = noHappyDom;
let drawing;
let window;
// How many times the readout's text has been measured.
let measures = 0;
before(async () => {
    if (!skip) {
        window = await installDom();
        const proto = Object.getPrototypeOf(document.createElementNS(svgNamespace, 'text'));
        proto.getBBox = function measured() {
            measures += 1;
            const lines = [...this.children].map((span) => span.textContent.length);
            return { x: 0, y: -12, width: 8 * Math.max(0, ...lines), height: 16 * lines.length };
        };
        drawing = await import('../../web/drawing.mjs');
    }
});

// A view of coordinates a (across, growing to the right) and b (up).
const view = { title: 'Readout', across: { key: 'a', label: 'a (m)' }, up: { key: 'b', label: 'b (m)' } };
const elementsAt = (points) => points.map(([a, b], index) => ({ index, printed: { a: String(a), b: String(b) } }));
// A description that the readout shows as n lines of L characters.
const lines = (length, count) => Array.from({ length: count }, () => 'w'.repeat(length)).join(', ');

const circlesOf = (svg) => [...svg.querySelectorAll('g.elements circle')];
const numberAttribute = (node, name) => Number(node.getAttribute(name));
// The readout's place, its box's size and its first line; or null.
function readoutOf(svg) {
    const readout = svg.querySelectorAll('.readout');
    assert.ok(readout.length <= 1, `${readout.length} readouts`);
    if (readout.length === 0) {
        return null;
    }
    const [x, y] = /^translate\(([^ ]+) ([^)]+)\)$/.exec(readout[0].getAttribute('transform')).slice(1).map(Number);
    const rect = readout[0].querySelector('rect');
    return { x, y, w: numberAttribute(rect, 'width'), h: numberAttribute(rect, 'height'), head: readout[0].querySelector('tspan').textContent };
}
// The numbers beside the elements, each with its box as the drawing lays it
// out: 7.5 px a character and 2 more, 13 px high, centred on its x, its
// baseline 4.5 px below its middle.
const numbersOf = (svg) => [...svg.querySelectorAll('g.numbers text')].map((node) => {
    const [x, y] = [numberAttribute(node, 'x'), numberAttribute(node, 'y') - 4.5];
    const width = node.textContent.length * 7.5 + 2;
    return { text: node.textContent, x1: x - width / 2, x2: x + width / 2, y1: y - 6.5, y2: y + 6.5 };
});

// The placement's cases are drawn in a square frame: two elements 100 m
// apart across and up, at opposite corners, at the figure width W. The plot
// is then W - 94 px wide (margins of 78 and 16) and as tall (the frame is
// as tall as it is wide; every W here is below 734, where the plot would
// reach 640 px), 34 px below the figure's top and 58 above its bottom; it
// shows the frame's 100 m and 8 % more on either side, 116 m, so a metre is
// (W - 94) / 116 px, and the point (0, 0), in the frame's middle, is drawn
// at the plot's middle: x = 78 + (W - 94) / 2, y = 34 + (W - 94) / 2.
const frame = {
    rising: [[-50, -50], [50, 50]],
    falling: [[-50, 50], [50, -50]],
};
const middleOf = (width) => [78 + (width - 94) / 2, 34 + (width - 94) / 2];
// The point dx px right of the plot's middle and dy px below it, in metres.
const near = (width, dx, dy) => [dx * 116 / (width - 94), -dy * 116 / (width - 94)];

test('the readout is placed by its rules, to the pixel', { skip }, () => {
    // Each case: the figure's width W; the elements, the frame's corners
    // among them; the one pointed at, unnumbered (neither the first nor the
    // last, nor a 5th), at the plot's middle but where said; its readout, n
    // lines of L characters; and the place the rules give it, worked out in
    // the comment. Each place the rules try, in their order, covers, in this
    // order of weight: the element's own box (its middle and 8 px around
    // it), other elements' numbers (each number's box and 2 px around it),
    // other elements (each its middle and 5 px around it); the first place
    // that covers least is taken. Boxes that only touch do not meet.
    const cases = [
        {
            // 614 px: the middle is (338, 294); the box 92 by 24. To the right,
            // level, it would stand over [350, 442] x [282, 306], over element 2,
            // 30 px to the right (its box [363, 373] x [289, 299]); to the left,
            // [234, 326], over nothing: there.
            name: 'level to the left, where the right covers another element',
            width: 614, points: (w) => [frame.rising[0], near(w, 0, 0), near(w, 30, 0), frame.rising[1]],
            target: 1, size: [10, 1], place: [234, 282],
        },
        {
            // The last element, numbered, 110 px to the right: its box, [443,
            // 453] across, is clear of the box to the right, [350, 442]; its
            // number, 9.5 px wide, centred on it, 13.5 px above or below it, is,
            // with the 2 px around it, [441.25, 454.75] across, and from 5 to 22
            // px above or below its middle, which that box, 12 px up and down
            // from it, covers: to the left.
            name: 'level to the left, where the right covers another element\'s number, though not the element',
            width: 614, points: (w) => [frame.rising[0], frame.rising[1], near(w, 0, 0), near(w, 110, 0)],
            target: 2, size: [10, 1], place: [234, 282],
            check: (svg) => {
                const [number] = numbersOf(svg).filter((n) => n.text === '3');
                const last = numberAttribute(circlesOf(svg)[3], 'cx');
                assert.ok(number.x1 - 2 < 442 && 442 <= last - 5, `the number ${JSON.stringify(number)}, the element at ${last}`);
            },
        },
        {
            // Element 0 in the middle; element 1 0.02 m, 0.0897 px, below it;
            // element 5, the last, 0.0067 m, 0.0300 px, above it: both are drawn
            // at element 0's point to the tenth of a pixel, and element 0's
            // number, "0, 5", stands to its right (the elements' mean lies to its
            // left), over [345, 377] x [287.5, 300.5]. Element 1 is drawn within
            // a tenth of a pixel of element 0, so that number names an element
            // drawn at its point, which its readout may cover: to the right, its
            // top 12 px above 294.0897.
            name: 'level to the right, over a number that names an element drawn at its point',
            width: 614, points: () => [[0, 0], [0, -0.02], frame.rising[0], frame.rising[1], frame.falling[0], [0, 0.0067]],
            target: 1, middle: false, size: [10, 1], place: [350, 282.09],
            check: (svg) => {
                const [first, pointed, last] = [0, 1, 5].map((i) => ['cx', 'cy'].map((key) => numberAttribute(circlesOf(svg)[i], key)));
                assert.deepEqual(first, [338, 294]);
                assert.ok(Math.abs(pointed[1] - 294.0897) < 1e-4 && Math.abs(last[1] - 293.9700) < 1e-4, `${pointed} ${last}`);
                assert.ok(pointed[0] === first[0] && last[0] === first[0]);
                assert.deepEqual(numbersOf(svg), [{ text: '0, 5', x1: 345, x2: 377, y1: 287.5, y2: 300.5 }]);
            },
        },
        {
            // 618 px: the figure is 618 by 616, the middle (340, 296); the box
            // 268 by 24. To the right, at 352, it would leave the figure (352 +
            // 268 > 618 - 2), and is kept 2 px inside it, at 618 - 268 - 2 = 348:
            // its left edge touches the element's own box, [332, 348] across.
            name: 'to the right, kept inside the figure, touching the element\'s own box',
            width: 618, points: (w) => [frame.rising[0], near(w, 0, 0), frame.rising[1]],
            target: 1, size: [32, 1], place: [348, 284],
        },
        {
            // 622 px: the middle (342, 298), the box 332 by 24. Kept inside the
            // figure, on the right it stands at 622 - 332 - 2 = 288, over the
            // element; on the left at 2 (not 342 - 12 - 332 = -2), its right
            // edge at 334, touching the element's own box, [334, 350] across.
            name: 'to the left, kept inside the figure, touching the element\'s own box',
            width: 622, points: (w) => [frame.rising[0], near(w, 0, 0), frame.rising[1]],
            target: 1, size: [40, 1], place: [2, 286],
        },
        {
            // 558 px: a metre is 464 / 116 = 4 px, so that a point a quarter
            // metre from another is drawn a whole number of pixels from it; the
            // middle (310, 266); the box 92 by 24. Elements 30 px to either side,
            // level, are covered on either side, level, higher or lower. Below,
            // at 310 + 12 - 92 = 230 across, the box's top, 266 + 12 = 278, just
            // touches the bottom of the box of the element 7 px right of it and
            // 7 px below, (317, 273): there.
            name: 'below, touching another element\'s box',
            width: 558, points: (w) => [frame.rising[0], near(w, -30, 0), near(w, 7, 7), near(w, 0, 0), near(w, 30, 0), frame.rising[1]],
            target: 3, size: [10, 1], place: [230, 278],
            check: (svg) => assert.deepEqual(['cx', 'cy'].map((key) => numberAttribute(circlesOf(svg)[2], key)), [317, 273]),
        },
        {
            // 590 px: the figure is 590 by 588, the middle (326, 282); the box
            // 332 by 296. Beside the element, level, higher or lower, kept inside
            // the figure at 590 - 332 - 2 = 256 on the right or at 2 on the left,
            // it covers the element. Below it, at 282 + 12 = 294, it would leave
            // the figure (294 + 296 > 588 - 2); kept inside, at 588 - 296 - 2 =
            // 290, its top touches the element's own box, [274, 290] up and
            // down, and, first at 326 + 12 - 332 = 6 across, it is clear of the
            // element and of the frame's corners, (112.2, 68.2) above it and
            // (539.8, 495.8) to its right: there.
            name: 'below, kept inside the figure',
            width: 590, points: (w) => [frame.falling[0], near(w, 0, 0), frame.falling[1]],
            target: 1, size: [40, 18], place: [6, 290],
        },
        {
            // 606 px: the figure is 606 by 604, the middle (334, 290); the box
            // 332 by 280. Beside the element it covers it, as above. Below it,
            // first at 334 + 12 - 332 = 14 across and 302 down, it covers the
            // frame's corner below, (113.3, 510.7); above it, at 14, its top at
            // 290 - 12 - 280 = -2 is kept at 2, its bottom at 282 touching the
            // element's own box, [282, 298] up and down, and it is clear of the
            // other corner, (554.7, 69.3): there.
            name: 'above, kept inside the figure, touching the element\'s own box',
            width: 606, points: (w) => [frame.rising[0], near(w, 0, 0), frame.rising[1]],
            target: 1, size: [40, 17], place: [14, 2],
        },
        {
            // 614 px: the middle (338, 294); the box 92 by 40. Elements 13 px
            // above it and 30 px to either side (their boxes [276, 286] up and
            // down) are covered level with it (its top at 274). Higher or lower,
            // its top goes from 294 + 6 - 40 = 260 (its bottom 6 px below the
            // element's middle) down in steps of 8, 268, 276, 284, to 288 (6 px
            // above that middle) at most: only there is it clear of them, first
            // on the right, at 350.
            name: 'lower, to the right, its top 6 px above the element',
            width: 614, points: (w) => [frame.rising[0], near(w, 30, -13), near(w, 0, 0), near(w, -30, -13), frame.rising[1]],
            target: 2, size: [10, 2], place: [350, 288],
        },
        {
            // 614 px: the middle (338, 294); the box 92 by 40. An element 30 px
            // to the right, level, is covered on the right; of two 19 px to the
            // left, 18 px above and below it (boxes [314, 324] across), one is
            // covered on the left, wherever it stands up and down. Below the
            // element (its top at 306) and above it (its bottom at 282) the box
            // starts at 338 + 12 - 92 = 258 across and moves right in steps of 8,
            // to 12 px left of the element at most: up to 322 it covers one of
            // the two; at 326 neither, first below.
            name: 'below, 12 px left of the element, where further left covers others',
            width: 614, points: (w) => [frame.rising[0], near(w, -19, -18), near(w, -19, 18), near(w, 0, 0), near(w, 30, 0), frame.rising[1]],
            target: 3, size: [10, 2], place: [326, 306],
        },
    ];
    for (const { name, width, points, target, middle = true, size: [length, count], place, check } of cases) {
        const svg = newSvg();
        const elements = elementsAt(points(width));
        drawing.drawArray(svg, elements, view, (e) => (e.index === target ? lines(length, count) : `element ${e.index}`), width);
        const circles = circlesOf(svg);
        const numbered = numbersOf(svg).map((n) => n.text);
        assert.ok(!numbered.includes(String(target)), `${name}: element ${target} is numbered (${numbered})`);
        if (middle) {
            assert.deepEqual(['cx', 'cy'].map((key) => numberAttribute(circles[target], key)), middleOf(width), name);
        }
        check?.(svg);
        circles[target].dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
        const shown = readoutOf(svg);
        assert.deepEqual([shown.w, shown.h], [8 * length + 12, 16 * count + 8], name);
        assert.deepEqual([shown.x, shown.y], place, name);
        svg.remove();
    }
});

// A node as what it shows: its name, its attributes in any order, its text
// or the nodes within it.
const shownNode = (node) => ({
    name: node.localName,
    attributes: Object.fromEntries(node.getAttributeNames().sort().map((key) => [key, node.getAttribute(key)])),
    content: node.children.length > 0 ? [...node.children].map(shownNode) : node.textContent,
});

test('the readout shows each part of the description on a line of its own, the first as its head, and a part too long for the figure over lines as wide as it', { skip }, () => {
    // At 360 px a line holds (360 - 20) / 7.5 = 45.3, so 45, characters: a
    // part of 45 is one line, one of 46 two, of 45 and 1; an empty part is
    // an empty line. Each line starts at the left (x 0), the first 1em below
    // the text's top, the others 1.25em below the line before; the first is
    // the head. The box is 8 x 45 + 12 = 372 by 16 x 6 + 8 = 104, its
    // corners rounded by 4; the text 6 px in from its left, and its top
    // (12 px above the first baseline) 4 px below its top.
    const description = `Head: ${'p'.repeat(45)}, ${'q'.repeat(46)}, , tail`;
    const svg = newSvg();
    drawing.drawArray(svg, elementsAt([[0, 0], [1, 1]]), view, () => description, 360);
    circlesOf(svg)[1].dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
    const readout = svg.querySelector('.readout');
    assert.deepEqual([readout.getAttribute('aria-hidden'), readout.getAttribute('pointer-events')], ['true', 'none']);
    const line = (text, i) => ({ name: 'tspan', attributes: { class: i === 0 ? 'head' : '', dy: i === 0 ? '1em' : '1.25em', x: '0' }, content: text });
    assert.deepEqual([...readout.children].map(shownNode), [
        { name: 'rect', attributes: { height: '104', rx: '4', width: '372' }, content: '' },
        {
            name: 'text', attributes: { transform: 'translate(6 16)' },
            content: ['Head', 'p'.repeat(45), 'q'.repeat(45), 'q', '', 'tail'].map(line),
        },
    ]);
    svg.remove();
});

// The events the drawing's listeners are given, in a drawing of four
// elements, element 3 not drawn: its coordinates are no number. Errors the
// listeners throw are caught by the window and said in an error event.
function eventsDrawing() {
    const svg = newSvg();
    drawing.drawArray(svg, elementsAt([[0, 0], [10, 5], [20, 0], ['nan', 'nan']]), view, (e) => `element ${e.index}: a ${e.printed.a}`, 614);
    const errors = [];
    const listener = (event) => errors.push(event.error?.message ?? event.message);
    window.addEventListener('error', listener);
    const done = () => {
        window.removeEventListener('error', listener);
        document.activeElement?.blur?.();
        svg.remove();
    };
    return { svg, circles: circlesOf(svg), errors, done };
}
const tabStops = (svg) => circlesOf(svg).filter((c) => c.getAttribute('tabindex') === '0').map((c) => Number(c.dataset.index));

test('at either end of the elements drawn, the keys that step beyond it keep the focus there', { skip }, () => {
    // Elements 0 to 2 are drawn: nothing is before 0 or after 2.
    const { svg, circles, errors, done } = eventsDrawing();
    try {
        for (const [from, key] of [[0, 'ArrowLeft'], [0, 'ArrowUp'], [0, 'Home'], [2, 'ArrowRight'], [2, 'ArrowDown'], [2, 'End']]) {
            circles[from].focus();
            const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
            circles[from].dispatchEvent(event);
            assert.equal(document.activeElement, circles[from], `${key} from ${from}`);
            assert.equal(event.defaultPrevented, true, `${key} from ${from}`);
            assert.deepEqual(tabStops(svg), [from], `${key} from ${from}`);
            assert.equal(readoutOf(svg).head, `element ${from}`, `${key} from ${from}`);
            assert.deepEqual(errors, [], `${key} from ${from}`);
        }
    } finally {
        done();
    }
});

test('a drawing drawn again and again listens once: pointing at an element measures its description once', { skip }, () => {
    const svg = newSvg();
    const elements = elementsAt([[0, 0], [10, 5], [20, 0]]);
    for (const width of [614, 360, 614]) {
        drawing.drawArray(svg, elements, view, (e) => `element ${e.index}`, width);
    }
    const before = measures;
    circlesOf(svg)[1].dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
    assert.equal(readoutOf(svg).head, 'element 1');
    assert.equal(measures - before, 1);
    svg.remove();
});

test('the readout follows the element pointed at or focused, and events on what is no element describe none', { skip }, () => {
    // Each case: what is done first, the event, and the element then
    // described, or none. Element 1 is pointed at first in each.
    const pointAt = (node) => node.dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
    const leave = (node) => node.dispatchEvent(new PointerEvent('pointerout', { bubbles: true }));
    const cases = [
        // A tick label's text (a node that is no element, as a script may
        // aim an event at it) is no element.
        ['pointing at a tick label\'s text', () => {}, ({ svg }) => pointAt(svg.querySelector('.ticks text').firstChild), null],
        // The focus coming to a part that is no element (as a script may
        // say it does): none is described, and the Tab stop stays.
        ['the focus coming to the plot', () => {}, ({ svg }) => svg.querySelector('rect.plot').dispatchEvent(new FocusEvent('focusin', { bubbles: true })), null],
        // Leaving what is no element: what is pointed at next decides.
        ['the pointer leaving the plot', () => {}, ({ svg }) => leave(svg.querySelector('rect.plot')), 1],
        // Leaving an element: the element focused, if any, is described.
        ['the pointer leaving an element, another focused', ({ circles }) => circles[2].focus(), ({ circles }) => leave(circles[1]), 2],
        ['the pointer leaving an element, none focused', () => {}, ({ circles }) => leave(circles[1]), null],
        // A document that has no root element has nothing focused at all.
        ['the pointer leaving an element, in a document with no root', () => {}, ({ circles }) => {
            const root = document.documentElement;
            root.remove();
            try {
                assert.equal(document.activeElement, null);
                leave(circles[1]);
            } finally {
                document.append(root);
            }
        }, null],
    ];
    for (const [name, first, event, described] of cases) {
        const drawn = eventsDrawing();
        try {
            first(drawn);
            pointAt(drawn.circles[1]);
            assert.equal(readoutOf(drawn.svg)?.head, 'element 1', name);
            const stops = tabStops(drawn.svg);
            event(drawn);
            assert.equal(readoutOf(drawn.svg)?.head ?? null, described === null ? null : `element ${described}`, name);
            assert.deepEqual(tabStops(drawn.svg), stops, name);
            assert.deepEqual(drawn.errors, [], name);
        } finally {
            drawn.done();
        }
    }
});
