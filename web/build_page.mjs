// Writes the page, one self-contained file: the template sagtools.html.in
// with the style, the modules and sagtools.wasm put in. The page's ES
// modules (main.mjs and those it imports, as they are in web/) go in
// gzipped, as base64, one after another, main.mjs last; a small inline
// script, written here, inflates them with the browser's
// DecompressionStream, and puts in an import map that names each module
// main.mjs imports ('./x.mjs') by a data: URL of its text, then main.mjs
// itself as an inline module, which imports them through the map as it
// would from a server. So main.mjs goes in as it is, and no module's text
// is rewritten or searched: only main.mjs may import, and only with one-line
// "import ... from './name.mjs';" statements, which the build checks. The
// module goes in gzipped too, as base64, which the inline script inflates
// and compiles for main.mjs, with the number of pages of the memory it
// imports (data-memory-pages). The page then needs no other file and makes
// no request.
//
// The page's Content-Security-Policy allows its inline style and script
// by their SHA-256 hashes, which are computed here from the page as
// written: @STYLE_HASH@ and @SCRIPT_HASHES@ in the template's policy.
//
// The same inputs give the same bytes: gzip's header carries no time and
// no file name, and nothing else depends on when or where this runs.
//
//   node build_page.mjs WEB_DIR MODULE VERSION OUT
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { importedMemoryPages } from '../node/wasm_memory.mjs';

const [webDir, modulePath, version, out] = process.argv.slice(2);
const read = (name) => readFileSync(join(webDir, name), 'utf8');

function fail(message) {
    console.error(`build_page.mjs: ${message}`);
    process.exit(1);
}

// The page's modules: those main.mjs imports, then main.mjs. Its imports
// are its static import lines, "import ... from './name.mjs';" on one line;
// any other way to import (a dynamic import(), "export ... from", an import
// over several lines), or an import in another module, stops the build,
// since the import map names the modules only for main.mjs.
const importLine = /^import [^\n]* from '\.\/([a-z_]+\.mjs)';$/gm;
function imports(name, source) {
    const named = [...source.matchAll(importLine)].map((match) => match[1]);
    const statements = (source.match(/^import\b/gm) ?? []).length;
    if (statements !== named.length || /\bimport\s*\(|^export\b[^;]*\bfrom\b/m.test(source)) {
        fail(`${name} imports in a way other than "import ... from './name.mjs';" on one line`);
    }
    return named;
}
const mainSource = read('main.mjs');
const order = [...new Set(imports('main.mjs', mainSource))];
const texts = order.map((name) => read(name));
order.forEach((name, i) => {
    if (imports(name, texts[i]).length > 0) {
        fail(`${name} imports a module: only main.mjs may`);
    }
});
order.push('main.mjs');
texts.push(mainSource);
const lengths = texts.map((text) => Buffer.byteLength(text, 'utf8'));

// The import map's text, for the modules named names, whose texts are
// sources: the page makes it with this same function, and the policy
// allows it by its hash, computed here. A data: URL's text is
// percent-encoded.
function importMapText(names, sources) {
    const imports = {};
    names.forEach((name, i) => {
        imports[`./${name}`] = `data:text/javascript;charset=utf-8,${encodeURIComponent(sources[i])}`;
    });
    return JSON.stringify({ imports });
}
const style = read('style.css');
if (/<\/style/i.test(style)) {
    fail('style.css would end its element early');
}

// gzip with no time (0) and no name in its header, and the system it was
// made on, which zlib writes there, as unknown (255), so that the bytes
// depend on the module's alone.
const moduleBytes = readFileSync(modulePath);
const memoryPages = importedMemoryPages(moduleBytes);
if (memoryPages === null) {
    fail(`${modulePath} imports no memory (env.memory), which the page gives it`);
}
const module = gzipSync(moduleBytes);
if (module.readUInt32LE(4) !== 0 || (module[3] & 0x08) !== 0) {
    fail('gzip wrote a time or a file name into its header');
}
module[9] = 255;
const modules = gzipSync(Buffer.from(texts.join(''), 'utf8'));
modules[9] = 255;

// The inline script that inflates the modules and puts in the import map
// and main.mjs; it starts compiling the module first, for main.mjs, so that
// the two overlap rather than one wait for the other. It streams the bytes
// from a Response, not a Blob: Chromium reads a Blob's stream through its
// blob store, which cost about 10 ms of the first drawing. It is a classic
// script, not a module, since an import map must be in place before the
// page loads any module. The modules main.mjs imports are data: URLs, the
// way a page can make a module of text it holds without asking anything of
// the browser's other processes (a blob: URL cost Chromium 3 to 8 ms to
// make, for each module, and as much again to load), and so the page's
// policy allows data: scripts.
const bootstrap = `// The page's modules, inflated from #sagtools-modules, their lengths in
// bytes, main.mjs last: main.mjs goes in as an inline module, the others
// as data: URLs in an import map, under the names main.mjs imports them by.
(async () => {
    const lengths = ${JSON.stringify(lengths)};
    const names = ${JSON.stringify(order)};
    function inflated(id) {
        const base64 = document.getElementById(id).textContent.trim();
        let bytes = Uint8Array.fromBase64?.(base64);
        if (!bytes) {
            const binary = atob(base64);
            bytes = new Uint8Array(binary.length);
            for (let i = 0; i < binary.length; ++i) {
                bytes[i] = binary.charCodeAt(i);
            }
        }
        return new Response(bytes).body.pipeThrough(new DecompressionStream('gzip'));
    }
    ${importMapText.toString().replaceAll('\n', '\n    ')}
    // The module, compiled while the modules are made and loaded: main.mjs
    // takes it from here.
    globalThis.sagtoolsCompiling = WebAssembly.compileStreaming(
        new Response(inflated('sagtools-wasm'), { headers: { 'content-type': 'application/wasm' } }));
    const text = new Uint8Array(await new Response(inflated('sagtools-modules')).arrayBuffer());
    const decoder = new TextDecoder();
    let start = 0;
    const sources = lengths.map((length) => decoder.decode(text.subarray(start, start += length)));
    const map = document.createElement('script');
    map.type = 'importmap';
    map.textContent = importMapText(names.slice(0, -1), sources.slice(0, -1));
    document.head.append(map);
    const main = document.createElement('script');
    main.type = 'module';
    main.textContent = sources.at(-1);
    document.body.append(main);
})();`;

const parts = {
    '@STYLE@': style.trimEnd(),
    '@BOOTSTRAP@': bootstrap,
    '@MODULES@': modules.toString('base64'),
    '@MODULE@': module.toString('base64'),
    '@MEMORY_PAGES@': String(memoryPages),
    '@VERSION@': version,
};
const template = read('sagtools.html.in');
if (/\sstyle=|\son[a-z]+=/i.test(template)) {
    fail('sagtools.html.in holds a style attribute or an event handler attribute, which the page\'s policy blocks');
}
let page = template;
for (const [placeholder, text] of Object.entries(parts)) {
    page = page.split(placeholder).join(text);
}

// The policy's hashes, of each inline element's text exactly as the
// browser reads it. Scripts of type text/plain are data, which a policy
// leaves alone; every other script is one the browser runs, and must be
// allowed.
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const styles = [...page.matchAll(/<style>([^]*?)<\/style>/g)].map(([, text]) => hash(text));
const scripts = [...page.matchAll(/<script( type="[^"]*")?>([^]*?)<\/script>/g)]
    .filter(([, type]) => type !== ' type="text/plain"')
    .map(([, , text]) => hash(text));
if ((page.match(/<script/g) ?? []).length !== scripts.length + (page.match(/<script type="text\/plain"/g) ?? []).length
        || (page.match(/<style/g) ?? []).length !== styles.length) {
    fail('the page holds a script or style element whose text could not be hashed for its policy');
}
if (!page.includes('@STYLE_HASH@') || !page.includes('@SCRIPT_HASHES@')) {
    fail('sagtools.html.in\'s policy has no @STYLE_HASH@ or @SCRIPT_HASHES@');
}
// And the scripts the inline script puts in: the import map and main.mjs.
scripts.push(hash(importMapText(order.slice(0, -1), texts.slice(0, -1))), hash(mainSource));
page = page.split('@STYLE_HASH@').join(styles.join(' ')).split('@SCRIPT_HASHES@').join(scripts.join(' '));
writeFileSync(out, page);
