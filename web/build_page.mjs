// Writes the page, one self-contained file: the template sagtools.html.in
// with the style, the modules and sagtools.wasm put in. The page's ES
// modules (main.mjs and those it imports, as they are in web/) go in
// gzipped, as base64, one after another with each module's imports before
// it; a small inline module, written here, inflates them with the browser's
// DecompressionStream, makes each a data: URL in that order, with each of
// its relative import specifiers ('./x.mjs') replaced by the data: URL of
// that module, and imports main.mjs's; globalThis.sagtoolsModules names
// them, so that a test can import one as main.mjs does. Where the specifiers lie is found
// here, from the sources, and goes into the inline module as a table, so
// the page rewrites by position and never searches a module's text. The
// module goes in gzipped too, as base64, which main.mjs inflates, with the
// number of pages of the memory it imports (data-memory-pages). The page
// then needs no other file and makes no request.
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

// The page's modules in the order they are made into data: URLs: each
// after the modules it imports. Each module's imports are its static
// import lines, "import ... from './name.mjs';" on one line; any other way
// to import (a dynamic import(), "export ... from", an import over several
// lines) stops the build rather than go unrewritten. For each module: its
// length in bytes of UTF-8, and for each import, where its specifier (the
// text between the quotes) lies from the module's start, in bytes, its
// length and the index of the module it names.
const order = [];
const table = [];
const texts = [];
const visiting = new Set();
function add(name) {
    if (order.includes(name)) {
        return order.indexOf(name);
    }
    if (visiting.has(name)) {
        fail(`${name} is imported in a cycle`);
    }
    visiting.add(name);
    const source = read(name);
    const imports = [];
    for (const match of source.matchAll(/^import [^\n]* from '(\.\/[a-z_]+\.mjs)';$/gm)) {
        const at = match.index + match[0].lastIndexOf(`'${match[1]}'`) + 1;
        imports.push([Buffer.byteLength(source.slice(0, at), 'utf8'), Buffer.byteLength(match[1], 'utf8'),
            add(match[1].slice(2))]);
    }
    const statements = (source.match(/^import\b/gm) ?? []).length;
    if (statements !== imports.length || /\bimport\s*\(|^export\b[^;]*\bfrom\b/m.test(source)) {
        fail(`${name} imports in a way other than "import ... from './name.mjs';" on one line`);
    }
    visiting.delete(name);
    order.push(name);
    table.push([Buffer.byteLength(source, 'utf8'), imports]);
    texts.push(source);
    return order.length - 1;
}
add('main.mjs');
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

// The inline module that inflates the modules and imports main.mjs; it
// starts compiling the module first, for main.mjs, so that the two
// overlap rather than one wait for the other. It streams the bytes from a
// Response, not a Blob: Chromium reads a Blob's stream through its blob
// store, which cost about 10 ms of the first drawing. Each module becomes a
// data: URL, the way a page can make a module of text it holds and import
// it without asking anything of the browser's other processes: a blob: URL
// cost Chromium 3 to 8 ms to make, for each module, and as much again to
// load. So the page's policy allows data: scripts. A data: URL's text is
// percent-encoded, and so is its quote, since main.mjs holds each URL it
// imports within quotes.
const bootstrap = `// The page's modules, inflated from #sagtools-modules, each made a data: URL
// after those it imports, with their specifiers replaced by position:
// [length, [[offset, length, module], ...]] each, in bytes.
const table = ${JSON.stringify(table)};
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
// The module, compiled while the modules are made and loaded: main.mjs
// takes it from here.
globalThis.sagtoolsCompiling = WebAssembly.compileStreaming(
    new Response(inflated('sagtools-wasm'), { headers: { 'content-type': 'application/wasm' } }));
const text = new Uint8Array(await new Response(inflated('sagtools-modules')).arrayBuffer());
const decoder = new TextDecoder();
const urls = [];
let start = 0;
for (const [length, imports] of table) {
    let source = '';
    let at = start;
    for (const [offset, size, module] of imports) {
        source += decoder.decode(text.subarray(at, start + offset)) + urls[module];
        at = start + offset + size;
    }
    source += decoder.decode(text.subarray(at, start + length));
    urls.push(\`data:text/javascript;charset=utf-8,\${encodeURIComponent(source).replaceAll("'", '%27')}\`);
    start += length;
}
// Where each module is, by its name in web/, for a test or the browser's
// console to import it as main.mjs does.
globalThis.sagtoolsModules = Object.fromEntries(${JSON.stringify(order)}.map((name, i) => [name, urls[i]]));
// Every module at once, main.mjs's last: the browser then loads them side
// by side, rather than main.mjs first and the modules it imports after it,
// and runs each once, main.mjs after those it imports, as ever.
await Promise.all(urls.map((url) => import(url)));`;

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
page = page.split('@STYLE_HASH@').join(styles.join(' ')).split('@SCRIPT_HASHES@').join(scripts.join(' '));
writeFileSync(out, page);
