// The drawing's layout (web/drawing.mjs) in a DOM of happy-dom, drawing by
// drawing: the ticks and their labels, the figure's size, the title's and
// the notes' lines, the sea surface, and where the elements' numbers stand.
// Each expected value is worked out by hand from the rules the drawing's
// comments state, in the comment beside it:
//
//   - the plot is the figure's width less the margins (78 px on the left,
//     or 36 px and 8.5 px a character of the widest tick label up, if
//     more; 16 px on the right), 200 to 720 px wide;
//   - it shows the data's extents with 8 % to spare on each side (1.16
//     times them), each at least a quarter of the larger (for one point, a
//     metre), on one scale, in a plot height of width × (extent up / extent
//     across), no less than half the width, no more than 1.6 times it (the
//     width in a figure narrower than 600 px) nor 640 px, and no less than
//     the axis label up's 8.6 px a character and 8;
//   - the ticks are the multiples of the smallest step of 1, 2 or 5 times a
//     power of ten that is at least 44 px, or of the next larger one until
//     the labels across fit (8.5 px a character, and 8); a label is the
//     tick's value with the step's decimals, or in exponent form (three
//     digits, its zeros dropped) outside 0.001 to 10^7 or for a step finer
//     than 0.001; where the labels of an axis repeat, or reach 7
//     characters, they are relative to its roundest tick (the most zeros at
//     the end, in steps), where that tick is not 0 and they are shorter or
//     repeated; the axis label then names it, exactly, before " (m)";
//   - the title's and the notes' lines are 17 px apart from y = 20, the plot
//     14 px below the last (y = 34 under a title on one line), a line
//     holding as many words as fit in (figure - 8) / 8.6 characters;
//   - the figure is 58 px taller than the plot and its top, and 17 px more
//     with the axis label across on two lines, as it is where it is wider
//     than the plot at 8.6 px a character.
//
// The elements' numbers are placed by counting characters (7.5 px each,
// and 2), not by measuring, so their places are worked out here exactly.
import assert from 'node:assert/strict';
import { afterEach, before, mock, test } from 'node:test';
import { programs } from '../../web/programs.mjs';
import { noHappyDom } from './fixtures.mjs';
import { installDom, newSvg, svgNamespace } from './dom.mjs';

const skip = noHappyDom;
afterEach(() => mock.restoreAll());
let drawing;
before(async () => {
    if (!skip) {
        await installDom();
        drawing = await import('../../web/drawing.mjs');
    }
});

// Elements as a program prints them, from coordinates [across, up]: a
// number as the program writes it (flatsag with two decimals, hangsag with
// three), a text as it stands.
const text = (value, decimals) => (typeof value === 'string' ? value : value.toFixed(decimals));
const flatsag = (points) => points.map(([x, y], index) => ({ index, printed: { x: text(x, 2), y: text(y, 2), z: '50.00' } }));
const hangsag = (points) => points.map(([range, depth], index) => ({ index, printed: { depth: text(depth, 3), range: text(range, 3) } }));
// A program's view, or a view of a caller's own of hangsag's elements
// (described as hangsag's).
const draw = (svg, elements, program, width) => {
    const { view, describe } = typeof program === 'string' ? programs[program] : { view: program, describe: programs.hangsag.describe };
    return drawing.drawArray(svg, elements, view, describe, width);
};
const numberAttribute = (node, name) => Number(node.getAttribute(name));
const texts = (nodes) => [...nodes].map((node) => node.textContent);
// What a drawing shows of its layout.
function readLayout(svg) {
    const plot = svg.querySelector('rect.plot');
    const [across, up] = svg.querySelectorAll('text.axis-label');
    return {
        viewBox: svg.getAttribute('viewBox'),
        plot: ['x', 'y', 'width', 'height'].map((key) => numberAttribute(plot, key)),
        title: texts(svg.querySelectorAll('text.title tspan')),
        notes: texts(svg.querySelectorAll('text.warning')),
        across: texts(svg.querySelectorAll('.ticks text.across')),
        up: texts(svg.querySelectorAll('.ticks text.up')),
        acrossLabel: texts(across.children),
        upLabel: up.textContent,
    };
}

// A view of a caller's own, whose axis labels name no unit.
const section = {
    title: 'Section',
    across: { key: 'range', label: 'along the line' },
    up: { key: 'depth', label: 'down', reversed: true },
};
// The labels of ticks from one value to another, a step apart, with the
// step's decimals; 0 is written 0.
const range = (from, to, step, decimals) => Array.from({ length: Math.round((to - from) / step) + 1 }, (_, i) => from + i * step)
    .map((value) => (Math.abs(value) < step / 2 ? '0' : value.toFixed(decimals)));

test('the ticks are labelled plainly, in exponent form, or relative to their roundest tick, as each case works out', { skip }, () => {
    const cases = [
        // 400 m north at x 0, 614 px: a plot 520 px wide, the extents shown
        // 116 m across (a quarter of 400, and 16 %) and 464 m up, in a plot
        // 640 px high (at most), so 640 / 464 = 1.379 px a metre; 44 px is
        // 31.9 m: a step of 50 m. Across, 377 m around 0: -150 to 150; up,
        // 968 to 1432: 1000 to 1400. Four characters, all different: plain,
        // though 1000 as the offset up would shorten them. The figure: 34 +
        // 640 + 58 px high.
        ['400 m north, plain', 'flatsag', flatsag([[0, 1000], [0, 1400]]), 614, {
            viewBox: '0 0 614 732', plot: [78, 34, 520, 640],
            across: range(-150, 150, 50, 0), up: range(1000, 1400, 50, 0),
            acrossLabel: ['x (m), west to the left'], upLabel: 'y (m), north',
        }],
        // 10^7 m across at 800 px: 706 px wide, 1.16e7 m across and 353 px
        // (half the width) for 2.9e6 m up: 6.09e-5 px a metre. 44 px is
        // 7.2e5 m: a step of 10^6 m, 60.9 px, too narrow for labels of 7
        // characters (67.5 px), so 2 * 10^6; 0 is the roundest tick, so no
        // offset, and 10^7 is written 1e+7. Up, -2.9e6 to 2.9e6: labels of 8
        // characters, a margin of 36 + 68 = 104 px, and drawn again 680 px
        // wide: 1e6 m is 58.6 px, too narrow again, 2e6 the same ticks.
        ['10^7 m', 'hangsag', hangsag([[0, 0], [1e7, 0]]), 800, {
            viewBox: '0 0 800 432', plot: [104, 34, 680, 340],
            across: ['0', '2000000', '4000000', '6000000', '8000000', '1e+7'], up: ['-2000000', '0', '2000000'],
            acrossLabel: ['range from the first element (m)'], upLabel: 'depth (m)',
        }],
        // 10 m at 1180690 to 1180700, 614 px: 11.6 m across in 520 px, 44.8
        // px a metre, a step of 1 m over 1180689.2 to 1180700.8. Labels of 7
        // characters: relative to 1180700, two zeros in metres (1180690 has
        // one). Up, -2.9 to 2.9.
        ['an offset with two zeros', 'hangsag', hangsag([[1180690, 0], [1180700, 0]]), 614, {
            viewBox: '0 0 614 352', plot: [78, 34, 520, 260],
            across: range(-10, 0, 1, 0), up: range(-2, 2, 1, 0),
            acrossLabel: ['range from the first element − 1180700 (m)'], upLabel: 'depth (m)',
        }],
        // 0.2 m at 1234.5 to 1234.7, 1100 px: 720 px (at most) for 0.232 m,
        // 3103 px a metre, a step of 0.02 m (62.1 px) over 1234.484 to
        // 1234.716. 1234.50 is 7 characters: relative to 1234.60 (61730
        // steps), named in as few digits as say it. Up, 360 px for 0.116 m:
        // -0.04 to 0.04, 5 characters, a margin of 78.5 px.
        ['an offset of decimals', 'hangsag', hangsag([['1234.5', 0], ['1234.7', 0]]), 1100, {
            viewBox: '0 0 814.5 452', plot: [78.5, 34, 720, 360],
            across: ['-0.10', '-0.08', '-0.06', '-0.04', '-0.02', '0', '0.02', '0.04', '0.06', '0.08', '0.10'],
            up: ['-0.04', '-0.02', '0', '0.02', '0.04'],
            acrossLabel: ['range from the first element − 1234.6 (m)'], upLabel: 'depth (m)',
        }],
        // The same in a view whose labels name no unit: the offset follows
        // the label; below 0, it is added.
        ['an offset, no unit', section, hangsag([['1234.5', 0], ['1234.7', 0]]), 1100, {
            viewBox: '0 0 814.5 452', plot: [78.5, 34, 720, 360],
            across: ['-0.10', '-0.08', '-0.06', '-0.04', '-0.02', '0', '0.02', '0.04', '0.06', '0.08', '0.10'],
            up: ['-0.04', '-0.02', '0', '0.02', '0.04'], acrossLabel: ['along the line − 1234.6'], upLabel: 'down',
        }],
        ['an offset below 0, no unit', section, hangsag([['-1234.7', 0], ['-1234.5', 0]]), 1100, {
            viewBox: '0 0 814.5 452', plot: [78.5, 34, 720, 360],
            across: ['-0.10', '-0.08', '-0.06', '-0.04', '-0.02', '0', '0.02', '0.04', '0.06', '0.08', '0.10'],
            up: ['-0.04', '-0.02', '0', '0.02', '0.04'], acrossLabel: ['along the line + 1234.6'], upLabel: 'down',
        }],
        // 0.002 m at 1234.561 to 1234.563, 1100 px: 310345 px a metre, a
        // step of 0.0002 m (62.1 px), finer than 0.001: exponent form, each
        // 1.23e+3, repeated, so relative to 1234.562 (6172810 steps). Up,
        // -0.0004 to 0.0004, 5 characters.
        ['a step finer than 0.001', 'hangsag', hangsag([['1234.561', 0], ['1234.563', 0]]), 1100, {
            viewBox: '0 0 814.5 452', plot: [78.5, 34, 720, 360],
            across: ['-1e-3', '-8e-4', '-6e-4', '-4e-4', '-2e-4', '0', '2e-4', '4e-4', '6e-4', '8e-4', '1e-3'],
            up: ['-4e-4', '-2e-4', '0', '2e-4', '4e-4'],
            acrossLabel: ['range from the first element − 1234.562 (m)'], upLabel: 'depth (m)',
        }],
        // 0.0004 m at 0.4998 to 0.5002, 614 px: 1.12e6 px a metre, a step
        // of 5e-5 (56 px): every label 5e-1, relative to 0.5, as -1.5e-4 at
        // the widest, 7 characters (67.5 px): so 1e-4 (112 px), the labels
        // still 5e-1 each, relative to 0.5. Up, 5 characters: 78.5 px, and
        // drawn again 519.5 px wide, the same ticks.
        ['labels that repeat, short', 'hangsag', hangsag([['0.4998', 0], ['0.5002', 0]]), 614, {
            viewBox: '0 0 614 351.75', plot: [78.5, 34, 519.5, 259.75],
            across: ['-2e-4', '-1e-4', '0', '1e-4', '2e-4'], up: ['-1e-4', '0', '1e-4'],
            acrossLabel: ['range from the first element − 0.5 (m)'], upLabel: 'depth (m)',
        }],
        // 6e6 m at -1.4e7 to -8e6, 1100 px: 720 px for 6.96e6 m, a step of
        // 5e5 (51.7 px), too narrow for 8 characters (76 px), so 10^6 m
        // (103 px). -9000000 is 8 characters, and relative to -10^7 (10
        // steps), -4000000 is as long: plain. Up, 8 characters: 104 px, and
        // the plot still 720 px wide.
        ['relative labels no shorter', 'hangsag', hangsag([[-14e6, 5], [-8e6, 5]]), 1100, {
            viewBox: '0 0 840 452', plot: [104, 34, 720, 360],
            across: ['-1.4e+7', '-1.3e+7', '-1.2e+7', '-1.1e+7', '-1e+7', '-9000000', '-8000000'], up: ['-1000000', '0', '1000000'],
            acrossLabel: ['range from the first element (m)'], upLabel: 'depth (m)',
        }],
        // 125 m at 413 px: 319 px wide, 145 m across, 159.5 px (half) for
        // 36.25 m up: 2.2 px a metre, so 44 px is 20 m exactly, a step of 20
        // m. Across -10 to 135, up -36.25 to 36.25.
        ['a step of exactly 44 px', 'hangsag', hangsag([[0, 0], [125, 0]]), 413, {
            viewBox: '0 0 413 251.5', plot: [78, 34, 319, 159.5],
            across: range(0, 120, 20, 0), up: ['-20', '0', '20'],
            acrossLabel: ['range from the first element (m)'], upLabel: 'depth (m)',
        }],
        // One element, at range 0.62 and depth 20, 614 px: a metre around
        // it, 1.16 m each way, in 520 by 520 px: a step of 0.1 m (44.8 px).
        // Across 0.04 to 1.20: the tick at 1.2 on the plot's right edge is
        // in the plot and drawn. Up 19.42 to 20.58.
        ['a tick on the plot\'s edge', 'hangsag', hangsag([['0.62', 20]]), 614, {
            viewBox: '0 0 614 612', plot: [78, 34, 520, 520],
            across: range(0.1, 1.2, 0.1, 1), up: range(19.5, 20.5, 0.1, 1),
            acrossLabel: ['range from the first element (m)'], upLabel: 'depth (m)',
        }],
    ];
    for (const [name, program, elements, width, expected] of cases) {
        const svg = newSvg();
        draw(svg, elements, program, width);
        const { viewBox, plot, across, up, acrossLabel, upLabel } = readLayout(svg);
        assert.deepEqual({ viewBox, plot, across, up, acrossLabel, upLabel }, expected, name);
        svg.remove();
    }
    // The tick on the edge is drawn at it.
    const svg = newSvg();
    draw(svg, hangsag([['0.62', 20]]), 'hangsag', 614);
    assert.equal(numberAttribute([...svg.querySelectorAll('.ticks text.across')].at(-1), 'x'), 78 + 520);
    svg.remove();
});

test('the plot is as tall as its axis label up needs, and holds 200 ticks up at most', { skip }, () => {
    // One element at 0 in a view whose label up is 2000 characters:
    // 2000 × 8.6 + 8 = 17208 px. A metre around the element, 1.16 m,
    // across 520 px: 448.3 px a metre, a step of 0.1 m; up, 17208 px show
    // 38.39 m, -19.19 to 19.19, labels of 5 characters (-19.1), so a margin
    // of 78.5 px and a plot 519.5 px wide: 447.8 px a metre, still 0.1 m
    // (44.8 px), and 38.42 m up, -19.21 to 19.21: from -19.2, 200 ticks, to
    // -19.2 + 199 × 0.1 = 0.7.
    const view = { title: 'Section', across: { key: 'range', label: 'along' }, up: { key: 'depth', label: 'd'.repeat(2000), reversed: true } };
    const svg = newSvg();
    draw(svg, hangsag([[0, 0]]), view, 614);
    const { viewBox, plot, across, up } = readLayout(svg);
    assert.deepEqual({ viewBox, plot, across }, { viewBox: '0 0 614 17300', plot: [78.5, 34, 519.5, 17208], across: range(-0.5, 0.5, 0.1, 1) });
    assert.deepEqual(up, range(-19.2, 0.7, 0.1, 1));
    svg.remove();
});

test('the axis label across takes a second line only where it is wider than the plot, and breaks only after a comma', { skip }, () => {
    const cases = [
        // 3 m at 12343.5 to 12346.5, 438 px: 344 px wide, 98.85 px a metre, a
        // step of 0.5 m (49.4 px); labels of 7 characters, relative to 12345
        // (24690 steps). The label, 40 characters, is 40 × 8.6 = 344 px, as
        // wide as the plot: one line, and the figure 34 + 172 + 58 px high.
        ['as wide as the plot', hangsag([[12343.5, 0], [12346.5, 0]]), 438, {
            viewBox: '0 0 438 264', plot: [78, 34, 344, 172], acrossLabel: ['range from the first element − 12345 (m)'],
        }],
        // 10 m at 360 px: a plot 266 px wide, the label 32 × 8.6 = 275.2 px,
        // wider: two lines, 17 px more below the plot, but the label has no
        // comma to break after, and stands whole on the first.
        ['wider than the plot', hangsag([[0, 0], [10, 0]]), 360, {
            viewBox: '0 0 360 242', plot: [78, 34, 266, 133], acrossLabel: ['range from the first element (m)'],
        }],
    ];
    for (const [name, elements, width, expected] of cases) {
        const svg = newSvg();
        draw(svg, elements, 'hangsag', width);
        const { viewBox, plot, acrossLabel } = readLayout(svg);
        assert.deepEqual({ viewBox, plot, acrossLabel }, expected, name);
        svg.remove();
    }
});

test('a layout whose margin flips between two is drawn again three times, and the last stands', { skip }, () => {
    // 3.125e12 m across, from -1.5e12 to 1.625e12, at 645 px. With the
    // margin of 78 px: 551 px for 3.625e12 m, so 44 px is 2.89e11 m, a
    // step of 5e11 m at exactly 76 px, which labels of 8 characters
    // (-1.5e+12; 0 the roundest tick, no offset) just fit; up, 275.5 px
    // show -9.06e11 to 9.06e11: -5e+11, 6 characters, a margin of 87 px.
    // With it: 542 px, 5e11 m is 74.8 px, too narrow, so 1e12 m, and up
    // only the tick at 0, which needs no more than 78 px. So 78, 87, 78,
    // 87: the fourth layout stands, with the margin of 87 px.
    const svg = newSvg();
    draw(svg, hangsag([[-1.5e12, 0], [1.625e12, 0]]), 'hangsag', 645);
    const { viewBox, plot, across, up } = readLayout(svg);
    assert.deepEqual({ viewBox, plot, across, up }, { viewBox: '0 0 645 363', plot: [87, 34, 542, 271], across: ['-1e+12', '0', '1e+12'], up: ['0'] });
    svg.remove();
});

test('the title fills its lines as the figure\'s width allows, a word too long for one on a line of its own', { skip }, () => {
    const long = { ...section, title: 'Cross-sectional-view-of-the-array seen from its side' };
    const cases = [
        // (260 - 8) / 8.6 = 29.3 characters: flatsag's title, 29, fits.
        ['flatsag', 260, ['Map view from above, north up']],
        // 26.5: "Map view from above, north" is 26.
        ['flatsag', 236, ['Map view from above, north', 'up']],
        // 40.9: hangsag's title, 40, fits.
        ['hangsag', 360, ['Vertical section, depth growing downward']],
        // 22.3: the first word, 33 characters, on the first line, the rest
        // on the second.
        [long, 200, ['Cross-sectional-view-of-the-array', 'seen from its side']],
    ];
    for (const [program, width, lines] of cases) {
        const svg = newSvg();
        draw(svg, program === 'flatsag' ? flatsag([[0, 0], [10, 0]]) : hangsag([[0, 0], [10, 0]]), program, width);
        assert.deepEqual(readLayout(svg).title, lines, `${program.title ?? program} at ${width} px`);
        svg.remove();
    }
});

test('elements a billionth of their distance from 0 apart are not said to meet; closer, they are', { skip }, () => {
    // The largest coordinate is 1: the spread across is 10^-9 exactly,
    // then half that. The note, 100 characters, on two lines at 614 px.
    const meet = 'The elements lie closer together than a billionth of their distance from 0: at this scale they meet.';
    for (const [apart, notes] of [['0.000000001', []], ['0.0000000005', [meet]]]) {
        const svg = newSvg();
        draw(svg, hangsag([['0', '1'], [apart, '1']]), 'hangsag', 614);
        assert.deepEqual(readLayout(svg).notes.join(' '), notes.join(' '), apart);
        svg.remove();
    }
});

test('the sea surface is drawn where the section reaches depth 0, on the plot\'s edge too, and not where it does not', { skip }, () => {
    // Depths from 10 to 135 m: 125 m, shown 145 m, around 72.5: from
    // 72.5 - 72.5 = 0, the plot's top edge, to 145. From -135 to -10: to 0,
    // its bottom edge (the plot 640 px high, under a note). From -1004 to
    // -1000: above the surface all through.
    const cases = [
        [hangsag([[0, 10], [0, 135]]), 34, []],
        [hangsag([[0, -135], [0, -10]]), 51 + 640, ['2 elements lie above the sea surface (negative depth).']],
        [hangsag([[0, -1004], [0, -1000]]), null, ['2 elements lie above the sea surface (negative depth).']],
    ];
    for (const [elements, at, notes] of cases) {
        const svg = newSvg();
        draw(svg, elements, 'hangsag', 614);
        const surface = svg.querySelector('line.surface');
        assert.deepEqual(surface && ['x1', 'x2', 'y1', 'y2'].map((key) => numberAttribute(surface, key)), at === null ? null : [78, 598, at, at],
            JSON.stringify(elements));
        assert.equal(svg.querySelector('text.surface-label')?.textContent ?? null, at === null ? null : 'sea surface');
        assert.deepEqual(readLayout(svg).notes, notes);
        svg.remove();
    }
});

// The numbers drawn, each as its text and the point it is centred on (its
// baseline 4.5 px below its middle).
const numbersDrawn = (svg) => [...svg.querySelectorAll('g.numbers text')].map((node) => [node.textContent, numberAttribute(node, 'x'), numberAttribute(node, 'y') - 4.5]);

test('each number stands beside its element, on the outer side, or the other, or further out, clear of the frame and of every element', { skip }, () => {
    // hangsag's elements in a square metre: at 314 px a plot 220 px square
    // under a title on two lines (its top at 51), at 394 px one 300 px
    // square under one line (at 34), 1.16 m each way; an element at range
    // r and depth d stands at x = 78 + pad + r (P - 2 pad), y = top + pad +
    // d (P - 2 pad), with pad = 0.08 P / 1.16: 15.17 px, or 20.69 px.
    //
    // A number of one digit is 7.5 + 2 = 9.5 px wide and 13 high; it is
    // centred 7 px and its half beyond its element along the line's normal
    // (there from the element before to the one after), on the side away
    // from the elements' mean point: 11.75 px across or 13.5 px up or down.
    // It is held 3 px inside the plot (its centre 7.75 px from a side, 9.5
    // from the top or the bottom), and taken where it meets neither its own
    // element's 8 px square nor another's 10 px one, nor a number; else on
    // the other side, then 14 px further out on either.
    const at = (P, top) => {
        const pad = 0.08 * P / 1.16;
        return (r, d) => [78 + pad + r * (P - 2 * pad), top + pad + d * (P - 2 * pad)];
    };
    const narrow = at(220, 51);
    const wide = at(300, 34);
    const shift = ([x, y], dx, dy) => [x + dx, y + dy];
    const cases = [
        // The line right from element 0, then down: element 0's number goes
        // up, held at 51 + 9.5 = 60.5, over its element (66.17 - 4): below
        // it; element 2's goes right, held at 298 - 7.75, over its element
        // (282.83 + 4): left of it.
        ['a corner, right then down', [[0, 0], [1, 0], [1, 1]], 314, [['0', ...shift(narrow(0, 0), 0, 13.5)], ['2', ...shift(narrow(1, 1), -11.75, 0)]]],
        // 300 px: element 0's number, held at 34 + 9.5 = 43.5, its bottom
        // at 50, clears its element's square (from 54.69 - 4) and stays,
        // pushed in; element 2's, 11.75 px right, needs no holding.
        ['a corner, right then down', [[0, 0], [1, 0], [1, 1]], 394, [['0', wide(0, 0)[0], 34 + 9.5], ['2', ...shift(wide(1, 1), 11.75, 0)]]],
        // Down from element 0, then right: element 0's number goes left,
        // held at 78 + 7.75, over its element (93.17 - 4): right of it;
        // element 2's goes down, held at 271 - 9.5, over its element
        // (255.83 + 4): above it.
        ['a corner, down then right', [[0, 0], [0, 1], [1, 1]], 314, [['0', ...shift(narrow(0, 0), 11.75, 0)], ['2', ...shift(narrow(1, 1), 0, -13.5)]]],
        // 300 px: element 0's number 11.75 px left, needing no holding;
        // element 2's held at 334 - 9.5 = 324.5, its top at 318, clears its
        // element's square (to 313.31 + 4) and stays.
        ['a corner, down then right', [[0, 0], [0, 1], [1, 1]], 394, [['0', ...shift(wide(0, 0), -11.75, 0)], ['2', wide(1, 1)[0], 334 - 9.5]]],
        // Element 2, 0.06 m (11.4 px) right of element 0 and level with it,
        // takes the place right of element 0's number (the left one held
        // over element 0): 14 px further right. Element 4's number, as
        // element 2's at the corner, above it.
        ['a corner with an element beside the first', [[0, 0], [0, 1], [0.06, 0], [0.5, 1], [1, 1]], 314,
            [['0', ...shift(narrow(0, 0), 25.75, 0)], ['4', ...shift(narrow(1, 1), 0, -13.5)]]],
        // Element 0 at 0.03 m (5.7 px) below element 2: element 2's square
        // still reaches into the number's place beside element 0, from
        // above.
        ['a corner with an element beside the first, higher', [[0, 0.03], [0, 1], [0.06, 0], [0.5, 1], [1, 1]], 314,
            [['0', ...shift(narrow(0, 0.03), 25.75, 0)], ['4', ...shift(narrow(1, 1), 0, -13.5)]]],
        // A closed square, its last element at element 0's point: one
        // number, "0, 4", 4 × 7.5 + 2 = 32 px wide, its place left of
        // element 0 (the line down from it) 7 + 16 = 23 px out, held at 78 +
        // 3 + 16 = 97 px, over its element (98.69 - 4 to 98.69 + 4): right
        // of it.
        ['a closed square', [[0, 0], [0, 1], [1, 1], [1, 0], [0, 0]], 394, [['0, 4', ...shift(wide(0, 0), 23, 0)]]],
        // Two elements a metre apart in a row, at 614 px: 520 px wide, 260
        // high, the row at its middle, 34 + 130; the normal down, neither
        // side outer: each number 13.5 px below its element, and each
        // element numbered apart, as they are level but not at one point.
        ['a row of two', [[0, 0], [1, 0]], 614, (() => {
            const pad = 0.08 * 520 / 1.16;
            return [['0', 78 + pad, 164 + 13.5], ['1', 78 + 520 - pad, 164 + 13.5]];
        })()],
    ];
    for (const [name, points, width, expected] of cases) {
        const svg = newSvg();
        draw(svg, hangsag(points), 'hangsag', width);
        const numbers = numbersDrawn(svg);
        assert.deepEqual(numbers.map(([label]) => label), expected.map(([label]) => label), `${name} at ${width} px`);
        numbers.forEach(([label, x, y], i) => {
            const [, ex, ey] = expected[i];
            // Positions are written to a hundredth of a pixel.
            assert.ok(Math.abs(x - ex) <= 0.006 && Math.abs(y - ey) <= 0.006, `${name} at ${width} px: ${label} at ${x}, ${y}, not ${ex}, ${ey}`);
        });
        svg.remove();
    }
});

test('a number that cannot be placed leaves the others; an element not drawn is not numbered', { skip }, () => {
    // A spiral out from element 0, 64 elements at radius i and angle i
    // (radians), at 360 px: 266 px for about 146 m, 1.8 px a metre, so its
    // turns, 2π m apart, are 11 px apart, room for no number between them:
    // not every 5th (5 is the first not placed), nor every 10th (10). Only
    // the ends, where they fit: element 0 is not drawn, and the last, on
    // the outside, has room.
    const spiral = flatsag(Array.from({ length: 64 }, (_, i) => (i === 0 ? ['nan', 0] : [Math.cos(i) * i, Math.sin(i) * i])));
    const svg = newSvg();
    draw(svg, spiral, 'flatsag', 360);
    assert.deepEqual(numbersDrawn(svg).map(([label]) => label), ['63']);
    svg.remove();
});

test('elements 2.6 px apart, one above the other, are not said to be drawn at one point', { skip }, () => {
    // At 394 px a plot 300 px square for a square metre, 258.6 px a metre:
    // the first two, at depths 0.025 and 0.035 m, 2.6 px apart, at one
    // range.
    const elements = hangsag([[0, 0.025], [0, 0.035], [1, 0], [1, 1], [0, 1]]);
    const svg = newSvg();
    draw(svg, elements, 'hangsag', 394);
    assert.deepEqual([...svg.querySelectorAll('g.elements circle')].map((circle) => circle.getAttribute('aria-label')),
        elements.map((e) => programs.hangsag.describe(e)));
    svg.remove();
});

test('the plot grown to hold its axis label up stays grown where, grown, the label is shorter', { skip }, () => {
    // 0.05 m across at 394 px: 300 px for 0.058 m, 5172 px a metre, a
    // step of 0.01 m; all at y 1234.517, in a plot half as high as wide,
    // 150 px for 0.029 m, from 1234.5025 to 1234.5315: ticks 1234.51 to
    // 1234.53, 7 characters, relative to the first (none rounder), so the
    // label "y − 1234.51 (m), north", 22 × 8.6 + 8 = 197.2 px. The plot made
    // that high shows 1234.4979 to 1234.5361, and 1234.50 now, the
    // roundest: "y − 1234.5 (m), north" is shorter (188.6 px), and fits.
    const svg = newSvg();
    draw(svg, flatsag([['0', '1234.517'], ['0.05', '1234.517']]), 'flatsag', 394);
    const { plot, up, upLabel } = readLayout(svg);
    assert.deepEqual({ plot, up, upLabel }, { plot: [78, 34, 300, 197.2], up: ['0', '0.01', '0.02', '0.03'], upLabel: 'y − 1234.5 (m), north' });
    svg.remove();
});

// A node as what it shows: its name, its attributes in any order, its text
// or the nodes within it.
const shown = (node) => ({
    name: node.localName,
    attributes: Object.fromEntries(node.getAttributeNames().sort().map((key) => [key, node.getAttribute(key)])),
    content: node.children.length > 0 ? [...node.children].map(shown) : node.textContent,
});

test('a drawing drawn over a text that holds its own words in a span of its own is the drawing drawn afresh', { skip }, () => {
    // The sixth node of a section drawn is the axis label up, its words
    // "depth (m)" in the text itself: here a text holds them in a tspan
    // moved 40 px down.
    const elements = hangsag([[0, 10], [5, 12]]);
    const other = newSvg();
    other.innerHTML = '<text class="title"></text><rect/><g/><g/><text/><text><tspan dy="40">depth (m)</tspan></text>';
    draw(other, elements, 'hangsag', 614);
    const fresh = newSvg();
    draw(fresh, elements, 'hangsag', 614);
    assert.equal(other.querySelectorAll('text.axis-label')[1].children.length, 0);
    assert.deepEqual([...other.children].map(shown), [...fresh.children].map(shown));
    other.remove();
    fresh.remove();
});

test('the saved drawing takes the page\'s colours without the space a browser may keep after their colon', { skip }, async () => {
    // Some browsers give a custom property's value as written after its
    // colon, with the space: " #fafafa".
    const sheet = document.createElement('style');
    sheet.textContent = ':root { --text: #101010; --background: #fafafa; --first: #c00000; }\n#drawing .element { fill: var(--first); }';
    document.head.append(sheet);
    const declaration = window.CSSStyleDeclaration.prototype;
    const value = declaration.getPropertyValue;
    mock.method(declaration, 'getPropertyValue', function spaced(name) {
        const given = value.call(this, name);
        return name.startsWith('--') ? ` ${given}` : given;
    });
    // The file saved, caught where the page would download it.
    mock.timers.enable({ apis: ['setTimeout'] });
    const saved = [];
    mock.method(URL, 'createObjectURL', (blob) => {
        saved.push(blob);
        return 'blob:saved';
    });
    mock.method(URL, 'revokeObjectURL', () => {});
    const clicked = (event) => event.preventDefault();
    document.addEventListener('click', clicked, true);
    try {
        const svg = newSvg();
        draw(svg, hangsag([[0, 10], [5, 12]]), 'hangsag', 614);
        await drawing.saveDrawing(svg, 'svg', 'hangsag-2', 'hangsag 2');
        const parsed = new DOMParser().parseFromString(await saved[0].text(), 'image/svg+xml').documentElement;
        assert.equal(parsed.querySelector('rect').getAttribute('fill'), '#fafafa');
        assert.deepEqual(parsed.querySelector('style').textContent.split('\n'), [
            'svg .element { fill: #c00000; }',
            'svg .heading { font-family: ui-monospace, Menlo, Consolas, monospace; fill: #101010; }',
        ]);
        svg.remove();
    } finally {
        document.removeEventListener('click', clicked, true);
        mock.timers.reset();
        sheet.remove();
    }
});

test('elements near the smallest double are drawn where they lie, and the drawing ends', { skip }, () => {
    // 5e-323 and 1e-322, the second twice the first: in units of the
    // larger, 0.5 and 1, as a pair half a unit apart is drawn at 614 px,
    // 520 by 260 px: 8 % of the plot's width in from either side, at its
    // middle, 34 + 130. 44 px is 5e-324 m there, the smallest double, below
    // any power of ten a double holds: no step fits, and the drawing stops
    // looking for one.
    const svg = newSvg();
    draw(svg, hangsag([['5e-323', '0'], ['1e-322', '0']]), 'hangsag', 614);
    const pad = 0.08 * 520 / 1.16;
    const circles = [...svg.querySelectorAll('g.elements circle')].map((circle) => ['cx', 'cy'].map((key) => numberAttribute(circle, key)));
    [[78 + pad, 164], [598 - pad, 164]].forEach(([x, y], i) => {
        assert.ok(Math.abs(circles[i][0] - x) <= 1e-9 && Math.abs(circles[i][1] - y) <= 1e-9, `element ${i} at ${circles[i]}`);
    });
    svg.remove();
});
