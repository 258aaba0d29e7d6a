// The drawing (web/drawing.mjs) in a DOM of happy-dom: what it must show is
// a property of the elements drawn, whatever the scale, not numbers taken
// from the code. The elements lie where their printed coordinates say, on
// one scale across and up, the right way round (flatsag's x growing to the
// left, hangsag's depth downward); each tick's label, with the offset its
// axis label states, names the value at the tick on that same scale; labels
// do not repeat along an axis; element 0 and the last are numbered, and no
// element twice; a drawing patched from another is the drawing drawn
// afresh. A browser shows the rest (the text as measured, the colours, the
// saved PNG's pixels), and the browser tests check it.
import assert from 'node:assert/strict';
import { afterEach, before, mock, test } from 'node:test';
import { programs } from '../../web/programs.mjs';
import { noHappyDom } from './fixtures.mjs';
import { installDom, newSvg, svgNamespace } from './dom.mjs';

const skip = noHappyDom;
afterEach(() => {
    mock.restoreAll();
    mock.timers.reset();
});
let drawing;
before(async () => {
    if (!skip) {
        await installDom();
        drawing = await import('../../web/drawing.mjs');
    }
});

// Elements as a program prints them: flatsag's x, y, z with two decimals,
// hangsag's depth and range with three, from coordinates [across, up].
const flatsag = (points, z = 50) => points.map(([x, y], index) => ({ index, printed: { x: text(x, 2), y: text(y, 2), z: text(z, 2) } }));
const hangsag = (points) => points.map(([range, depth], index) => ({ index, printed: { depth: text(depth, 3), range: text(range, 3) } }));
const text = (value, decimals) => (typeof value === 'string' ? value : value.toFixed(decimals));
// A bowed line: count elements dr apart from (x0, y0), bowed by bow at its
// middle, turned by angle (radians).
const bowed = (count, dr, bow, { x0 = 0, y0 = 0, angle = 0 } = {}) => Array.from({ length: count }, (_, i) => {
    const t = count > 1 ? i / (count - 1) : 0;
    const along = i * dr;
    const off = bow * (1 - (2 * t - 1) ** 2);
    return [x0 + off * Math.cos(angle) - along * Math.sin(angle), y0 + off * Math.sin(angle) + along * Math.cos(angle)];
});

const draw = (svg, elements, program = 'flatsag', width = 614) => {
    const { view, describe } = programs[program];
    return drawing.drawArray(svg, elements, view, describe, width);
};
const numberAttribute = (node, name) => Number(node.getAttribute(name));
// A node as what it shows: its name, its attributes in any order, its text
// or the nodes within it.
const shown = (node) => ({
    name: node.localName,
    attributes: Object.fromEntries(node.getAttributeNames().sort().map((key) => [key, node.getAttribute(key)])),
    content: node.children.length > 0 ? [...node.children].map(shown) : node.textContent,
});
const texts = (nodes) => [...nodes].map((node) => node.textContent);

// An axis label's offset, as a number to add to its ticks' labels: the
// label names it before " (m)" as " − OFFSET" or, for a negative offset,
// " + |OFFSET|".
function axisOffset(label) {
    const match = / ([−+]) ([^ ]+) \(m\)/.exec(label);
    if (match === null) {
        return 0;
    }
    return match[1] === '−' ? Number(match[2]) : -Number(match[2]);
}

// The drawing as read back: its size, plot, axis labels, ticks and elements.
function readDrawing(svg) {
    const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
    const plot = svg.querySelector('rect.plot');
    const box = { x1: numberAttribute(plot, 'x'), y1: numberAttribute(plot, 'y') };
    box.x2 = box.x1 + numberAttribute(plot, 'width');
    box.y2 = box.y1 + numberAttribute(plot, 'height');
    const [acrossLabel, upLabel] = [...svg.querySelectorAll('text.axis-label')].map((node) => (node.children.length > 0
        ? texts(node.children).join(' ') : node.textContent));
    const ticks = (kind, attribute, offset) => [...svg.querySelectorAll(`.ticks text.${kind}`)].map((node) => ({
        label: node.textContent, value: Number(node.textContent) + offset, at: numberAttribute(node, attribute),
    }));
    return {
        width, height, box, acrossLabel, upLabel,
        across: ticks('across', 'x', axisOffset(acrossLabel)),
        up: ticks('up', 'y', axisOffset(upLabel)).map((tick) => ({ ...tick, at: tick.at - 4 })),
        circles: [...svg.querySelectorAll('g.elements circle')],
        numbers: texts(svg.querySelectorAll('g.numbers text')),
    };
}

// The scale of an axis from its ticks, in pixels a metre, signed: every
// pair of ticks must give the same, as the ticks are laid out on one line.
// Values are halved first, so that no difference overflows.
// Positions are given to a hundredth of a pixel: a scale taken from ticks
// span pixels apart is good to 0.02 / span of itself.
const near = 0.03;
function axisScale(ticks, name) {
    assert.ok(ticks.length >= 2, `${name}: ${ticks.length} ticks`);
    const [first, last] = [ticks[0], ticks.at(-1)];
    const scale = (last.at - first.at) / (last.value / 2 - first.value / 2) / 2;
    assert.ok(Number.isFinite(scale) && scale !== 0, `${name}: the scale ${scale}`);
    for (const tick of ticks) {
        const expected = first.at + 2 * (scale * (tick.value / 2 - first.value / 2));
        assert.ok(Math.abs(tick.at - expected) <= near, `${name}: the tick ${tick.label} is at ${tick.at}, where the others put ${tick.value} at ${expected}`);
    }
    return { scale, span: Math.abs(last.at - first.at) };
}

// Checks what must hold of any drawing of elements in view.
function checkDrawing(svg, elements, program, name) {
    const { view } = programs[program];
    const read = readDrawing(svg);
    for (const node of svg.querySelectorAll('*')) {
        for (const attribute of node.getAttributeNames()) {
            assert.ok(!/NaN|Infinity|undefined/.test(node.getAttribute(attribute)), `${name}: ${node.localName} ${attribute}="${node.getAttribute(attribute)}"`);
        }
    }
    // Ticks within the plot, in order, labels not repeated.
    for (const [axis, ticks, low, high] of [['across', read.across, read.box.x1, read.box.x2], ['up', read.up, read.box.y1, read.box.y2]]) {
        assert.equal(new Set(ticks.map((tick) => tick.label)).size, ticks.length, `${name}: ${axis} labels ${ticks.map((t) => t.label)}`);
        for (const tick of ticks) {
            assert.ok(tick.at >= low - 0.01 && tick.at <= high + 0.01, `${name}: the ${axis} tick ${tick.label} at ${tick.at} is outside ${low}..${high}`);
        }
    }
    const { scale: across, span: acrossSpan } = axisScale(read.across, `${name}, across`);
    const { scale: up, span: upSpan } = axisScale(read.up, `${name}, up`);
    // One scale, the right way round: SVG's y grows downward.
    assert.ok(Math.abs(Math.abs(across) / Math.abs(up) - 1) <= 0.02 / acrossSpan + 0.02 / upSpan,
        `${name}: ${across} pixels a metre across, ${up} up`);
    assert.equal(Math.sign(across), view.across.reversed ? -1 : 1, `${name}: across`);
    assert.equal(Math.sign(up), view.up.reversed ? 1 : -1, `${name}: up`);
    // Every element where its printed coordinates put it on that scale.
    assert.equal(read.circles.length, elements.length, name);
    elements.forEach((element, i) => {
        const circle = read.circles[i];
        const a = Number(element.printed[view.across.key]);
        const b = Number(element.printed[view.up.key]);
        if (!Number.isFinite(a) || !Number.isFinite(b)) {
            assert.equal(circle.getAttribute('visibility'), 'hidden', `${name}: element ${i}`);
            assert.equal(circle.hasAttribute('cx'), false);
            return;
        }
        const cx = numberAttribute(circle, 'cx');
        const cy = numberAttribute(circle, 'cy');
        const expectedX = read.across[0].at + 2 * (across * (a / 2 - read.across[0].value / 2));
        const expectedY = read.up[0].at + 2 * (up * (b / 2 - read.up[0].value / 2));
        assert.ok(Math.abs(cx - expectedX) <= near, `${name}: element ${i} at x ${cx}, the ticks put it at ${expectedX}`);
        assert.ok(Math.abs(cy - expectedY) <= near, `${name}: element ${i} at y ${cy}, the ticks put it at ${expectedY}`);
        assert.ok(cx >= read.box.x1 && cx <= read.box.x2 && cy >= read.box.y1 && cy <= read.box.y2, `${name}: element ${i} outside the plot`);
    });
    return read;
}

// The numbers drawn beside the elements: each element's index once at
// most, element 0 and the last always (the last in element 0's number where
// it is drawn at element 0's point).
function checkNumbers(read, count, name) {
    const indices = read.numbers.flatMap((number) => number.split(', ').map(Number));
    assert.equal(new Set(indices).size, indices.length, `${name}: numbers ${read.numbers}`);
    assert.ok(indices.every((index) => Number.isInteger(index) && index >= 0 && index < count), `${name}: numbers ${read.numbers}`);
    assert.ok(indices.includes(0), `${name}: no element 0 among ${read.numbers}`);
    assert.ok(indices.includes(count - 1), `${name}: no last element among ${read.numbers}`);
    return indices;
}

const scales = [
    ['the usage example', 'flatsag', flatsag(bowed(27, 7.89125, 15, { angle: 34.5 * Math.PI / 180 }))],
    ['a straight array', 'flatsag', flatsag(bowed(5, 10, 0, { y0: 5 }))],
    ['a large offset', 'flatsag', flatsag(bowed(10, 1, 2, { x0: 1e6, y0: -2e6 }))],
    ['a negative spacing', 'flatsag', flatsag(bowed(8, -3, -1))],
    ['large values', 'flatsag', flatsag(bowed(6, 1e12, 3e11))],
    ['the largest doubles', 'flatsag', flatsag([[1.7e308, -1.7e308], [-1.7e308, 1.7e308], [0, 0]].map(([x, y]) => [String(x), String(y)]))],
    ['a tiny spread', 'flatsag', flatsag([[0.01, 0.02], [0.02, 0.01], [0.03, 0.03]])],
    ['a hanging array', 'hangsag', hangsag(bowed(21, 5.62475, 10, { y0: 100 }))],
    ['a hanging array rising', 'hangsag', hangsag(bowed(12, -5, 2, { y0: 40 }))],
    ['a hanging array at a large depth', 'hangsag', hangsag(bowed(9, 0.5, 0.2, { y0: 123456.5 }))],
    ['one element', 'flatsag', flatsag([[3, 4]])],
    ['two elements at one point', 'hangsag', hangsag([[0, 10], [0, 10]])],
];

const checkScales = (widths, cases) => {
    for (const [name, program, elements] of cases) {
        for (const width of widths) {
            const svg = newSvg();
            draw(svg, elements, program, width);
            const read = checkDrawing(svg, elements, program, `${name} at ${width} px`);
            assert.equal(read.width, width <= 614 ? width : read.width, name);
            checkNumbers(read, elements.length, `${name} at ${width} px`);
            svg.remove();
        }
    }
};

test('the elements lie where their printed coordinates say, on one scale that the ticks name, at every scale', { skip }, () => {
    checkScales([614, 420, 1100], scales);
    checkScales([360], scales.filter(([name]) => name !== 'the largest doubles'));
});

// At a phone's width the step between ticks 1e308 apart is too narrow for
// their labels, and the next step, 2e308, is beyond the doubles: neither
// axis has a tick.
test('the largest doubles at 360 pixels have ticks', { skip, todo: 'no tick is drawn on either axis' }, () => {
    checkScales([360], scales.filter(([name]) => name === 'the largest doubles'));
});

test('each element is a circle carrying its index, its printed coordinates and its description', { skip }, () => {
    const svg = newSvg();
    const elements = flatsag(bowed(4, 10, 2, { y0: 5 }));
    draw(svg, elements);
    const circles = [...svg.querySelectorAll('g.elements circle')];
    assert.deepEqual(circles.map((c) => c.getAttribute('class')), ['element first', 'element', 'element', 'element last']);
    assert.deepEqual(circles.map((c) => c.getAttribute('r')), ['7', '4.5', '4.5', '5.5']);
    circles.forEach((circle, i) => {
        const description = programs.flatsag.describe(elements[i]);
        assert.equal(circle.getAttribute('data-index'), String(i));
        for (const key of ['x', 'y', 'z']) {
            assert.equal(circle.getAttribute(`data-${key}`), elements[i].printed[key]);
        }
        assert.equal(circle.getAttribute('aria-label'), description);
        assert.equal(circle.querySelector('title').textContent, description);
        // One Tab stop for the drawing: element 0's.
        assert.equal(circle.getAttribute('tabindex'), i === 0 ? '0' : '-1');
        assert.equal(circle.getAttribute('role'), 'img');
    });
    // Element 0 again on top, at its point; the line through all of them.
    const mark = svg.querySelector('circle.first-mark');
    assert.deepEqual(['cx', 'cy'].map((key) => mark.getAttribute(key)), ['cx', 'cy'].map((key) => circles[0].getAttribute(key)));
    // The mark and the numbers are no targets, for the pointer or for a
    // screen reader: the elements are, each once; the numbers centred.
    for (const node of [mark, svg.querySelector('g.numbers')]) {
        assert.deepEqual([node.getAttribute('aria-hidden'), node.getAttribute('pointer-events')], ['true', 'none'], node.getAttribute('class'));
    }
    assert.deepEqual([...svg.querySelectorAll('g.numbers text')].map((node) => node.getAttribute('text-anchor')), ['middle', 'middle']);
    // Elements 4 px apart are not drawn at one point.
    draw(svg, flatsag([[0, 0], [0.04, 0], [5, 5]]));
    assert.deepEqual([...svg.querySelectorAll('g.elements circle')].map((c) => c.getAttribute('aria-label')),
        flatsag([[0, 0], [0.04, 0], [5, 5]]).map((e) => programs.flatsag.describe(e)));
    draw(svg, elements);
    assert.equal(svg.lastElementChild.getAttribute('class'), 'numbers');
    const points = svg.querySelector('polyline.line').getAttribute('points').split(' ');
    assert.equal(points.length, 4);
    points.forEach((point, i) => {
        const [x, y] = point.split(',').map(Number);
        assert.ok(Math.abs(x - numberAttribute(circles[i], 'cx')) <= 0.005 && Math.abs(y - numberAttribute(circles[i], 'cy')) <= 0.005);
    });
    assert.equal(svg.dataset.title, programs.flatsag.view.title);
    assert.equal(svg.querySelector('text.title').textContent, programs.flatsag.view.title);
});

test('elements drawn at one point say how many share it; the last at element 0\'s point is numbered with it', { skip }, () => {
    const svg = newSvg();
    const elements = flatsag([[0, 0], [5, 5], [5, 5], [0, 0]]);
    draw(svg, elements);
    const labels = [...svg.querySelectorAll('g.elements circle')].map((c) => c.getAttribute('aria-label'));
    assert.deepEqual(labels, elements.map((e) => `${programs.flatsag.describe(e)}, one of 2 elements drawn at this point`));
    const read = readDrawing(svg);
    assert.equal(read.numbers[0], '0, 3');
    checkNumbers(read, 4, 'one point');
    assert.deepEqual(svg.querySelector('g.numbers text').getAttribute('class'), 'number first');
});

test('elements whose coordinates are no finite number are kept, hidden, and the drawing says so', { skip }, () => {
    const cases = [
        [flatsag([[0, 0], ['nan', 1], [2, 2]]), ['One element is not drawn: its coordinates are no finite number.']],
        [flatsag([['inf', 0], [1, '-inf'], [2, 2]]), ['2 elements are not drawn: their coordinates are no finite number.']],
        [flatsag([['nan', 0]]), ['One element is not drawn: its coordinates are no finite number.', 'There is nothing to draw.']],
    ];
    for (const [elements, notes] of cases) {
        const svg = newSvg();
        draw(svg, elements);
        assert.deepEqual(texts(svg.querySelectorAll('text.warning')).join(' '), notes.join(' '));
        const circles = [...svg.querySelectorAll('g.elements circle')];
        elements.forEach((element, i) => {
            const hidden = !Number.isFinite(Number(element.printed.x)) || !Number.isFinite(Number(element.printed.y));
            assert.equal(circles[i].getAttribute('visibility'), hidden ? 'hidden' : null);
        });
        // The drawing's one Tab stop is on the first element drawn, if any.
        const first = circles.findIndex((circle) => circle.getAttribute('visibility') === null);
        assert.deepEqual(circles.map((circle) => circle.getAttribute('tabindex')), circles.map((c, i) => (i === first ? '0' : '-1')));
    }
});

test('a section says how many elements lie above the sea surface, and draws the surface where it is in view', { skip }, () => {
    const cases = [
        [hangsag([[0, -1], [1, 2], [2, 5]]), 'One element lies above the sea surface (negative depth).', true],
        [hangsag([[0, -3], [1, -2], [2, 5]]), '2 elements lie above the sea surface (negative depth).', true],
        [hangsag([[0, 0], [1, 2], [2, 3]]), '', true],
        [hangsag([[0, 1000], [1, 1002], [2, 1004]]), '', false],
    ];
    for (const [elements, note, surface] of cases) {
        const svg = newSvg();
        draw(svg, elements, 'hangsag');
        assert.equal(texts(svg.querySelectorAll('text.warning')).join(' '), note);
        const line = svg.querySelector('line.surface');
        assert.equal(line !== null, surface, JSON.stringify(elements));
        if (surface) {
            // At depth 0 on the ticks' scale.
            const read = readDrawing(svg);
            const { scale } = axisScale(read.up, 'up');
            const at = read.up[0].at - scale * read.up[0].value;
            assert.ok(Math.abs(numberAttribute(line, 'y1') - at) <= near);
            assert.equal(svg.querySelector('text.surface-label').textContent, 'sea surface');
        }
    }
    // A map has no surface and says nothing of depths.
    const svg = newSvg();
    draw(svg, flatsag([[0, -1], [1, -2]]));
    assert.equal(svg.querySelector('line.surface'), null);
    assert.equal(svg.querySelector('text.warning'), null);
});

test('elements closer together than a billionth of their distance from 0 are said to meet', { skip }, () => {
    const svg = newSvg();
    draw(svg, flatsag([['1000000', '1000000'], ['1000000.0001', '1000000']]));
    assert.equal(texts(svg.querySelectorAll('text.warning')).join(' '),
        'The elements lie closer together than a billionth of their distance from 0: at this scale they meet.');
    draw(svg, flatsag([['1000000', '1000000'], ['1000000.01', '1000000']]));
    assert.equal(svg.querySelector('text.warning'), null);
});

test('a drawing changed from the one before is the drawing drawn afresh', { skip }, () => {
    const runs = [
        ['flatsag', flatsag(bowed(27, 7.89125, 15, { angle: 0.6 }))],
        ['flatsag', flatsag(bowed(3, 10, 2, { y0: 5 }))],
        ['flatsag', flatsag([[0, 0], ['nan', 1], [2, 2]])],
        ['flatsag', flatsag(bowed(12, 1, 0.5, { x0: 1e6 }))],
        ['hangsag', hangsag(bowed(21, 5.62475, 10, { y0: 100 }))],
        ['hangsag', hangsag([[0, -1], [1, 2]])],
        ['flatsag', flatsag(bowed(27, 7.89125, 15, { angle: 0.6 }))],
    ];
    const kept = newSvg();
    for (const [program, elements] of runs) {
        draw(kept, elements, program);
        const fresh = newSvg();
        draw(fresh, elements, program);
        assert.deepEqual([...kept.children].map(shown), [...fresh.children].map(shown), `${program} with ${elements.length} elements`);
        assert.equal(kept.getAttribute('viewBox'), fresh.getAttribute('viewBox'));
        fresh.remove();
    }
});

test('a drawing changed keeps the elements it has where they are of the same kind, in order', { skip }, () => {
    const svg = newSvg();
    draw(svg, flatsag(bowed(27, 7.89125, 15)));
    const circles = () => [...svg.querySelectorAll('g.elements circle')];
    const before = circles();
    const group = svg.querySelector('g.elements');
    draw(svg, flatsag(bowed(3, 10, 2)));
    assert.equal(svg.querySelector('g.elements'), group);
    assert.deepEqual(circles(), before.slice(0, 3));
    draw(svg, flatsag(bowed(27, 7.89125, 14)));
    assert.deepEqual(circles().slice(0, 3), before.slice(0, 3));
    assert.equal(circles().length, 27);
});

test('the drawing takes the width it is given, or the one it has, or 614 pixels', { skip }, () => {
    const svg = newSvg();
    const elements = flatsag(bowed(5, 10, 2));
    draw(svg, elements, 'flatsag', 500);
    assert.equal(readDrawing(svg).width, 500);
    svg.getBoundingClientRect = () => ({ width: 420.4, height: 0, x: 0, y: 0, top: 0, left: 0, right: 420.4, bottom: 0 });
    draw(svg, elements, 'flatsag', 0);
    assert.equal(readDrawing(svg).width, 420);
    svg.getBoundingClientRect = () => ({ width: 0, height: 0, x: 0, y: 0, top: 0, left: 0, right: 0, bottom: 0 });
    draw(svg, elements, 'flatsag', 0);
    assert.equal(readDrawing(svg).width, 614);
});

// The drawing is one stop of Tab: the element that has it is the one whose
// tabindex is 0; every other has -1.
const tabStops = (svg) => [...svg.querySelectorAll('g.elements circle')].filter((c) => c.getAttribute('tabindex') === '0')
    .map((c) => Number(c.dataset.index));

test('the drawing is one Tab stop, and the arrow keys, Home and End step from element to element drawn', { skip }, () => {
    try {
        const svg = newSvg();
        // Element 2 is not drawn, and is stepped over.
        const elements = flatsag([[0, 0], [1, 1], ['nan', 2], [3, 3], [4, 4], [5, 5]]);
        draw(svg, elements);
        const circles = [...svg.querySelectorAll('g.elements circle')];
        assert.deepEqual(tabStops(svg), [0]);
        circles[0].focus();
        // Each key from the element focused, and where the focus goes: the next
        // element drawn (right, down), the one before (left, up), the first
        // (Home) or the last (End), and no further than either end.
        const steps = [
            ['ArrowRight', 1], ['ArrowRight', 3], ['ArrowDown', 4], ['ArrowLeft', 3], ['ArrowUp', 1], ['ArrowUp', 0],
            ['ArrowLeft', 0], ['ArrowUp', 0], ['End', 5], ['ArrowRight', 5], ['ArrowDown', 5], ['Home', 0], ['End', 5],
        ];
        for (const [key, to] of steps) {
            const from = Number(document.activeElement.dataset.index);
            const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
            document.activeElement.dispatchEvent(event);
            assert.equal(document.activeElement, circles[to], `${key} from ${from}`);
            assert.equal(event.defaultPrevented, true, `${key} from ${from}: the page is not scrolled`);
            assert.deepEqual(tabStops(svg), [to], `${key} from ${from}`);
            // The readout follows the focus.
            assert.equal(svg.querySelectorAll('.readout').length, 1);
            assert.equal(svg.querySelector('.readout tspan').textContent, programs.flatsag.describe(elements[to]).split(': ')[0]);
        }
        // With a modifier, or another key, or from no element, the keys are
        // left to the browser.
        circles[3].focus();
        const left = [
            [circles[3], { key: 'ArrowRight', altKey: true }], [circles[3], { key: 'ArrowLeft', ctrlKey: true }],
            [circles[3], { key: 'End', metaKey: true }], [circles[3], { key: 'Tab' }], [circles[3], { key: 'a' }],
            [svg.querySelector('rect.plot'), { key: 'ArrowRight' }], [svg.querySelector('rect.plot'), { key: 'Home' }],
        ];
        for (const [target, init] of left) {
            const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
            target.dispatchEvent(event);
            assert.equal(document.activeElement, circles[3], JSON.stringify(init));
            assert.equal(event.defaultPrevented, false, JSON.stringify(init));
        }
        assert.deepEqual(tabStops(svg), [3]);
        circles[3].blur();
        // Drawn again, the stop stays on its element while it is drawn; where
        // it is not, it goes to the first element drawn.
        draw(svg, flatsag(bowed(6, 10, 2)));
        assert.deepEqual(tabStops(svg), [3]);
        draw(svg, flatsag([[0, 0], [1, 1], [2, 2], ['nan', 3], [4, 4]]));
        assert.deepEqual(tabStops(svg), [0]);
        svg.querySelectorAll('g.elements circle')[4].focus();
        assert.deepEqual(tabStops(svg), [4]);
        draw(svg, flatsag([['nan', 0], [1, 1], [2, 2]]));
        assert.deepEqual(tabStops(svg), [1]);
        // Pointing at an element does not move the stop.
        svg.querySelectorAll('g.elements circle')[2].dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
        assert.deepEqual(tabStops(svg), [1]);
    } finally {
        document.activeElement?.blur?.();
    }
});

test('the element pointed at or focused is described beside it, inside the drawing, and the focused one is given back', { skip }, () => {
    // Text measured as a browser would, about: 7.5 pixels a character, a
    // line 16 high.
    const proto = Object.getPrototypeOf(document.createElementNS(svgNamespace, 'text'));
    const box = mock.method(proto, 'getBBox', function measured() {
        const lines = [...this.children].map((span) => span.textContent.length);
        return { x: 0, y: -12, width: 7.5 * Math.max(0, ...lines), height: 16 * lines.length };
    });
    try {
        const svg = newSvg();
        const elements = flatsag(bowed(6, 10, 3));
        draw(svg, elements);
        const circles = [...svg.querySelectorAll('g.elements circle')];
        for (const i of [0, 3, 5]) {
            circles[i].dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
            const readout = svg.querySelectorAll('.readout');
            assert.equal(readout.length, 1);
            assert.deepEqual([readout[0].getAttribute('aria-hidden'), readout[0].getAttribute('pointer-events')], ['true', 'none']);
            assert.deepEqual(texts(readout[0].querySelectorAll('tspan')), programs.flatsag.describe(elements[i]).split(/: |, /));
            assert.equal(readout[0].textContent, programs.flatsag.describe(elements[i]).split(/: |, /).join(''));
            const [x, y] = /translate\(([^ ]+) ([^)]+)\)/.exec(readout[0].getAttribute('transform')).slice(1).map(Number);
            const width = numberAttribute(readout[0].querySelector('rect'), 'width');
            const height = numberAttribute(readout[0].querySelector('rect'), 'height');
            const [cx, cy] = ['cx', 'cy'].map((key) => numberAttribute(circles[i], key));
            const { width: figureWidth, height: figureHeight } = readDrawing(svg);
            assert.ok(x >= 0 && x + width <= figureWidth && y >= 0 && y + height <= figureHeight, `readout of ${i} outside the drawing`);
            assert.ok(x >= cx + 7 || x + width <= cx - 7, `readout of ${i} over its element`);
        }
        // Pointing away, or the focus leaving, takes the readout away.
        circles[5].dispatchEvent(new PointerEvent('pointerout', { bubbles: true }));
        assert.equal(svg.querySelector('.readout'), null);
        circles[2].dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
        assert.equal(svg.querySelectorAll('.readout').length, 1);
        circles[2].dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
        assert.equal(svg.querySelector('.readout'), null);
        // Drawn again while an element has the focus: it is given back.
        circles[4].focus();
        assert.equal(document.activeElement, circles[4]);
        assert.equal(draw(svg, flatsag(bowed(6, 10, 2))), circles[4]);
        assert.equal(svg.querySelectorAll('.readout').length, 1);
        circles[4].blur();
        assert.equal(draw(svg, elements), null);
    } finally {
        box.mock.restore();
    }
});

test('a long description runs on over lines as wide as the drawing', { skip }, () => {
    const svg = newSvg();
    const huge = '9'.repeat(309);
    const elements = flatsag([[0, 0], [huge, 1]]);
    draw(svg, elements, 'flatsag', 360);
    const circle = svg.querySelectorAll('g.elements circle')[1];
    circle.dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
    const lines = texts(svg.querySelectorAll('.readout tspan'));
    const room = Math.floor((360 - 20) / 7.5);
    assert.equal(lines.join(''), programs.flatsag.describe(elements[1]).split(/: |, /).join(''));
    assert.ok(lines.every((line) => line.length <= room), lines.join('|'));
    assert.ok(lines.length > 5);
});

// The drawing saved: in a page with the style sheet below, whose colours
// of the light scheme the saved file must carry.
const style = `:root { --text: #101010; --background: #fafafa; --first: #c00000; }
@media (prefers-color-scheme: dark) { :root { --text: #eeeeee; --background: #000000; } }
#drawing { width: 100%; display: block; }
#drawing .element { fill: var(--first); stroke: var(--text); cursor: pointer; outline: none; }
#drawing .line { fill: none; stroke: var(--unknown); stroke-width: 2px; }
#drawing .element:hover { fill: blue; }
body #drawing .element { fill: blue; }
#drawing .element:focus { fill: green; }
#drawing .a, #drawing .b { fill: red; }
#drawing .readout rect { fill: white; }
#drawing-note { color: red; }
main p { color: gray; }`;

// The files the drawing is saved as, caught where the page would download
// them: each with its Blob and the link clicked (its href, its file name,
// and whether it was in the page); and the URLs let go of, on timers of
// the test's own, so that none keeps the test waiting.
function catchSaves() {
    mock.timers.enable({ apis: ['setTimeout'] });
    const saved = [];
    const revoked = [];
    mock.method(URL, 'createObjectURL', (blob) => {
        saved.push({ blob });
        return `blob:saved-${saved.length}`;
    });
    mock.method(URL, 'revokeObjectURL', (url) => revoked.push(url));
    const clicked = (event) => {
        const link = event.target;
        saved.at(-1).link = { href: link.getAttribute('href'), download: link.download, inPage: document.body.contains(link) };
        event.preventDefault();
    };
    document.addEventListener('click', clicked, true);
    return { saved, revoked, stop: () => document.removeEventListener('click', clicked, true) };
}

// What a node shows, but the focus order, which a saved drawing has not.
const shownUnfocusable = (node) => {
    const { name, attributes: { tabindex, ...attributes }, content } = shown(node);
    return { name, attributes, content: Array.isArray(content) ? [...node.children].map(shownUnfocusable) : content };
};

// A saved drawing is drawn again 720 px wide, the width of a report's page,
// whatever the width the page shows it at: it is the drawing a page 720 px
// wide shows, less its readout and its focus order, under a band 22 px high
// that names the run.
const savedWidth = 720;
const savedElements = flatsag(bowed(27, 7.89125, 15, { angle: 0.6 }));

test('the drawing saved as SVG is the drawing drawn 720 px wide, in the light scheme, under its heading, whatever the window', { skip }, async () => {
    const sheet = document.createElement('style');
    sheet.textContent = style;
    document.head.append(sheet);
    const { saved, stop } = catchSaves();
    try {
        const reference = newSvg();
        draw(reference, savedElements, 'flatsag', savedWidth);
        const [, , width, height] = reference.getAttribute('viewBox').split(' ').map(Number);
        assert.equal(width, savedWidth);
        const heading = 'flatsag 27 0 50 7.89125 0.6 15 & <more>';
        const files = [];
        for (const shownWidth of [360, 614, 1100]) {
            const svg = newSvg();
            draw(svg, savedElements, 'flatsag', shownWidth);
            // An element focused, with its readout, on the page.
            svg.querySelectorAll('g.elements circle')[3].dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
            assert.equal(svg.querySelectorAll('.readout').length, 1);
            await drawing.saveDrawing(svg, 'svg', 'flatsag-27', heading);
            files.push(await saved.at(-1).blob.text());
            svg.remove();
        }
        assert.equal(new Set(files).size, 1, 'the same file from every width');
        const [text] = files;
        assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg '));
        assert.ok(text.endsWith('</svg>\n'));
        const parsed = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
        assert.equal(parsed.getAttribute('viewBox'), `0 0 ${width} ${height + 22}`);
        assert.deepEqual([parsed.getAttribute('width'), parsed.getAttribute('height')], [String(width), String(height + 22)]);
        const ground = parsed.querySelector('rect');
        assert.deepEqual(['width', 'height', 'fill'].map((key) => ground.getAttribute(key)), [String(width), String(height + 22), '#fafafa']);
        assert.equal(parsed.querySelector('text.heading').textContent, heading);
        // The style: the drawing's own rules (those that start with it),
        // outside media rules and for no pointer or focus, their colours
        // put in, sizes and cursors gone (but a stroke's width kept).
        const rules = parsed.querySelector('style').textContent.split('\n');
        assert.deepEqual(rules, [
            'svg { ; }',
            'svg .element { fill: #c00000; stroke: #101010; }',
            'svg .line { fill: none; stroke: var(--unknown); stroke-width: 2px; }',
            'svg .heading { font-family: ui-monospace, Menlo, Consolas, monospace; fill: #101010; }',
        ]);
        // What the page shows at that width, but the readout and the focus
        // order.
        const content = parsed.querySelector('g[transform="translate(0 22)"]');
        assert.deepEqual([...content.children].map(shownUnfocusable), [...reference.children].map(shownUnfocusable));
        assert.equal(content.querySelector('[tabindex]'), null);
        assert.ok(reference.querySelector('[tabindex]') !== null);
    } finally {
        stop();
        sheet.remove();
    }
});

test('the saved drawing\'s ground is white where the page sets no colours', { skip }, async () => {
    const { saved, stop } = catchSaves();
    try {
        const svg = newSvg();
        draw(svg, flatsag(bowed(4, 10, 2)));
        await drawing.saveDrawing(svg, 'svg', 'flatsag-4', 'flatsag 4');
        const parsed = new DOMParser().parseFromString(await saved[0].blob.text(), 'image/svg+xml').documentElement;
        assert.equal(parsed.querySelector('rect').getAttribute('fill'), '#ffffff');
    } finally {
        stop();
    }
});

test('the drawing is saved as stem.svg, or as stem.png at twice the saved size, and nothing is saved of no drawing', { skip }, async () => {
    const { saved, revoked, stop } = catchSaves();
    try {
        const svg = newSvg();
        await drawing.saveDrawing(svg, 'svg', 'empty', 'nothing');
        await drawing.saveDrawing(svg, 'png', 'empty', 'nothing');
        assert.equal(saved.length, 0);
        draw(svg, savedElements);
        await drawing.saveDrawing(svg, 'svg', 'flatsag-27', 'flatsag 27');
        assert.equal(saved.length, 1);
        assert.deepEqual(saved[0].link, { href: 'blob:saved-1', download: 'flatsag-27.svg', inPage: true });
        assert.equal(saved[0].blob.type, 'image/svg+xml');
        const text = await saved[0].blob.text();
        assert.equal(document.querySelector('a[download]'), null);
        // The URL is let go of after a minute.
        mock.timers.tick(59999);
        assert.deepEqual(revoked, []);
        mock.timers.tick(1);
        assert.deepEqual(revoked, ['blob:saved-1']);
        // The saved size, as the drawing 720 px wide has it.
        const reference = newSvg();
        draw(reference, savedElements, 'flatsag', savedWidth);
        const [, , width, height] = reference.getAttribute('viewBox').split(' ').map(Number);

        // The PNG: the SVG decoded as an image, drawn onto a canvas at
        // twice the saved size, whatever the size the page shows it at.
        const images = [];
        const canvases = [];
        const RealImage = globalThis.Image;
        globalThis.Image = class {
            constructor() {
                images.push(this);
            }

            async decode() {
                this.decoded = this.src;
            }
        };
        const createElement = document.createElement.bind(document);
        mock.method(document, 'createElement', (name) => {
            if (name !== 'canvas') {
                return createElement(name);
            }
            const canvas = {
                calls: [],
                getContext: (kind) => ({
                    scale: (...args) => canvas.calls.push(['scale', kind, ...args]),
                    drawImage: (...args) => canvas.calls.push(['drawImage', ...args]),
                }),
                toBlob: (done, type) => done(new Blob(['png'], { type })),
            };
            canvases.push(canvas);
            return canvas;
        });
        try {
            for (const shownWidth of [0, 360, savedWidth * 1.5]) {
                svg.getBoundingClientRect = () => ({ width: shownWidth, height: 0 });
                draw(svg, savedElements, 'flatsag', shownWidth);
                const before = saved.length;
                await drawing.saveDrawing(svg, 'png', 'flatsag-27', 'flatsag 27');
                const image = images.at(-1);
                const canvas = canvases.at(-1);
                assert.equal(image.decoded, `data:image/svg+xml;charset=utf-8,${encodeURIComponent(text)}`);
                assert.deepEqual([canvas.width, canvas.height], [2 * width, Math.ceil(2 * (height + 22))]);
                assert.deepEqual(canvas.calls, [['scale', '2d', 2, 2], ['drawImage', image, 0, 0, width, height + 22]]);
                assert.equal(saved.length, before + 1);
                assert.equal(saved.at(-1).blob.type, 'image/png');
                assert.equal(await saved.at(-1).blob.text(), 'png');
                assert.deepEqual(saved.at(-1).link, { href: `blob:saved-${saved.length}`, download: 'flatsag-27.png', inPage: true });
            }
        } finally {
            globalThis.Image = RealImage;
        }
        // After a refusal the page empties the drawing and takes its
        // viewBox away: nothing is saved of it.
        svg.replaceChildren();
        svg.removeAttribute('viewBox');
        const before = saved.length;
        await drawing.saveDrawing(svg, 'svg', 'refused', 'refused');
        await drawing.saveDrawing(svg, 'png', 'refused', 'refused');
        assert.equal(saved.length, before);
    } finally {
        stop();
    }
});

// A text of the drawing, as a browser would set it, about: 7 pixels a
// character at the figure's sizes, 12 high, centred where it is anchored
// in the middle. Boxes { x1, y1, x2, y2 }.
const textBox = (node) => {
    const width = 7 * node.textContent.length;
    const x = numberAttribute(node, 'x');
    const y = numberAttribute(node, 'y');
    return { x1: x - width / 2, x2: x + width / 2, y1: y - 9, y2: y + 3 };
};
const overlap = (p, q) => p.x1 < q.x2 && q.x1 < p.x2 && p.y1 < q.y2 && q.y1 < p.y2;

test('the numbers stand beside their elements, inside the plot, clear of one another and of every element', { skip }, () => {
    const cases = [
        ['the usage example', flatsag(bowed(27, 7.89125, 15, { angle: 34.5 * Math.PI / 180 }))],
        ['a bow the other way', flatsag(bowed(27, 7.89125, -15))],
        ['64 elements close together', flatsag(bowed(64, 0.5, 3))],
        ['a straight line', flatsag(bowed(21, 1, 0))],
        ['a ring of elements', flatsag(Array.from({ length: 12 }, (_, i) => [10 * Math.cos(i / 2), 10 * Math.sin(i / 2)]))],
    ];
    for (const [name, elements] of cases) {
        for (const width of [360, 614]) {
            const svg = newSvg();
            draw(svg, elements, 'flatsag', width);
            const read = readDrawing(svg);
            const indices = checkNumbers(read, elements.length, name);
            const labels = [...svg.querySelectorAll('g.numbers text')];
            const boxes = labels.map(textBox);
            const circles = read.circles.map((circle) => [numberAttribute(circle, 'cx'), numberAttribute(circle, 'cy')]);
            labels.forEach((label, k) => {
                const box = boxes[k];
                const index = Number(label.textContent.split(', ')[0]);
                const [cx, cy] = circles[index];
                assert.ok(box.x1 >= read.box.x1 - 1 && box.x2 <= read.box.x2 + 1 && box.y1 >= read.box.y1 - 1 && box.y2 <= read.box.y2 + 1,
                    `${name} at ${width} px: number ${label.textContent} outside the plot`);
                const distance = Math.hypot((box.x1 + box.x2) / 2 - cx, (box.y1 + box.y2) / 2 - cy);
                assert.ok(distance <= 50, `${name} at ${width} px: number ${label.textContent} is ${distance} px from its element`);
                boxes.slice(0, k).forEach((other, j) => assert.ok(!overlap(box, other),
                    `${name} at ${width} px: numbers ${label.textContent} and ${labels[j].textContent} meet`));
                circles.forEach(([x, y], i) => assert.ok(!overlap(box, { x1: x - 3, x2: x + 3, y1: y - 3, y2: y + 3 }),
                    `${name} at ${width} px: number ${label.textContent} over element ${i}`));
            });
            // Every 5th, or every 10th, or none between the ends.
            const middle = indices.filter((i) => i !== 0 && i !== elements.length - 1);
            const every = (step) => Array.from({ length: Math.ceil((elements.length - 1) / step) - 1 }, (_, i) => (i + 1) * step);
            assert.ok([every(5), every(10), []].some((set) => JSON.stringify(set) === JSON.stringify(middle)), `${name} at ${width} px: ${middle}`);
            svg.remove();
        }
    }
    // Where there is room, every 5th.
    const svg = newSvg();
    draw(svg, flatsag(bowed(27, 7.89125, 15, { angle: 34.5 * Math.PI / 180 })));
    assert.deepEqual(readDrawing(svg).numbers, ['0', '26', '5', '10', '15', '20', '25']);
    assert.deepEqual([...svg.querySelectorAll('g.numbers text')].map((node) => node.getAttribute('class')),
        ['number first', 'number last', 'number', 'number', 'number', 'number', 'number']);
});

// A round step: 1, 2 or 5 times a power of ten.
const isRound = (step) => {
    const mantissa = step / 10 ** Math.floor(Math.log10(step) + 1e-12);
    return [1, 2, 5, 10].some((m) => Math.abs(mantissa - m) <= 1e-9 * m);
};
const isMultiple = (value, step) => {
    const q = value / step;
    return Math.abs(q - Math.round(q)) <= 1e-6 * Math.max(1, Math.abs(q));
};

test('elements not drawn are not numbered; the others are, every 5th where there is room, each once', { skip }, () => {
    const line = (count, hidden = []) => flatsag(bowed(count, 7.89125, 15, { angle: 0.6 }).map((point, i) => (hidden.includes(i) ? ['nan', point[1]] : point)));
    // Worked out from the rule: element 0 and the last, where drawn, then
    // every 5th between them that is drawn; the last once, though a 5th.
    const cases = [
        ['27 elements', line(27), ['0', '26', '5', '10', '15', '20', '25'], ['number first', 'number last']],
        ['27, the 10th and the last not drawn', line(27, [10, 26]), ['0', '5', '15', '20', '25'], ['number first']],
        ['27, element 0 not drawn', line(27, [0]), ['26', '5', '10', '15', '20', '25'], ['number last']],
        ['11 elements, the last a 5th', line(11), ['0', '10', '5'], ['number first', 'number last']],
        ['6 elements', line(6), ['0', '5'], ['number first', 'number last']],
        ['2 elements', line(2), ['0', '1'], ['number first', 'number last']],
        ['one element', line(1), ['0'], ['number first']],
    ];
    for (const [name, elements, numbers, ends] of cases) {
        const svg = newSvg();
        draw(svg, elements);
        assert.deepEqual(readDrawing(svg).numbers, numbers, name);
        const classes = [...svg.querySelectorAll('g.numbers text')].map((node) => node.getAttribute('class'));
        assert.deepEqual(classes, [...ends, ...Array(numbers.length - ends.length).fill('number')], name);
        svg.remove();
    }
});

test('the ticks are round, one step apart on both axes, at least 44 px apart, and every one in the plot is drawn', { skip }, () => {
    for (const [name, program, elements] of scales) {
        for (const width of [360, 614, 1100]) {
            if (name === 'the largest doubles' && width === 360) {
                continue;
            }
            const label = `${name} at ${width} px`;
            const svg = newSvg();
            draw(svg, elements, program, width);
            const read = readDrawing(svg);
            const steps = [];
            for (const [axis, ticks, low, high, labelText] of [['across', read.across, read.box.x1, read.box.x2, read.acrossLabel], ['up', read.up, read.box.y1, read.box.y2, read.upLabel]]) {
                const { scale } = axisScale(ticks, `${label}, ${axis}`);
                // The step, from the labels, which are relative to one
                // offset where the axis label names one.
                const offset = axisOffset(labelText);
                const step = Number(ticks[1].label) - Number(ticks[0].label);
                steps.push(step);
                assert.ok(step > 0 && isRound(step), `${label}, ${axis}: the step ${step}`);
                ticks.slice(1).forEach((tick, i) => assert.ok(Math.abs(Number(tick.label) - Number(ticks[i].label) - step) <= 1e-9 * step,
                    `${label}, ${axis}: ${ticks[i].label} to ${tick.label}`));
                for (const tick of ticks) {
                    assert.ok(isMultiple(Number(tick.label), step) && isMultiple(offset, step), `${label}, ${axis}: ${tick.label} with ${offset}`);
                }
                assert.ok(Math.abs(scale * step) >= 44 - near, `${label}, ${axis}: ticks ${Math.abs(scale * step)} px apart`);
                // One step before the first, and after the last, lies
                // outside the plot (or beyond the doubles).
                for (const [tick, beyond] of [[ticks[0], -step], [ticks.at(-1), step]]) {
                    if (Math.abs(tick.value + beyond) > Number.MAX_VALUE) {
                        continue;
                    }
                    const at = tick.at + scale * beyond;
                    assert.ok(at < low + 0.01 || at > high - 0.01, `${label}, ${axis}: no tick at ${at}, inside ${low}..${high}`);
                }
            }
            assert.ok(Math.abs(steps[0] - steps[1]) <= 1e-9 * steps[0], `${label}: steps ${steps}`);
            svg.remove();
        }
    }
});

test('the tick labels across do not meet, and read alike along an axis', { skip }, () => {
    for (const [name, program, elements] of scales) {
        for (const width of [360, 614]) {
            if (name === 'the largest doubles' && width === 360) {
                continue;
            }
            const svg = newSvg();
            draw(svg, elements, program, width);
            const labels = [...svg.querySelectorAll('.ticks text.across')];
            const boxes = labels.map(textBox);
            boxes.slice(1).forEach((box, i) => assert.ok(!overlap(box, boxes[i]), `${name} at ${width} px: ${labels[i].textContent} and ${labels[i + 1].textContent}`));
            for (const kind of ['across', 'up']) {
                const texts_ = [...svg.querySelectorAll(`.ticks text.${kind}`)].map((node) => node.textContent).filter((label) => label !== '0');
                const forms = new Set(texts_.map((label) => (label.includes('e') ? 'e' : (label.split('.')[1] ?? '').length)));
                assert.ok(forms.size <= 1, `${name} at ${width} px, ${kind}: ${texts_}`);
            }
            svg.remove();
        }
    }
});

test('the title, the notes and the axis label run on over lines that fit the drawing', { skip }, () => {
    const svg = newSvg();
    // A large offset makes the label across name it: too wide for a plot
    // at 250 px, it runs on after its comma.
    draw(svg, flatsag([['1234567.5', 0], ['1234569.5', '1.5'], ['nan', 0]]), 'flatsag', 250);
    const lines = (selector) => [...svg.querySelectorAll(selector)].map((node) => node.textContent);
    const title = lines('text.title tspan');
    assert.ok(title.length >= 2, title.join('|'));
    assert.equal(title.join(' '), programs.flatsag.view.title);
    const notes = lines('text.warning');
    assert.equal(notes.join(' '), 'One element is not drawn: its coordinates are no finite number.');
    for (const line of [...title, ...notes]) {
        assert.ok(8.6 * line.length <= 250 - 8, line);
    }
    // Each on a line of its own, 17 px apart, below the title.
    const ys = [...svg.querySelectorAll('text.warning')].map((node) => numberAttribute(node, 'y'));
    ys.forEach((y, i) => assert.equal(y, 20 + 17 * (title.length + i)));
    const plotTop = numberAttribute(svg.querySelector('rect.plot'), 'y');
    assert.ok(plotTop >= ys.at(-1) + 8);
    const across = lines('text.axis-label')[0];
    const acrossParts = () => [...svg.querySelector('text.axis-label').children].map((node) => node.textContent);
    const parts = acrossParts();
    assert.equal(parts.length, 2, parts.join('|'));
    assert.match(parts[0], /^x − 12345[0-9]+ \(m\),$/);
    assert.equal(parts[1], 'west to the left');
    assert.equal(across, parts.join(''));
    // At full width, it is on one line.
    draw(svg, flatsag([['1234567.5', 0], ['1234569.5', '1.5']]), 'flatsag', 1100);
    assert.equal(acrossParts().length, 1);
    assert.equal(lines('text.title tspan').length, 1);
});

test('the readout covers neither its element nor another element\'s number, where there is room for it', { skip }, () => {
    // Text measured as a browser would, about: 7.5 pixels a character, a
    // line 16 high.
    const proto = Object.getPrototypeOf(document.createElementNS(svgNamespace, 'text'));
    mock.method(proto, 'getBBox', function measured() {
        const lines = [...this.children].map((span) => span.textContent.length);
        return { x: 0, y: -12, width: 7.5 * Math.max(0, ...lines), height: 16 * lines.length };
    });
    // Where elements lie close together, there may be no room clear of
    // the numbers: the readout then still keeps off its element.
    const cases = [
        ['the usage example', flatsag(bowed(27, 7.89125, 15, { angle: 34.5 * Math.PI / 180 })), true],
        ['a bow the other way', flatsag(bowed(27, 7.89125, -15)), true],
        ['a ring of elements', flatsag(Array.from({ length: 12 }, (_, i) => [10 * Math.cos(i / 2), 10 * Math.sin(i / 2)])), true],
        ['64 elements close together', flatsag(bowed(64, 0.5, 3)), false],
        ['a straight line', flatsag(bowed(21, 1, 0)), true],
        // A readout as wide as the drawing, which only above or below its
        // element keeps off it.
        ['a description wider than the drawing', flatsag([[0, 0], ['9'.repeat(309), '9'.repeat(309)], [0, '9'.repeat(309)]]), false],
    ];
    for (const [name, elements, room] of cases) {
        for (const width of [360, 614]) {
            const svg = newSvg();
            draw(svg, elements, 'flatsag', width);
            const numbers = [...svg.querySelectorAll('g.numbers text')].map((node) => ({
                text: node.textContent, box: textBox(node), indices: node.textContent.split(', ').map(Number),
            }));
            const circles = [...svg.querySelectorAll('g.elements circle')];
            circles.forEach((circle, i) => {
                circle.dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
                const readout = svg.querySelector('.readout');
                const [x, y] = /translate\(([^ ]+) ([^)]+)\)/.exec(readout.getAttribute('transform')).slice(1).map(Number);
                const rect = readout.querySelector('rect');
                const box = { x1: x, y1: y, x2: x + numberAttribute(rect, 'width'), y2: y + numberAttribute(rect, 'height') };
                const [cx, cy] = ['cx', 'cy'].map((key) => numberAttribute(circle, key));
                assert.ok(!overlap(box, { x1: cx - 7, y1: cy - 7, x2: cx + 7, y2: cy + 7 }), `${name} at ${width} px: the readout of ${i} over it`);
                for (const number of numbers.filter((n) => room && !n.indices.includes(i))) {
                    assert.ok(!overlap(box, number.box), `${name} at ${width} px: the readout of ${i} over the number ${number.text}`);
                }
                circle.dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
            });
            svg.remove();
        }
    }
});

test('the plot is between half as tall and 1.6 times as tall as wide (on a phone, no taller than wide), and the elements fill it on one axis, centred', { skip }, () => {
    // The data's extent shown with 8 % of it to spare on each side on the
    // axis that limits the scale, 1 / 1.16 of the plot; centred on both.
    const tall = ['a tall array', 'flatsag', flatsag(bowed(21, 10, 1))];
    const wide = ['a wide array', 'flatsag', flatsag(bowed(21, 10, 1, { angle: Math.PI / 2 }))];
    const cases = [...scales.filter(([name]) => !['the largest doubles', 'one element', 'two elements at one point'].includes(name)), tall, wide];
    for (const [name, program, elements] of cases) {
        for (const width of [360, 420, 614, 1100]) {
            const label = `${name} at ${width} px`;
            const svg = newSvg();
            draw(svg, elements, program, width);
            const { box, width: figureWidth } = readDrawing(svg);
            const [plotWidth, plotHeight] = [box.x2 - box.x1, box.y2 - box.y1];
            assert.ok(figureWidth <= width, `${label}: ${figureWidth} px wide`);
            const ratio = plotHeight / plotWidth;
            assert.ok(ratio >= 0.5 - 1e-4 && ratio <= (width < 600 ? 1 : 1.6) + 1e-4, `${label}: ${plotWidth} by ${plotHeight}`);
            assert.ok(plotHeight <= 640, `${label}: ${plotHeight} px high`);
            const points = [...svg.querySelectorAll('g.elements circle[cx]')].map((c) => [numberAttribute(c, 'cx'), numberAttribute(c, 'cy')]);
            const xs = points.map(([x]) => x);
            const ys = points.map(([, y]) => y);
            const [spanX, spanY] = [Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)];
            assert.ok(Math.abs(Math.max(spanX / plotWidth, spanY / plotHeight) - 1 / 1.16) <= 1e-3, `${label}: ${spanX} by ${spanY} in ${plotWidth} by ${plotHeight}`);
            assert.ok(Math.abs((Math.max(...xs) + Math.min(...xs)) / 2 - (box.x1 + box.x2) / 2) <= 0.05, `${label}: not centred across`);
            assert.ok(Math.abs((Math.max(...ys) + Math.min(...ys)) / 2 - (box.y1 + box.y2) / 2) <= 0.05, `${label}: not centred up`);
            svg.remove();
        }
    }
    // A tall array takes the height it may: 1.6 times the width, or on a
    // phone (a figure narrower than 600 px) the width, but 640 px at most;
    // a wide one, half the width.
    const phone = (w) => w;
    const wider = (w) => Math.min(640, 1.6 * w);
    for (const [width, expected] of [[360, phone], [599, phone], [600, wider], [614, wider], [1100, wider]]) {
        const svg = newSvg();
        draw(svg, tall[2], 'flatsag', width);
        const { box } = readDrawing(svg);
        assert.ok(Math.abs(box.y2 - box.y1 - expected(box.x2 - box.x1)) <= 0.01, `a tall array at ${width} px: ${box.x2 - box.x1} by ${box.y2 - box.y1}`);
        draw(svg, wide[2], 'flatsag', width);
        const { box: wideBox } = readDrawing(svg);
        assert.ok(Math.abs(wideBox.y2 - wideBox.y1 - (wideBox.x2 - wideBox.x1) / 2) <= 0.01, `a wide array at ${width} px`);
        svg.remove();
    }
});

test('the texts of the axes stand where they name: tick labels at their grid lines outside the plot, the axes\' labels at the plot\'s middles, the title and notes above it', { skip }, () => {
    const cases = [
        ['the usage example and an element not drawn', 'flatsag', flatsag([...bowed(27, 7.89125, 15, { angle: 34.5 * Math.PI / 180 }), ['nan', 0]]), 614],
        ['a hanging array, a note, a narrow figure', 'hangsag', hangsag([[0, -2], ...bowed(20, 5.62475, 10, { y0: 100 }).slice(1)]), 250],
        ['a large offset, the axis label on two lines', 'flatsag', flatsag([['1234567.5', 0], ['1234569.5', '1.5'], ['nan', 0]]), 250],
    ];
    for (const [name, program, elements, width] of cases) {
        const svg = newSvg();
        draw(svg, elements, program, width);
        const { box, height } = readDrawing(svg);
        const middle = { x: (box.x1 + box.x2) / 2, y: (box.y1 + box.y2) / 2 };
        // Each grid line spans the plot, at its tick's label.
        const lines = [...svg.querySelectorAll('g.grid line')];
        const across = [...svg.querySelectorAll('.ticks text.across')];
        const up = [...svg.querySelectorAll('.ticks text.up')];
        assert.equal(lines.length, across.length + up.length, name);
        across.forEach((label, i) => {
            const line = lines[i];
            assert.deepEqual(['x1', 'x2', 'y1', 'y2'].map((key) => numberAttribute(line, key)), [numberAttribute(label, 'x'), numberAttribute(label, 'x'), box.y1, box.y2], `${name}: across ${label.textContent}`);
            assert.equal(label.getAttribute('text-anchor'), 'middle');
            // Below the plot, a line of 13 px text from it.
            assert.ok(numberAttribute(label, 'y') - 13 >= box.y2 && numberAttribute(label, 'y') <= box.y2 + 20, `${name}: across ${label.textContent} at y ${label.getAttribute('y')}`);
        });
        up.forEach((label, i) => {
            const line = lines[across.length + i];
            const at = numberAttribute(line, 'y1');
            assert.deepEqual(['x1', 'x2', 'y2'].map((key) => numberAttribute(line, key)), [box.x1, box.x2, at], `${name}: up ${label.textContent}`);
            // Left of the plot, ending a little short of it, level with its
            // line (the baseline 4 px below, for text 13 px high).
            assert.equal(label.getAttribute('text-anchor'), 'end');
            assert.ok(numberAttribute(label, 'x') < box.x1 && numberAttribute(label, 'x') >= box.x1 - 10, `${name}: up ${label.textContent} at x ${label.getAttribute('x')}`);
            assert.ok(Math.abs(numberAttribute(label, 'y') - 4 - at) <= 0.01, `${name}: up ${label.textContent}`);
        });
        // The axis label across under the tick labels, centred on the
        // plot, its lines 17 px apart, its last inside the figure; the one
        // up turned a quarter about its point, at the plot's middle.
        const [acrossLabel, upLabel] = svg.querySelectorAll('text.axis-label');
        const spans = [...acrossLabel.children];
        assert.equal(acrossLabel.getAttribute('text-anchor'), 'middle');
        for (const node of [acrossLabel, ...spans]) {
            assert.ok(Math.abs(numberAttribute(node, 'x') - middle.x) <= 0.01, `${name}: the label across at x ${node.getAttribute('x')}`);
        }
        assert.deepEqual(spans.map((span) => span.getAttribute('dy')), spans.map((s, i) => (i === 0 ? '0' : '17')));
        const lastLine = numberAttribute(acrossLabel, 'y') + 17 * (spans.length - 1);
        assert.ok(numberAttribute(acrossLabel, 'y') - 14 >= box.y2 + 18 && lastLine <= height - 4, `${name}: the label across at y ${acrossLabel.getAttribute('y')}`);
        assert.equal(upLabel.getAttribute('text-anchor'), 'middle');
        assert.ok(Math.abs(numberAttribute(upLabel, 'y') - middle.y) <= 0.01, `${name}: the label up at y ${upLabel.getAttribute('y')}`);
        assert.equal(upLabel.getAttribute('transform'), `rotate(-90 ${upLabel.getAttribute('x')} ${upLabel.getAttribute('y')})`);
        assert.ok(numberAttribute(upLabel, 'x') > 0 && numberAttribute(upLabel, 'x') + 14 <= box.x1, name);
        // The title, then the notes, 17 px apart, above the plot, all at
        // the plot's left edge where the title takes one line, and at the
        // figure's where it runs on.
        const title = svg.querySelector('text.title');
        const titleSpans = [...title.children];
        const x = titleSpans.length > 1 ? 4 : box.x1;
        assert.equal(numberAttribute(title, 'y'), 20);
        for (const node of [title, ...titleSpans, ...svg.querySelectorAll('text.warning')]) {
            assert.equal(numberAttribute(node, 'x'), x, `${name}: ${node.textContent} at x ${node.getAttribute('x')}`);
        }
        assert.deepEqual(titleSpans.map((span) => span.getAttribute('dy')), titleSpans.map((s, i) => (i === 0 ? '0' : '17')));
        const notes = [...svg.querySelectorAll('text.warning')].map((node) => numberAttribute(node, 'y'));
        notes.forEach((y, i) => assert.equal(y, 20 + 17 * (titleSpans.length + i)));
        assert.ok((notes.at(-1) ?? 20 + 17 * (titleSpans.length - 1)) + 8 <= box.y1, `${name}: the plot at ${box.y1}`);
        // The sea surface across the plot, named at its right end, above it.
        const surface = svg.querySelector('line.surface');
        if (surface !== null) {
            const at = numberAttribute(surface, 'y1');
            assert.deepEqual(['x1', 'x2', 'y2'].map((key) => numberAttribute(surface, key)), [box.x1, box.x2, at]);
            const label = svg.querySelector('text.surface-label');
            assert.equal(label.getAttribute('text-anchor'), 'end');
            assert.ok(numberAttribute(label, 'x') < box.x2 && numberAttribute(label, 'x') >= box.x2 - 8, name);
            assert.ok(numberAttribute(label, 'y') < at && numberAttribute(label, 'y') >= at - 8, name);
        } else {
            assert.notEqual(program, 'hangsag', name);
        }
        svg.remove();
    }
});

test('where there is room, the numbers between the ends stand on the outer side of the bow', { skip }, () => {
    for (const [name, elements] of [
        ['the usage example', flatsag(bowed(27, 7.89125, 15, { angle: 34.5 * Math.PI / 180 }))],
        ['a bow the other way', flatsag(bowed(27, 7.89125, -15))],
        ['a hanging array', hangsag(bowed(21, 5.62475, 10, { y0: 100 }))],
    ]) {
        for (const width of [614, 1100]) {
            const svg = newSvg();
            draw(svg, elements, elements[0].printed.depth === undefined ? 'flatsag' : 'hangsag', width);
            const circles = [...svg.querySelectorAll('g.elements circle')].map((c) => [numberAttribute(c, 'cx'), numberAttribute(c, 'cy')]);
            // The chord from element 0 to the last, and each point's signed
            // distance from it: the bow's elements all lie on one side.
            const [p, q] = [circles[0], circles.at(-1)];
            const length = Math.hypot(q[0] - p[0], q[1] - p[1]);
            const side = ([x, y]) => ((q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])) / length;
            // Those well away from the chord, where the outer side is plain.
            const middles = [...svg.querySelectorAll('g.numbers text')].filter((node) => node.getAttribute('class') === 'number'
                && Math.abs(side(circles[Number(node.textContent)])) > 20);
            assert.ok(middles.length >= 2, `${name} at ${width} px: ${middles.length} numbers between the ends`);
            for (const node of middles) {
                const index = Number(node.textContent);
                const centre = [numberAttribute(node, 'x'), numberAttribute(node, 'y') - 4.5];
                const bow = side(circles[index]);
                assert.ok(Math.sign(side(centre)) === Math.sign(bow) && Math.abs(side(centre)) > Math.abs(bow) + 7,
                    `${name} at ${width} px: number ${index} is ${side(centre)} px from the chord, its element ${bow}`);
            }
            svg.remove();
        }
    }
});

// How many times 10 divides a whole number (0: as many as any).
const tensOf = (k) => {
    if (k === 0) {
        return Infinity;
    }
    let count = 0;
    for (let n = Math.abs(k); n % 10 === 0; n /= 10) {
        count += 1;
    }
    return count;
};

test('the tick labels are plain with the step\'s decimals, or short exponents beyond 1e-3 to 1e7, and the offset is the roundest tick', { skip }, () => {
    const cases = [
        ...scales,
        // Ticks 0.001 apart, one at 0.001: plain.
        ['a tick at 0.001', 'flatsag', flatsag([['0.001', '0'], ['0.008', '0.002']])],
        ['ticks finer than 0.001', 'flatsag', flatsag([['0.0001', '0.0001'], ['0.0004', '0.0002']])],
        ['a large offset with half metres', 'flatsag', flatsag([['1234567.5', 0], ['1234569.5', '1.5']])],
        ['an offset below 0', 'hangsag', hangsag(bowed(6, 0.5, 0.2, { y0: -98765.5 }))],
        ['values of 2.5e12', 'flatsag', flatsag([[0, 0], [2.5e12, 1.5e12]])],
        // Ticks a metre apart at 1100 px, two of them round, 1234590 and
        // 1234600: the rounder is the offset.
        ['ticks past a round hundred', 'flatsag', flatsag([['1234589.5', 0], ['1234601', 5]])],
    ];
    for (const [name, program, elements] of cases) {
        for (const width of [360, 614, 1100]) {
            if (name === 'the largest doubles' && width === 360) {
                continue;
            }
            const svg = newSvg();
            draw(svg, elements, program, width);
            const read = readDrawing(svg);
            for (const [axis, ticks, labelText] of [['across', read.across, read.acrossLabel], ['up', read.up, read.upLabel]]) {
                const label = `${name} at ${width} px, ${axis}`;
                assert.ok(ticks.length >= 2, `${label}: ${ticks.length} ticks`);
                const step = Number((Number(ticks[1].label) - Number(ticks[0].label)).toPrecision(12));
                for (const { label: text } of ticks) {
                    const value = Number(text);
                    if (text === '0') {
                        continue;
                    }
                    if (text.includes('e')) {
                        assert.match(text, /^-?[1-9](\.[0-9]*[1-9])?e[+-][1-9][0-9]*$/, label);
                        assert.ok(Math.abs(value) >= 1e7 || Math.abs(value) < 1e-3 || step < 1e-3, `${label}: ${text}, ${step} apart`);
                    } else {
                        assert.ok(Math.abs(value) >= 1e-3 && Math.abs(value) < 1e7 && step >= 1e-3, `${label}: ${text}, ${step} apart`);
                        assert.equal((text.split('.')[1] ?? '').length, (String(step).split('.')[1] ?? '').length, `${label}: ${text}, ${step} apart`);
                    }
                }
                // An offset, where the axis label names one, is the tick
                // with the most zeros at the end, in steps; it is named
                // exactly, and its tick reads 0.
                const offset = axisOffset(labelText);
                if (offset !== 0) {
                    // The lowest of the roundest, where two are as round.
                    const most = Math.max(...ticks.map((tick) => tensOf(Math.round(tick.value / step))));
                    const roundest = ticks.filter((tick) => tensOf(Math.round(tick.value / step)) === most).map((tick) => tick.value);
                    assert.ok(Math.abs(offset - Math.min(...roundest)) <= step / 2, `${label}: ${offset}, not ${Math.min(...roundest)}`);
                    // Named once, a sign and its size: "x − 100 (m)", "x + 100 (m)".
                    assert.match(labelText, / [−+] [0-9][0-9.]* \(m\)/, label);
                    assert.ok(ticks.some((tick) => tick.label === '0'), `${label}: ${ticks.map((t) => t.label)}`);
                    assert.ok(!/e|\.\d*0$/.test(String(offset)) && isMultiple(offset, step), `${label}: ${offset}`);
                }
            }
            svg.remove();
        }
    }
});

test('elements near the largest doubles are drawn in a view that stays within the doubles', { skip }, () => {
    const cases = [
        ['near the largest double', 'flatsag', flatsag([['1.79e308', '0'], ['1.7e308', '1e307']])],
        ['near the lowest double', 'flatsag', flatsag([['-1.797e308', '-1.797e308'], ['-1.7e308', '-1.75e308']])],
        ['deep near the largest double', 'hangsag', hangsag([['0', '1.79e308'], ['1e307', '1.75e308']])],
    ];
    for (const [name, program, elements] of cases) {
        for (const width of [614, 1100]) {
            const label = `${name} at ${width} px`;
            const svg = newSvg();
            draw(svg, elements, program, width);
            const read = checkDrawing(svg, elements, program, label);
            // The values at the plot's edges, halved so that none overflows.
            for (const [axis, ticks, edges] of [['across', read.across, [read.box.x1, read.box.x2]], ['up', read.up, [read.box.y1, read.box.y2]]]) {
                const { scale } = axisScale(ticks, `${label}, ${axis}`);
                for (const edge of edges) {
                    const half = ticks[0].value / 2 + (edge - ticks[0].at) / scale / 2;
                    // To the precision of the positions, a twentieth of a pixel.
                    assert.ok(Math.abs(half) - Number.MAX_VALUE / 2 <= 0.05 / Math.abs(scale) / 2, `${label}, ${axis}: the edge at ${edge} shows 2 × ${half}`);
                }
            }
            svg.remove();
        }
    }
});

test('a drawing drawn again as it was changes nothing in the page, and drawn over other content, or over its readout, is the drawing drawn afresh', { skip }, () => {
    const elements = flatsag(bowed(27, 7.89125, 15, { angle: 0.6 }));
    const svg = newSvg();
    draw(svg, elements);
    // Every change to the drawing and the nodes under it, as the page's
    // layout would have to take it: its view box set again, as it was, would
    // have the browser lay out every shape again.
    const observer = new window.MutationObserver(() => {});
    observer.observe(svg, { attributes: true, childList: true, characterData: true, subtree: true });
    draw(svg, elements);
    const changes = observer.takeRecords();
    assert.deepEqual(changes.map((record) => `${record.type} ${record.target.localName} ${record.attributeName ?? ''}`), []);
    // One element moved: its circle, its title and the line change, and
    // nothing is made anew, not even a text node: the title's new text is
    // written into the one it has.
    const moved = elements.map((e, i) => (i === 13 ? flatsag([[Number(e.printed.x) + 1, Number(e.printed.y)]])[0] : e)).map((e, index) => ({ ...e, index }));
    draw(svg, moved);
    const records = observer.takeRecords().filter((record) => record.target !== svg);
    assert.ok(records.some((record) => record.type === 'characterData' && record.target.parentNode.localName === 'title'));
    assert.deepEqual(records.filter((record) => record.type === 'childList' && record.addedNodes.length > 0), [], 'no node made anew');
    observer.disconnect();

    const fresh = newSvg();
    draw(fresh, elements);
    const compare = (node, what) => {
        assert.deepEqual([...node.children].map(shown), [...fresh.children].map(shown), what);
        assert.deepEqual([...node.childNodes].map((child) => child.textContent), [...fresh.childNodes].map((child) => child.textContent), what);
    };
    // Over other content: a title that had words of its own, a readout
    // where the grid goes, a text, a group.
    const other = newSvg();
    other.innerHTML = '<text class="title">Loading<tspan>…</tspan></text><rect class="plot"/><g class="readout" transform="translate(5 5)"><rect/></g><text>Loading</text><g><circle r="3"/></g>';
    draw(other, elements);
    compare(other, 'over other content');
    // Over its readout, shown on pointing at an element, where the new
    // drawing has more parts (its notes) than the one the readout was
    // shown on.
    const pointed = newSvg();
    draw(pointed, flatsag(bowed(3, 10, 2)));
    pointed.querySelector('g.elements circle').dispatchEvent(new PointerEvent('pointerover', { bubbles: true }));
    assert.equal(pointed.querySelectorAll('.readout').length, 1);
    const noted = flatsag([...bowed(3, 10, 2), ['nan', 0], ['inf', 1]]);
    draw(pointed, noted);
    draw(fresh, noted);
    compare(pointed, 'over its readout');
    [svg, fresh, other, pointed].forEach((node) => node.remove());
});

test('a drawing of nothing drawn is a drawing still: its frame and ticks around 0, and no number that is none', { skip }, () => {
    for (const [program, elements] of [['flatsag', flatsag([['nan', 0]])], ['flatsag', flatsag([['inf', '-inf'], ['nan', 'nan']])], ['hangsag', hangsag([['nan', 3]])]]) {
        const svg = newSvg();
        draw(svg, elements, program);
        for (const node of svg.querySelectorAll('*')) {
            for (const attribute of node.getAttributeNames()) {
                assert.ok(!/NaN|Infinity|undefined/.test(node.getAttribute(attribute)), `${node.localName} ${attribute}="${node.getAttribute(attribute)}"`);
            }
        }
        const read = readDrawing(svg);
        assert.ok(read.width === 614 && read.height > 0, svg.getAttribute('viewBox'));
        assert.ok(read.across.length >= 2 && read.up.length >= 2, `${read.across.length} and ${read.up.length} ticks`);
        assert.equal(svg.querySelectorAll('g.numbers text').length, 0);
        assert.equal(svg.querySelector('polyline.line').getAttribute('points'), '');
        assert.equal(svg.querySelector('circle.first-mark'), null);
        svg.remove();
    }
});

test('the title and notes fill their lines, and the plot starts as far below the last of them, however many', { skip }, () => {
    const gaps = new Set();
    for (const [width, elements] of [[1100, flatsag(bowed(5, 10, 2))], [250, flatsag(bowed(5, 10, 2))], [250, flatsag([...bowed(5, 10, 2), ['nan', 0]])], [360, flatsag([...bowed(5, 10, 2), ['nan', 0], ['inf', 1]])]]) {
        const svg = newSvg();
        draw(svg, elements, 'flatsag', width);
        const title = [...svg.querySelectorAll('text.title tspan')].map((node) => node.textContent);
        const notes = [...svg.querySelectorAll('text.warning')].map((node) => node.textContent);
        // A line and the next one's first word would not fit in the
        // figure's width at 8.6 px a character, less 8.
        const room = (width - 8) / 8.6;
        for (const lines of [title, notes]) {
            lines.slice(0, -1).forEach((line, i) => {
                const next = lines[i + 1].split(' ')[0];
                assert.ok(line.length <= room && (line.length + 1 + next.length) > Math.max(12, Math.floor(room)), `${width} px: "${line}" could take "${next}"`);
            });
        }
        const last = 20 + 17 * (title.length + notes.length - 1);
        gaps.add(numberAttribute(svg.querySelector('rect.plot'), 'y') - last);
        svg.remove();
    }
    // Below the baseline of the last, room for its descenders, and not
    // for another line of 17 px.
    assert.equal(gaps.size, 1, [...gaps].join(', '));
    assert.ok([...gaps][0] >= 8 && [...gaps][0] < 17, [...gaps].join(', '));
});

test('the axis label up is no longer than the plot is high, and the tick labels up lie between it and the plot', { skip }, () => {
    for (const [name, program, elements] of [...scales, ['a long label up', 'hangsag', hangsag([['0', '1234567.5'], ['200', '1234569.5']])]]) {
        for (const width of [360, 614]) {
            const svg = newSvg();
            draw(svg, elements, program, width);
            const { box, upLabel } = readDrawing(svg);
            const label = `${name} at ${width} px`;
            // 8 px a character, about what the axes' 14 px text takes.
            assert.ok(8 * upLabel.length <= box.y2 - box.y1, `${label}: "${upLabel}" in ${box.y2 - box.y1} px`);
            const axisLabel = svg.querySelectorAll('text.axis-label')[1];
            for (const tick of svg.querySelectorAll('.ticks text.up')) {
                const right = numberAttribute(tick, 'x');
                assert.ok(right - 7 * tick.textContent.length >= numberAttribute(axisLabel, 'x') + 8, `${label}: ${tick.textContent} at ${right} meets the label up`);
                assert.ok(right < box.x1, label);
            }
            svg.remove();
        }
    }
});

test('where not even every 10th element can be numbered, only the ends are, where they fit', { skip }, () => {
    // 64 elements in two columns 0.05 m apart, at a phone's width: a wall
    // of elements on either side of the line, and none numbered between
    // the ends. A spiral out from element 0: the last, on the outside, has
    // room; element 0, in the middle, has none.
    const zigzag = flatsag(Array.from({ length: 64 }, (_, i) => [i % 2 ? 0 : 1, i * 0.05]));
    const spiral = flatsag(Array.from({ length: 64 }, (_, i) => [Math.cos(i) * i, Math.sin(i) * i]));
    for (const [name, elements, width, expected] of [['two columns', zigzag, 360, null], ['a spiral', spiral, 360, ['63']], ['a spiral', spiral, 614, ['63']]]) {
        const svg = newSvg();
        draw(svg, elements, 'flatsag', width);
        const labels = [...svg.querySelectorAll('g.numbers text')];
        const numbers = labels.map((node) => node.textContent);
        assert.ok(numbers.every((n) => n === '0' || n === '63'), `${name} at ${width} px: ${numbers}`);
        assert.equal(new Set(numbers).size, numbers.length);
        if (expected !== null) {
            assert.deepEqual(numbers, expected, `${name} at ${width} px`);
        }
        const circles = [...svg.querySelectorAll('g.elements circle')].map((c) => [numberAttribute(c, 'cx'), numberAttribute(c, 'cy')]);
        for (const label of labels) {
            circles.forEach(([x, y], i) => assert.ok(!overlap(textBox(label), { x1: x - 3, x2: x + 3, y1: y - 3, y2: y + 3 }), `${name}: ${label.textContent} over element ${i}`));
        }
        svg.remove();
    }
});

test('the readout stands level with its element, 12 px to its right, or where that leaves the drawing, to its left', { skip }, () => {
    // Text measured as a browser would, about: 7.5 pixels a character, a
    // line 16 high; the box 6 px wider on each side, 4 px taller.
    const proto = Object.getPrototypeOf(document.createElementNS(svgNamespace, 'text'));
    mock.method(proto, 'getBBox', function measured() {
        const lines = [...this.children].map((span) => span.textContent.length);
        return { x: 0, y: -12, width: 7.5 * Math.max(0, ...lines), height: 16 * lines.length };
    });
    // Positions as the drawing writes them, to a hundredth of a pixel.
    const px = (value) => Math.round(value * 100) / 100;
    // Two elements 100 m apart across, x growing to the left: element 0 at
    // the right edge, element 1 at the left.
    const elements = flatsag([[0, 0], [100, 0]]);
    const svg = newSvg();
    draw(svg, elements);
    const circles = [...svg.querySelectorAll('g.elements circle')];
    const shownAt = (i) => {
        circles[i].dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
        const readout = svg.querySelector('.readout');
        const [x, y] = /translate\(([^ ]+) ([^)]+)\)/.exec(readout.getAttribute('transform')).slice(1).map(Number);
        const lines = programs.flatsag.describe(elements[i]).split(/: |, /);
        const w = 7.5 * Math.max(...lines.map((line) => line.length)) + 12;
        const h = 16 * lines.length + 8;
        assert.deepEqual(['width', 'height'].map((key) => numberAttribute(readout.querySelector('rect'), key)), [w, h]);
        // The text 6 px in from the box's left edge, its top 4 px below the
        // box's top.
        assert.equal(readout.querySelector('text').getAttribute('transform'), 'translate(6 16)');
        const [cx, cy] = ['cx', 'cy'].map((key) => numberAttribute(circles[i], key));
        return { x, y, w, h, cx, cy };
    };
    const left = shownAt(1);
    assert.deepEqual([left.x, left.y], [px(left.cx + 12), px(left.cy - left.h / 2)]);
    const right = shownAt(0);
    assert.deepEqual([right.x, right.y], [px(right.cx - 12 - right.w), px(right.cy - right.h / 2)]);
    svg.remove();
});
