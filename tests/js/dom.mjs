// A DOM for the page's modules in Node: a window of happy-dom, whose
// document, window and the other names the modules use as a browser's
// globals are put where they look for them. happy-dom's style
// declarations lack one thing a browser's have: they cannot be iterated
// over, as the drawing's saving iterates over the page's colours, so they
// are given the iterator a browser's have, over their property names.
import { importPackage } from './fixtures.mjs';

const globals = [
    'window', 'document', 'location', 'history', 'navigator', 'XMLSerializer', 'Image', 'Event', 'FocusEvent',
    'PointerEvent', 'MouseEvent', 'KeyboardEvent', 'HashChangeEvent', 'Node', 'HTMLElement', 'SVGElement', 'ResizeObserver',
    'getComputedStyle', 'requestAnimationFrame', 'cancelAnimationFrame', 'DOMParser',
];

export async function installDom(url = 'file:///page/sagtools.html') {
    const { Window } = await importPackage('happy-dom');
    const window = new Window({ url, width: 1280, height: 800 });
    const declaration = window.CSSStyleDeclaration.prototype;
    if (!(Symbol.iterator in declaration)) {
        declaration[Symbol.iterator] = function* names() {
            for (let i = 0; i < this.length; ++i) {
                yield this.item(i);
            }
        };
    }
    for (const name of globals) {
        Object.defineProperty(globalThis, name, { value: name === 'window' ? window : window[name], configurable: true, writable: true });
    }
    return window;
}

// An empty drawing in the document's body, as the page's own: an SVG
// element with the id the page's style and saving look it up by.
export const svgNamespace = 'http://www.w3.org/2000/svg';
export function newSvg() {
    const svg = document.createElementNS(svgNamespace, 'svg');
    svg.id = 'drawing';
    document.body.append(svg);
    return svg;
}
