// Draws an array's elements where the program printed them, as an SVG
// figure with equal scales on both axes, so that the bow is not distorted,
// and axes labelled in metres: a map for flatsag, a vertical section for
// hangsag (programs.mjs says which way each axis grows).
//
// Each element is a circle carrying its index (data-index) and its printed
// coordinates (data-x, data-y, data-z, or data-depth, data-range), focusable,
// with its description as its title and its accessible name; the drawing is
// one stop of Tab, and the arrow keys, Home and End move from element to
// element. The printed text is the truth drawn: a coordinate is the number
// that text reads as. Element 0 is the larger, in the first element's
// colour, and drawn again on top of the others; the last is a ring; both are
// numbered, and so is every 5th or 10th element where there is room. The
// element pointed at or focused is described in a box beside it.
//
// The drawing can also be saved as an SVG or PNG file in the light scheme,
// drawn again at a size of its own (saveDrawing).

const svgNamespace = 'http://www.w3.org/2000/svg';

// The figure's margins and tick spacing, in CSS pixels: the figure is drawn
// to the width it has on the page, so its text keeps its size on a phone.
// The left margin grows to the widest label on the vertical axis.
const margin = { left: 78, right: 16, top: 34, bottom: 58 };
const minTickSpacing = 44;
const maxPlotHeight = 640;
// What a character of the figure's text takes at most, across, in the tick
// labels' 13 px and the axis labels' 14 px, with room to spare: text is
// measured this way, not by the browser, so that drawing never makes the
// browser lay the page out.
const tickCharWidth = 8.5;
const labelCharWidth = 8.6;
// A tick label this long, or longer, is written relative to an offset.
const longTickLabel = 7;
const largestDouble = Number.MAX_VALUE;

function element(name, attributes = {}, text = '') {
    const node = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) {
        node.setAttribute(key, value);
    }
    node.textContent = text;
    return node;
}

// The drawing is first described, as shapes: plain objects that name an
// element, its attributes, and its text or the shapes within it. patch then
// makes the elements under a parent what the shapes describe, keeping the
// elements it has, in order, where they are of the same kind, and setting
// only the attributes and texts that changed: a change of a field moves
// the elements and changes their descriptions, and leaves the rest, so the
// page makes and throws away almost no elements as the user types.
class Shape {
    constructor(name, attributes, text) {
        this.name = name;
        this.attributes = attributes;
        this.text = text;
        this.children = [];
    }

    append(...shapes) {
        this.children.push(...shapes);
    }
}
const shape = (name, attributes = {}, text = null) => new Shape(name, attributes, text);

// The shape patch last made each element of, its attributes and text as
// given: an element of no shape here (the readout, or content from before
// the drawing) is not reused. An attribute is set only where its value
// differs from the one given before (a number or a string, set as text),
// and a text only where it differs, into the text node that holds it.
const patched = new WeakMap();
const noShape = shape('');
function patch(parent, shapes) {
    let next = parent.firstElementChild;
    for (const drawn of shapes) {
        const { name, attributes, text, children } = drawn;
        let node = next;
        let before = node !== null && node.localName === name ? patched.get(node) : undefined;
        if (before === undefined) {
            node = document.createElementNS(svgNamespace, name);
            parent.insertBefore(node, next);
            before = noShape;
        } else {
            next = node.nextElementSibling;
        }
        const was = before.attributes;
        for (const key in attributes) {
            const value = attributes[key];
            if (was[key] !== value) {
                node.setAttribute(key, value);
            }
        }
        for (const key in was) {
            if (!(key in attributes)) {
                node.removeAttribute(key);
            }
        }
        patched.set(node, drawn);
        // (No drawing puts a text where it put lines before, or lines where
        // it put a text: the title and the axis label across, which hold
        // lines, stand where they always stand.)
        if (text !== null) {
            // Stryker disable next-line ConditionalExpression: see above; a new element holds no text node
            const holder = before.text === null ? null : node.firstChild;
            if (before.text !== text) {
                if (holder === null) {
                    node.textContent = text;
                } else {
                    holder.data = text;
                }
            }
        } else {
            // Stryker disable next-line ConditionalExpression,BlockStatement: see above
            if (before.text !== null) {
                node.textContent = '';
            }
            patch(node, children);
        }
    }
    while (next !== null) {
        const after = next.nextElementSibling;
        next.remove();
        next = after;
    }
}

// A number as an SVG attribute takes it: rounded to a hundredth of a pixel.
const px = (value) => Math.round(value * 100) / 100;

// The smallest of 1, 2 and 5 times a power of ten that is at least value.
function niceStep(value) {
    const power = 10 ** Math.floor(Math.log10(value));
    for (const multiple of [1, 2, 5]) {
        if (multiple * power >= value) {
            return multiple * power;
        }
    }
    return 10 * power;
}

// A tick's label: plain where it reads well, otherwise in exponent form. A
// tick other than 0 is a whole number of steps from it, so no smaller than
// a step: plain from 1e-3 to 1e7.
function tickLabel(value, step) {
    if (value === 0) {
        return '0';
    }
    const size = Math.abs(value);
    if (size < 1e7 && step >= 1e-3) {
        const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
        return value.toFixed(decimals);
    }
    return value.toExponential(2).replace(/\.?0+e/, 'e');
}

// An offset, a multiple of step, in as few digits as say it exactly.
function offsetText(value, step) {
    const digits = Math.min(21, Math.max(1, Math.ceil(Math.log10(Math.abs(value) / step)) + 2));
    return String(Number(value.toPrecision(digits)));
}

// How many times 10 divides the integer k (k = 0 counts as most): a whole
// number other than 0, k comes below 10 after 308 divisions at most.
function tens(k) {
    if (k === 0) {
        return Infinity;
    }
    let count = 0;
    while (k % 10 === 0) {
        k /= 10;
        count += 1;
    }
    return count;
}

// The ticks of one axis over [low, low + size], in units of scale, at
// multiples k of step (metres in metres): each with its value in metres,
// its label and where it lies in units of scale. Labels are the values where
// those are short and all different; otherwise they are relative to one
// tick's value, the offset, which the axis label then states once. A tick
// beyond the largest double is none.
function axisTicks(low, size, step, metres) {
    const ticks = [];
    for (let k = Math.ceil(low / step); k * step <= low + size && ticks.length < 200; ++k) {
        const value = k * metres;
        if (Number.isFinite(value)) {
            ticks.push({ k, value });
        }
    }
    const plain = ticks.map((t) => tickLabel(t.value, metres));
    const widest = (labels) => Math.max(0, ...labels.map((label) => label.length));
    const distinct = new Set(plain).size === plain.length;
    let offset = null;
    // (With no ticks, no label repeats or is long.)
    if (!distinct || widest(plain) >= longTickLabel) {
        const base = ticks.reduce((best, t) => (tens(t.k) > tens(best.k) ? t : best));
        const relative = ticks.map((t) => tickLabel((t.k - base.k) * metres, metres));
        if (base.k !== 0 && (!distinct || widest(relative) < widest(plain))) {
            offset = offsetText(base.value, metres);
            ticks.forEach((t, i) => { t.label = relative[i]; });
        }
    }
    if (offset === null) {
        ticks.forEach((t, i) => { t.label = plain[i]; });
    }
    return { ticks, offset, widest: widest(ticks.map((t) => t.label)) };
}

// An axis label that names the offset its ticks are relative to, before its
// unit: "x − 100000 (m), west to the left".
function axisLabel(label, offset) {
    if (offset === null) {
        return label;
    }
    const relative = offset.startsWith('-') ? ` + ${offset.slice(1)}` : ` − ${offset}`;
    return label.includes(' (m)') ? label.replace(' (m)', `${relative} (m)`) : label + relative;
}

// The extent of values, and its middle, in units of scale (so that
// coordinates near the largest double do not overflow on the way).
function extent(values, scale) {
    const low = Math.min(...values) / scale;
    const high = Math.max(...values) / scale;
    return { low, high, size: high - low, middle: low / 2 + high / 2 };
}

// The low end of a view of width shown around middle, moved, where it can
// be, so that the view stays within the doubles (the data always does).
function viewLow(middle, shown, scale) {
    const limit = largestDouble / scale;
    let low = middle - shown / 2;
    if (low + shown > limit) {
        low = limit - shown;
    }
    return Math.max(low, -limit);
}

// The figure's layout, for a figure width, the plot's top and left edges,
// the lines of the horizontal axis's label, the extents a (across) and b
// (up) in units of scale, and the length of the vertical axis's label: the
// figure's size, its scale and its ticks.
function layout(figure, top, left, bottomLines, a, b, scale, upLabelLength) {
    const plotWidth = Math.min(Math.max(figure - left - margin.right, 200), 720);
    // One scale for both axes: the data's extents, padded, in a box no more
    // than 1.6 times as tall as it is wide (on a phone, no taller than
    // wide), nor less than half, nor taller than a laptop's screen, and tall
    // enough for its axis label; the axis with room to spare shows more
    // around the data. All at one point: about a metre around it. And never
    // less than a billionth of the largest coordinate, which is about as
    // fine as a double resolves it.
    const largest = Math.max(Math.max(a.size, b.size) || 4 / scale, 1e-9);
    const shownAcross = Math.max(a.size, largest / 4) * 1.16;
    const shownUp = Math.max(b.size, largest / 4) * 1.16;
    const tallest = figure < 600 ? plotWidth : plotWidth * 1.6;
    const plotHeight = Math.max(
        Math.min(Math.max(plotWidth * shownUp / shownAcross, plotWidth / 2), tallest, maxPlotHeight),
        upLabelLength);
    const pixels = Math.min(plotWidth / shownAcross, plotHeight / shownUp);
    const acrossLow = viewLow(a.middle, plotWidth / pixels, scale);
    const upLow = viewLow(b.middle, plotHeight / pixels, scale);

    // Ticks at one step on both axes, a round number of metres, far enough
    // apart that the labels across do not meet.
    let metres = niceStep(minTickSpacing / pixels * scale);
    let acrossTicks;
    let upTicks;
    for (let tries = 0; ; ++tries) {
        const step = metres / scale;
        acrossTicks = axisTicks(acrossLow, plotWidth / pixels, step, metres);
        upTicks = axisTicks(upLow, plotHeight / pixels, step, metres);
        if (step * pixels >= acrossTicks.widest * tickCharWidth + 8 || tries === 8) {
            break;
        }
        metres = niceStep(metres * 1.5);
    }
    const bottom = margin.bottom + 17 * (bottomLines - 1);
    return {
        left, lines: bottomLines, plotWidth, plotHeight, pixels, acrossLow, upLow, acrossTicks, upTicks,
        figureWidth: left + plotWidth + margin.right,
        top, figureHeight: top + plotHeight + bottom,
    };
}

// Where each label of the elements goes: element 0, the last, and every 5th,
// or else every 10th, where they fit beside the line without meeting one
// another or an element; each label on the outer side of the bow, or else
// on the other, or further out; inside the plot, clear of its frame, and,
// pushed in from it, still clear of its element.
const labelInset = 3;
function elementLabels(points, drawn, plot) {
    const last = points.length - 1;
    const obstacles = drawn.map((i) => {
        const [cx, cy] = points[i];
        return { x1: cx - 5, y1: cy - 5, x2: cx + 5, y2: cy + 5 };
    });
    const meets = (p, q) => p.x1 < q.x2 && q.x1 < p.x2 && p.y1 < q.y2 && q.y1 < p.y2;
    const centre = drawn.reduce(([sx, sy], i) => [sx + points[i][0] / drawn.length, sy + points[i][1] / drawn.length], [0, 0]);
    const place = (i, placed) => {
        const [cx, cy] = points[i];
        const before = points[i - 1] ?? points[i];
        const after = points[i + 1] ?? points[i];
        let [dx, dy] = [after[0] - before[0], after[1] - before[1]];
        let length = Math.hypot(dx, dy);
        if (length === 0) {
            [dx, dy, length] = [1, 0, 1];
        }
        let [nx, ny] = [-dy / length, dx / length];
        if (nx * (cx - centre[0]) + ny * (cy - centre[1]) < 0) {
            [nx, ny] = [-nx, -ny];
        }
        const width = (i === 0 ? firstText : String(i)).length * 7.5 + 2;
        const height = 13;
        for (const [side, further] of [[1, 0], [-1, 0], [1, 14], [-1, 14]]) {
            const reach = 7 + further + Math.abs(nx) * width / 2 + Math.abs(ny) * height / 2;
            const x = Math.min(Math.max(cx + side * nx * reach, plot.x1 + labelInset + width / 2), plot.x2 - labelInset - width / 2);
            const y = Math.min(Math.max(cy + side * ny * reach, plot.y1 + labelInset + height / 2), plot.y2 - labelInset - height / 2);
            const box = { x1: x - width / 2, y1: y - height / 2, x2: x + width / 2, y2: y + height / 2 };
            // Its own element's box, and any other's drawn at its point,
            // known by its corner.
            const own = { x1: cx - 5, y1: cy - 5 };
            const clear = !meets({ x1: cx - 4, y1: cy - 4, x2: cx + 4, y2: cy + 4 }, box) && !placed.some((p) => meets(p.box, box))
                && !obstacles.some((o) => meets(o, box) && !(o.x1 === own.x1 && o.y1 === own.y1));
            if (clear) {
                return { index: i, x, y, box };
            }
        }
        return null;
    };
    // Elements drawn where element 0 is are not numbered apart; the last,
    // if it is one of them, is named in element 0's number.
    const atFirst = (i) => points[i] && points[0] && Math.round(points[i][0] * 10) === Math.round(points[0][0] * 10)
        && Math.round(points[i][1] * 10) === Math.round(points[0][1] * 10);
    const firstText = last > 0 && atFirst(last) ? `0, ${last}` : '0';
    const ends = last > 0 && !atFirst(last) ? [0, last] : [0];
    const named = (labels) => labels.map((label) => ({ ...label, text: label.index === 0 ? firstText : String(label.index) }));
    for (const every of [5, 10]) {
        const wanted = [...ends];
        for (let i = every; i < last; i += every) {
            if (!atFirst(i)) {
                wanted.push(i);
            }
        }
        const placed = [];
        for (const i of wanted.filter((k) => points[k])) {
            const label = place(i, placed);
            if (label === null) {
                break;
            }
            placed.push(label);
        }
        if (placed.length === wanted.filter((k) => points[k]).length) {
            return named(placed);
        }
    }
    // Not even every 10th: the ends, where they fit.
    const placed = [];
    for (const i of ends.filter((k) => points[k])) {
        const label = place(i, placed);
        if (label !== null) {
            placed.push(label);
        }
    }
    return named(placed);
}

// What the page's drawing was drawn from, to draw it again at the size a
// saved drawing has; its elements' places and their numbers' boxes; and
// the index of the element that Tab stops on.
const drawings = new WeakMap();

// The readout: the description of the element pointed at or focused, in a
// box beside it, a line for each of its parts, where it covers fewest other
// elements' numbers (its own, and those drawn at its point, it may), then
// fewest elements, and never the element.
function showReadout(svg, target) {
    svg.querySelector('.readout')?.remove();
    if (!target) {
        return;
    }
    // A part too long for the figure (a coordinate near the largest double
    // has 309 digits) runs on over lines of its own.
    const [, , figureWidth, figureHeight] = svg.getAttribute('viewBox').split(' ').map(Number);
    const room = Math.max(10, Math.floor((figureWidth - 20) / 7.5));
    const lines = target.getAttribute('aria-label').split(/: |, /)
        .flatMap((part) => part.match(new RegExp(`.{1,${room}}`, 'g')) ?? ['']);
    const readout = element('g', { class: 'readout', 'aria-hidden': 'true', 'pointer-events': 'none' });
    const rect = element('rect', { rx: 4 });
    const text = element('text', {});
    lines.forEach((line, i) => {
        text.append(element('tspan', { x: 0, dy: i === 0 ? '1em' : '1.25em', class: i === 0 ? 'head' : '' }, line));
    });
    readout.append(rect, text);
    svg.append(readout);
    const size = text.getBBox();
    const cx = Number(target.getAttribute('cx'));
    const cy = Number(target.getAttribute('cy'));
    const w = size.width + 12;
    const h = size.height + 8;
    // An element is there to point at only once drawInto has recorded its
    // drawing.
    const { numbers, points } = drawings.get(svg);
    const box = (x1, y1, x2, y2, r) => ({ x1: x1 - r, y1: y1 - r, x2: x2 + r, y2: y2 + r });
    const meets = (p, q) => p.x1 < q.x2 && q.x1 < p.x2 && p.y1 < q.y2 && q.y1 < p.y2;
    // Stryker disable next-line EqualityOperator: elements lie 34 px or more from the figure's top and left, where coordinates differ by multiples of 2^-47, never by exactly 0.1
    const here = (i) => points[i] && Math.abs(points[i][0] - cx) < 0.1 && Math.abs(points[i][1] - cy) < 0.1;
    const others = numbers.filter((n) => !n.indices.some(here)).map((n) => box(n.x1, n.y1, n.x2, n.y2, 2));
    const marks = points.filter((p) => p !== null).map(([x, y]) => box(x, y, x, y, 5));
    // Level with it to its right, or left; then higher or lower on either
    // side; then below or above it; 12 px from it, then 20.
    const spread = (low, high) => Array.from({ length: Math.ceil((high - low) / 8) + 1 }, (e, k) => Math.min(low + 8 * k, high));
    const spots = [12, 20].flatMap((g) => [[g, -h / 2], [-g - w, -h / 2], ...spread(6 - h, -6).flatMap((dy) => [[g, dy], [-g - w, dy]]),
        ...spread(12 - w, -12).flatMap((dx) => [[dx, g], [dx, -g - h]])]);
    let best = null;
    for (const [dx, dy] of spots) {
        const x = Math.min(Math.max(cx + dx, 2), figureWidth - w - 2);
        const y = Math.min(Math.max(cy + dy, 2), figureHeight - h - 2);
        const place = box(x, y, x + w, y + h, 0);
        const cost = (meets(place, box(cx, cy, cx, cy, 8)) ? 10000 : 0)
            + 100 * others.filter((n) => meets(place, n)).length + marks.filter((m) => meets(place, m)).length;
        if (best === null || cost < best.cost) {
            best = { x, y, cost };
        }
    }
    rect.setAttribute('width', px(w));
    rect.setAttribute('height', px(h));
    text.setAttribute('transform', `translate(6 ${px(4 - size.y)})`);
    readout.setAttribute('transform', `translate(${px(best.x)} ${px(best.y)})`);
}

const elementOf = (node) => node?.closest?.('[data-index]') ?? null;

// The drawing is one stop of Tab, its element at index stop: tabindex 0,
// every other -1. The arrow keys move the focus, and the stop, to the next
// element drawn (right, down) or the one before (left, up), Home and End
// to the first and the last; an element focused otherwise takes it too.
function setTabStop(svg, stop) {
    drawings.get(svg).stop = stop;
    for (const node of svg.querySelectorAll('.elements [data-index]')) {
        const { attributes } = patched.get(node);
        const index = Number(node.dataset.index) === stop ? 0 : -1;
        if (attributes.tabindex !== index) {
            // What patch compares with, on the next drawing.
            attributes.tabindex = index;
            node.setAttribute('tabindex', index);
        }
    }
}

function stepWithKeys(svg, event) {
    const shown = [...svg.querySelectorAll('.elements [data-index]:not([visibility])')];
    const at = shown.indexOf(elementOf(event.target));
    // The index is kept to the elements shown, below: End goes as far as
    // that lets it, to the last.
    const to = { ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1, ArrowUp: at - 1, Home: 0, End: Infinity }[event.key];
    if (at >= 0 && to !== undefined && !event.altKey && !event.ctrlKey && !event.metaKey) {
        event.preventDefault();
        shown[Math.min(Math.max(to, 0), shown.length - 1)].focus();
    }
}

const listening = new WeakSet();
function listenToDrawing(svg) {
    if (listening.has(svg)) {
        return;
    }
    listening.add(svg);
    svg.addEventListener('pointerover', (event) => showReadout(svg, elementOf(event.target)));
    svg.addEventListener('focusin', (event) => {
        const target = elementOf(event.target);
        if (target) {
            setTabStop(svg, Number(target.dataset.index));
        }
        showReadout(svg, target);
    });
    svg.addEventListener('pointerout', (event) => {
        if (elementOf(event.target)) {
            showReadout(svg, elementOf(document.activeElement));
        }
    });
    svg.addEventListener('focusout', () => showReadout(svg, null));
    svg.addEventListener('keydown', (event) => stepWithKeys(svg, event));
}

// The drawing's layout at a figure width: the coordinates drawn across and
// up, which elements are drawn, the notes above the plot, the title's and
// the notes' lines, the plot's place, size, scale and ticks (fit's), and
// where a coordinate lies in the figure (x, y).
function drawingLayout(elements, view, figure) {
    const across = elements.map((e) => Number(e.printed[view.across.key]));
    const up = elements.map((e) => Number(e.printed[view.up.key]));
    // An element whose printed coordinates are no finite number has no
    // place in the figure: it is kept, with its coordinates, but not shown.
    const drawn = elements.map((e, i) => i).filter((i) => Number.isFinite(across[i]) && Number.isFinite(up[i]));
    const notes = [];
    if (drawn.length < elements.length) {
        const count = elements.length - drawn.length;
        notes.push(count === 1 ? 'One element is not drawn: its coordinates are no finite number.'
            : `${count} elements are not drawn: their coordinates are no finite number.`);
    }
    // Elements above the sea surface, in a section by depth.
    const above = view.up.key === 'depth' ? drawn.filter((i) => up[i] < 0).length : 0;
    if (above > 0) {
        notes.push(above === 1 ? 'One element lies above the sea surface (negative depth).'
            : `${above} elements lie above the sea surface (negative depth).`);
    }
    if (drawn.length === 0) {
        notes.push('There is nothing to draw.');
    }
    const drawnAcross = drawn.map((i) => across[i]);
    const drawnUp = drawn.map((i) => up[i]);
    const scale = Math.max(0, ...drawnAcross.map(Math.abs), ...drawnUp.map(Math.abs)) || 1;
    const a = drawn.length > 0 ? extent(drawnAcross, scale) : { low: 0, high: 0, size: 0, middle: 0 };
    const b = drawn.length > 0 ? extent(drawnUp, scale) : { low: 0, high: 0, size: 0, middle: 0 };
    // A spread finer than a billionth of the largest coordinate is finer
    // than the figure's scale, which a double must resolve: say so.
    const spread = Math.max(a.size, b.size);
    if (spread > 0 && spread < 1e-9) {
        notes.push('The elements lie closer together than a billionth of their distance from 0: at this scale they meet.');
    }

    // The title and the notes above the plot, each on as many lines as it
    // takes at the figure's width.
    const wrap = (text) => {
        const room = Math.max(12, Math.floor((figure - 8) / labelCharWidth));
        const lines = [''];
        for (const word of text.split(' ')) {
            const line = lines.at(-1);
            if (line !== '' && line.length + 1 + word.length > room) {
                lines.push(word);
            } else {
                lines[lines.length - 1] = line === '' ? word : `${line} ${word}`;
            }
        }
        return lines;
    };
    const titleLines = wrap(view.title);
    const noteLines = notes.flatMap(wrap);
    const top = margin.top + 17 * (noteLines.length + titleLines.length - 1);
    // The layout for the default margin, and again for the one its vertical
    // axis's labels need, if wider; the horizontal axis's label on two
    // lines where it is wider than the plot.
    const upLabel = (ticks) => axisLabel(view.up.label, ticks.offset);
    const acrossLabel = (ticks) => axisLabel(view.across.label, ticks.offset);
    let fit = layout(figure, top, margin.left, 1, a, b, scale, 0);
    for (let tries = 0; tries < 3; ++tries) {
        const left = Math.max(margin.left, 36 + fit.upTicks.widest * tickCharWidth);
        const upLength = upLabel(fit.upTicks).length * labelCharWidth + 8;
        const lines = acrossLabel(fit.acrossTicks).length * labelCharWidth > fit.plotWidth ? 2 : 1;
        if (left === fit.left && upLength <= fit.plotHeight && lines === fit.lines) {
            break;
        }
        fit = layout(figure, top, left, lines, a, b, scale, upLength);
    }
    const { left, plotWidth, plotHeight, pixels, acrossLow, upLow } = fit;
    const x = (value) => left + (view.across.reversed
        ? plotWidth - (value / scale - acrossLow) * pixels
        : (value / scale - acrossLow) * pixels);
    const y = (value) => fit.top + (view.up.reversed
        ? (value / scale - upLow) * pixels
        : plotHeight - (value / scale - upLow) * pixels);
    return {
        ...fit, across, up, drawn, titleLines, noteLines, x, y, plotBottom: fit.top + plotHeight,
        acrossText: acrossLabel(fit.acrossTicks), upText: upLabel(fit.upTicks),
    };
}

// The figure's text and axes: the title, the plot's frame, its grid and
// tick labels, the axes' labels, the sea surface, and the notes above the
// plot.
function axesShapes(view, fit) {
    const { top: plotTop, left, lines, plotWidth, plotHeight, pixels, upLow, acrossTicks, upTicks, figureHeight, x, y, plotBottom, titleLines, noteLines } = fit;
    const shapes = [];
    const title = shape('text', { class: 'title', x: titleLines.length > 1 ? 4 : left, y: 20 });
    titleLines.forEach((line, i) => title.append(shape('tspan', { x: titleLines.length > 1 ? 4 : left, dy: i === 0 ? 0 : 17 }, line)));
    shapes.push(title);
    shapes.push(shape('rect', {
        class: 'plot', x: left, y: plotTop, width: px(plotWidth), height: px(plotHeight),
    }));

    const grid = shape('g', { class: 'grid' });
    const labels = shape('g', { class: 'ticks' });
    for (const tick of acrossTicks.ticks) {
        const at = px(x(tick.value));
        grid.append(shape('line', { x1: at, x2: at, y1: plotTop, y2: px(plotBottom) }));
        labels.append(shape('text', { class: 'across', x: at, y: px(plotBottom + 18), 'text-anchor': 'middle' }, tick.label));
    }
    for (const tick of upTicks.ticks) {
        const at = px(y(tick.value));
        grid.append(shape('line', { x1: left, x2: px(left + plotWidth), y1: at, y2: at }));
        labels.append(shape('text', { class: 'up', x: left - 6, y: px(at + 4), 'text-anchor': 'end' }, tick.label));
    }
    shapes.push(grid, labels);
    const { acrossText } = fit;
    const acrossLine = shape('text', {
        class: 'axis-label', x: px(left + plotWidth / 2), y: px(figureHeight - 12 - 17 * (lines - 1)), 'text-anchor': 'middle',
    });
    const parts = lines === 2 && acrossText.includes(', ') ? [acrossText.slice(0, acrossText.indexOf(', ') + 1), acrossText.slice(acrossText.indexOf(', ') + 2)] : [acrossText];
    parts.forEach((part, i) => acrossLine.append(shape('tspan', { x: px(left + plotWidth / 2), dy: i === 0 ? 0 : 17 }, part)));
    shapes.push(acrossLine);
    shapes.push(shape('text', {
        class: 'axis-label', x: 16, y: px(plotTop + plotHeight / 2), 'text-anchor': 'middle',
        transform: `rotate(-90 16 ${px(plotTop + plotHeight / 2)})`,
    }, fit.upText));

    // The sea surface, depth 0, where the section reaches it.
    if (view.up.key === 'depth' && upLow <= 0 && upLow + plotHeight / pixels >= 0) {
        const at = px(y(0));
        shapes.push(shape('line', { class: 'surface', x1: left, x2: px(left + plotWidth), y1: at, y2: at }));
        shapes.push(shape('text', { class: 'surface-label', x: px(left + plotWidth - 4), y: px(at - 4), 'text-anchor': 'end' }, 'sea surface'));
    }
    noteLines.forEach((note, i) => {
        shapes.push(shape('text', { class: 'warning', x: titleLines.length > 1 ? 4 : left, y: 20 + 17 * (titleLines.length + i) }, note));
    });
    return shapes;
}

// The elements: the line through them, each element where it lies, the
// one at index stop the drawing's Tab stop, element 0 again on top, and
// their numbers. Gives the shapes, each element's point (null where it is
// not drawn) and the numbers' boxes.
function elementShapes(elements, describe, fit, stop) {
    const { across, up, drawn, x, y, left, top: plotTop, plotWidth, plotBottom } = fit;
    const shapes = [];
    const points = elements.map((e, i) => (drawn.includes(i) ? [x(across[i]), y(up[i])] : null));
    shapes.push(shape('polyline', { class: 'line', points: drawn.map((i) => `${px(points[i][0])},${px(points[i][1])}`).join(' ') }));
    // How many elements are drawn at each point, to the pixel's tenth.
    const where = (i) => `${Math.round(points[i][0] * 10)},${Math.round(points[i][1] * 10)}`;
    const sharing = new Map();
    for (const i of drawn) {
        sharing.set(where(i), (sharing.get(where(i)) ?? 0) + 1);
    }
    const last = elements.length - 1;
    const group = shape('g', { class: 'elements' });
    elements.forEach((e, i) => {
        const shared = points[i] ? sharing.get(where(i)) : 1;
        const description = describe(e) + (shared > 1 ? `, one of ${shared} elements drawn at this point` : '');
        const kind = i === 0 ? 'element first' : i === last ? 'element last' : 'element';
        const attributes = {
            class: kind, r: i === 0 ? 7 : i === last ? 5.5 : 4.5,
            role: 'img', 'aria-label': description, 'data-index': e.index,
        };
        if (points[i]) {
            // At full precision: the positions are the drawing's claim.
            [attributes.cx, attributes.cy] = points[i];
        } else {
            attributes.visibility = 'hidden';
        }
        for (const [key, value] of Object.entries(e.printed)) {
            attributes[`data-${key}`] = value;
        }
        attributes.tabindex = e.index === stop ? 0 : -1;
        const circle = shape('circle', attributes);
        circle.append(shape('title', {}, description));
        group.append(circle);
    });
    shapes.push(group);
    // Element 0 again, on top of any element drawn at its point.
    if (points[0]) {
        shapes.push(shape('circle', {
            class: 'first-mark', cx: points[0][0], cy: points[0][1], r: 7, 'aria-hidden': 'true', 'pointer-events': 'none',
        }));
    }
    const numbers = shape('g', { class: 'numbers', 'aria-hidden': 'true', 'pointer-events': 'none' });
    const plot = { x1: left, y1: plotTop, x2: left + plotWidth, y2: plotBottom };
    const labels = elementLabels(points, drawn, plot);
    for (const label of labels) {
        numbers.append(shape('text', {
            class: label.index === last && last > 0 ? 'number last' : label.index === 0 ? 'number first' : 'number',
            x: px(label.x), y: px(label.y + 4.5), 'text-anchor': 'middle',
        }, label.text));
    }
    shapes.push(numbers);
    return { shapes, points, boxes: labels.map((label) => ({ ...label.box, indices: label.text.split(', ').map(Number) })) };
}

// Draws elements into svg at a figure width, in place of what it held. The
// Tab stop stays on its element while that is drawn.
function drawInto(svg, elements, view, describe, figure) {
    const fit = drawingLayout(elements, view, figure);
    const { stop: before = 0 } = drawings.get(svg) ?? {};
    const stop = fit.drawn.includes(before) ? before : fit.drawn[0];
    const { shapes, points, boxes } = elementShapes(elements, describe, fit, stop);
    // Set again as it was, the view box would have the browser lay out
    // every shape of the drawing again (0.3 ms of a change, in Chromium).
    const box = `0 0 ${px(fit.figureWidth)} ${px(fit.figureHeight)}`;
    if (svg.getAttribute('viewBox') !== box) {
        svg.setAttribute('viewBox', box);
    }
    if (svg.dataset.title !== view.title) {
        svg.dataset.title = view.title;
    }
    patch(svg, [...axesShapes(view, fit), ...shapes]);
    drawings.set(svg, { elements, view, describe, points, numbers: boxes, stop });
}

// Draws elements into svg, in place of what it held. view names the printed
// coordinate drawn across and the one drawn up, each with its label and
// whether it grows the other way (to the left, or downward), and the
// drawing's title. describe(e) gives an element's description. width is the
// figure's width on the page in CSS pixels, or 0 where it is not yet known
// and is asked for: the figure is drawn to that size, so that its text keeps
// its size. Gives the element of the drawing that has the focus, if one
// has, which the change has left in place.
export function drawArray(svg, elements, view, describe, width) {
    const figure = width || Math.round(svg.getBoundingClientRect().width) || 614;
    listenToDrawing(svg);
    drawInto(svg, elements, view, describe, figure);
    // The elements are kept, so one may still be pointed at or focused:
    // its readout, as it reads now.
    const pointed = svg.querySelector('.elements [data-index]:hover');
    const focused = svg.contains(document.activeElement) ? document.activeElement.closest('[data-index]') : null;
    showReadout(svg, pointed ?? focused);
    return focused;
}

// The page's own colours of the light scheme: the custom properties its
// style sheet sets on :root outside any media rule (with whatever else the
// rule sets, which no colour is looked up by).
function lightColours() {
    const colours = new Map();
    for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
            if (rule.selectorText === ':root') {
                for (const name of rule.style) {
                    colours.set(name, rule.style.getPropertyValue(name).trim());
                }
            }
        }
    }
    return colours;
}

// The style sheet of a saved drawing: the page's rules for the drawing,
// outside any media rule and for no pointer or focus, with the light
// scheme's colours put in.
function savedStyle() {
    const colours = lightColours();
    const rules = [];
    for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
            const selector = rule.selectorText;
            // Stryker disable next-line StringLiteral: a rule without a selector (a media rule) is passed over whatever text stands for its selector, that text not starting with #drawing
            if (!/^#drawing(?![\w-])/.test(selector ?? '') || /,|:hover|:focus|readout/.test(selector)) {
                continue;
            }
            const declarations = rule.style.cssText.split(/;\s*/)
                .filter((d) => d !== '' && !/^(display|width|height|outline|cursor)\b/.test(d))
                .map((d) => d.replace(/var\((--[a-z-]+)\)/g, (match, colour) => colours.get(colour) ?? match));
            rules.push(`${selector.replace('#drawing', 'svg')} { ${declarations.join('; ')}; }`);
        }
    }
    return rules.join('\n');
}

// The drawing in svg, drawn for saving (it has no readout), as a file of its
// own, as text: what it shows, under a line that names the run (heading),
// in the light scheme, on a white ground, and its size. Returns { text,
// width, height }.
function drawingAsSvg(svg, heading) {
    const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
    const band = 22;
    const root = element('svg', {
        xmlns: svgNamespace, width, height: height + band, viewBox: `0 0 ${width} ${height + band}`,
    });
    const colours = lightColours();
    root.append(element('style', {}, `${savedStyle()}\nsvg .heading { font-family: ui-monospace, Menlo, Consolas, monospace; fill: ${colours.get('--text')}; }`));
    root.append(element('rect', { width, height: height + band, fill: colours.get('--background') ?? '#ffffff' }));
    root.append(element('text', { class: 'heading', x: 8, y: 16 }, heading));
    const content = element('g', { transform: `translate(0 ${band})` });
    for (const child of svg.children) {
        content.append(child.cloneNode(true));
    }
    for (const node of content.querySelectorAll('[tabindex]')) {
        node.removeAttribute('tabindex');
    }
    root.append(content);
    const text = `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(root)}\n`;
    return { text, width, height: height + band };
}

function saveFile(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Saves the drawing in svg as stem.svg or stem.png (format 'svg' or 'png'),
// under heading: drawn again at a size of its own, whatever the window, for
// a report's page, the PNG at twice that (1440 px wide).
const savedWidth = 720;
export async function saveDrawing(svg, format, stem, heading) {
    const drawn = drawings.get(svg);
    if (!svg.hasAttribute('viewBox') || !drawn) {
        return;
    }
    const saved = element('svg');
    drawInto(saved, drawn.elements, drawn.view, drawn.describe, savedWidth);
    const { text, width, height } = drawingAsSvg(saved, heading);
    if (format === 'svg') {
        saveFile(new Blob([text], { type: 'image/svg+xml' }), `${stem}.svg`);
        return;
    }
    const image = new Image();
    image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(text)}`;
    await image.decode();
    const factor = 2;
    const canvas = document.createElement('canvas');
    canvas.width = Math.ceil(width * factor);
    canvas.height = Math.ceil(height * factor);
    const context = canvas.getContext('2d');
    context.scale(factor, factor);
    context.drawImage(image, 0, 0, width, height);
    const blob = await new Promise((resolve) => { canvas.toBlob(resolve, 'image/png'); });
    saveFile(blob, `${stem}.png`);
}
