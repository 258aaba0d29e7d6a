// The page (web/main.mjs) run in Node, in a DOM of happy-dom: the body of
// the template web/sagtools.html.in, with the number of pages of the
// module's memory written in and no script of its own, and main.mjs
// imported as the page's inline script would import it, with the compiled
// module left where it looks for it. Each page is a window of its own.
import { readFileSync } from 'node:fs';
import { importedMemoryPages } from '../../node/wasm_memory.mjs';
import { installDom } from './dom.mjs';
import { sagtoolsWasm } from './fixtures.mjs';

let pages = 0;
let open = null;

// Opens the page at the fragment hash; gives its window once it has run.
// The page before it is closed first, once the fragment it shows has
// landed (within 100 ms): its listeners then hear nothing more, and it
// writes nothing into the next.
export async function openPage(hash = '', { beforeMain = () => {} } = {}) {
    if (open !== null) {
        await new Promise((resolve) => { setTimeout(resolve, 120); });
        await open.happyDOM.close();
    }
    const window = await installDom(`file:///page/sagtools.html${hash}`);
    open = window;
    const template = readFileSync(new URL('../../web/sagtools.html.in', import.meta.url), 'utf8');
    const bytes = readFileSync(sagtoolsWasm);
    const body = template.slice(template.indexOf('<body>') + '<body>'.length, template.indexOf('</body>'))
        .replace(/<script>[^]*?<\/script>/g, '')
        .replaceAll('@MEMORY_PAGES@', String(importedMemoryPages(bytes)));
    document.body.innerHTML = body;
    globalThis.sagtoolsCompiling = WebAssembly.compile(bytes);
    beforeMain(window);
    pages += 1;
    await import(`../../web/main.mjs?page=${pages}`);
    return window;
}

// Types text into a field, as a person does, and lets the page run.
export function type(id, text) {
    const input = document.getElementById(id);
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
}

export const byId = (id) => document.getElementById(id);
export const textOf = (id) => byId(id).textContent;
