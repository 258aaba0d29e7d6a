// Draws an array's elements where the program printed them, as an SVG
// figure with equal scales on both axes, so that the bow is not distorted,
// and axes labelled in metres: a map for flatsag, a vertical section for
// hangsag (programs.mjs says which way each axis grows).
//
// Each element is a circle carrying its index (data-index) and its printed
// coordinates (data-x, data-y, data-z, or data-depth, data-range), focusable,
// with its description as its title and its accessible name. The printed
// text is the truth drawn: a coordinate is the number that text reads as.

const svgNamespace = 'http://www.w3.org/2000/svg';

// The figure's margins and tick spacing, in CSS pixels: the figure is drawn
// to the width it has on the page, so its text keeps its size on a phone.
const margin = { left: 78, right: 16, top: 14, bottom: 58 };
const minTickSpacing = 44;
const maxPlotHeight = 640;

function element(name, attributes = {}, text = null) {
    const node = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) {
        node.setAttribute(key, value);
    }
    if (text !== null) {
        node.textContent = text;
    }
    return node;
}

// The smallest of 1, 2 and 5 times a power of ten that is at least value.
function niceStep(value) {
    const power = 10 ** Math.floor(Math.log10(value));
    for (const multiple of [1, 2, 5, 10]) {
        if (multiple * power >= value) {
            return multiple * power;
        }
    }
    return 10 * power;
}

// A tick's label: plain where it reads well, otherwise in exponent form.
function tickLabel(value, step) {
    if (value === 0) {
        return '0';
    }
    const size = Math.abs(value);
    if (size >= 1e-3 && size < 1e7 && step >= 1e-3) {
        const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
        return value.toFixed(decimals);
    }
    return value.toExponential(2).replace(/\.?0+e/, 'e');
}

// The extent of values, and its middle, in units of scale (so that
// coordinates near the largest double do not overflow on the way).
function extent(values, scale) {
    const low = Math.min(...values) / scale;
    const high = Math.max(...values) / scale;
    return { low, high, size: high - low, middle: low / 2 + high / 2 };
}

// Draws elements into svg, replacing what it held. view names the printed
// coordinate drawn across and the one drawn up, each with its label and
// whether it grows the other way (to the left, or downward). describe(e)
// gives an element's description. width is the figure's width on the page
// in CSS pixels, or 0 where it is not yet known and is asked for: the figure
// is drawn to that size, so that its text keeps its size.
export function drawArray(svg, elements, view, describe, width) {
    const figure = width || Math.round(svg.getBoundingClientRect().width) || 614;
    svg.replaceChildren();
    const plotWidth = Math.min(Math.max(figure - margin.left - margin.right, 200), 720);
    const across = elements.map((e) => Number(e.printed[view.across.key]));
    const up = elements.map((e) => Number(e.printed[view.up.key]));

    // One scale for both axes: the data's extents, padded, in a box no more
    // than 1.6 times as tall as it is wide, nor less than half, nor taller
    // than a laptop's screen; the axis with room to spare shows more around
    // the data.
    const scale = Math.max(...across.map(Math.abs), ...up.map(Math.abs)) || 1;
    const a = extent(across, scale);
    const b = extent(up, scale);
    // All at one point: about a metre around it. And never less than a
    // billionth of the largest coordinate, which is about as fine as a
    // double resolves it.
    const largest = Math.max(Math.max(a.size, b.size) || 4 / scale, 1e-9);
    const shownAcross = Math.max(a.size, largest / 4) * 1.16;
    const shownUp = Math.max(b.size, largest / 4) * 1.16;
    const plotHeight = Math.min(Math.max(plotWidth * shownUp / shownAcross, plotWidth / 2), plotWidth * 1.6, maxPlotHeight);
    const pixels = Math.min(plotWidth / shownAcross, plotHeight / shownUp);
    const acrossLow = a.middle - plotWidth / pixels / 2;
    const upLow = b.middle - plotHeight / pixels / 2;
    const x = (value) => margin.left + (view.across.reversed
        ? plotWidth - (value / scale - acrossLow) * pixels
        : (value / scale - acrossLow) * pixels);
    const y = (value) => margin.top + (view.up.reversed
        ? (value / scale - upLow) * pixels
        : plotHeight - (value / scale - upLow) * pixels);

    const figureWidth = margin.left + plotWidth + margin.right;
    const figureHeight = margin.top + plotHeight + margin.bottom;
    svg.setAttribute('viewBox', `0 0 ${figureWidth} ${figureHeight}`);
    svg.append(element('rect', {
        class: 'plot', x: margin.left, y: margin.top, width: plotWidth, height: plotHeight,
    }));

    // Ticks at one step on both axes, a round number of metres.
    const metres = niceStep(minTickSpacing / pixels * scale);
    const step = metres / scale;
    const grid = element('g', { class: 'grid' });
    const labels = element('g', { class: 'ticks' });
    const first = (low) => Math.ceil(low / step);
    for (let k = first(acrossLow); k * step <= acrossLow + plotWidth / pixels; ++k) {
        const at = x(k * metres);
        grid.append(element('line', { x1: at, x2: at, y1: margin.top, y2: margin.top + plotHeight }));
        labels.append(element('text', { x: at, y: margin.top + plotHeight + 18, 'text-anchor': 'middle' },
            tickLabel(k * metres, metres)));
    }
    for (let k = first(upLow); k * step <= upLow + plotHeight / pixels; ++k) {
        const at = y(k * metres);
        grid.append(element('line', { x1: margin.left, x2: margin.left + plotWidth, y1: at, y2: at }));
        labels.append(element('text', { x: margin.left - 6, y: at + 4, 'text-anchor': 'end' },
            tickLabel(k * metres, metres)));
    }
    svg.append(grid, labels);
    svg.append(element('text', {
        class: 'axis-label', x: margin.left + plotWidth / 2, y: figureHeight - 12, 'text-anchor': 'middle',
    }, view.across.label));
    svg.append(element('text', {
        class: 'axis-label', x: 16, y: margin.top + plotHeight / 2, 'text-anchor': 'middle',
        transform: `rotate(-90 16 ${margin.top + plotHeight / 2})`,
    }, view.up.label));

    const points = elements.map((e, i) => `${x(across[i])},${y(up[i])}`).join(' ');
    svg.append(element('polyline', { class: 'line', points }));
    const group = element('g', { class: 'elements' });
    elements.forEach((e, i) => {
        const description = describe(e);
        const attributes = {
            class: e.index === 0 ? 'element first' : 'element',
            cx: x(across[i]), cy: y(up[i]), r: e.index === 0 ? 7 : 4.5,
            tabindex: 0, role: 'img', 'aria-label': description, 'data-index': e.index,
        };
        for (const [key, value] of Object.entries(e.printed)) {
            attributes[`data-${key}`] = value;
        }
        const circle = element('circle', attributes);
        circle.append(element('title', {}, description));
        group.append(circle);
    });
    svg.append(group);
}
