// Writes the page, one self-contained file: the template sagtools.html.in
// with the style, the modules and sagtools.wasm put in. The page's ES
// modules (main.mjs and those it imports, as they are in web/) are joined
// into the text of one module (join_modules.mjs), which goes in gzipped, as
// base64; so does the module, sagtools.wasm, with the number of pages of
// the memory it imports (data-memory-pages). A small inline script, written
// here, starts inflating and compiling the module, for main.mjs, then
// inflates the joined module with the browser's DecompressionStream and
// puts it in as the page's one inline module script. The page then needs no
// other file and makes no request.
//
// Carried as it is, the joined module would not fit in the page's 128 KiB
// (tests/check_page_size.cmake): it is 74 KB, 23 KB gzipped. Inflating it
// and the module takes the main thread a few milliseconds before the first
// drawing (bench/README.md).
//
// The page's Content-Security-Policy allows its inline style and scripts
// by their SHA-256 hashes, which are computed here from the page as
// written, and from the joined module, which the inline script puts in:
// @STYLE_HASH@ and @SCRIPT_HASHES@ in the template's policy.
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
import { joinModules } from './join_modules.mjs';

const [webDir, modulePath, version, out] = process.argv.slice(2);
const read = (name) => readFileSync(join(webDir, name), 'utf8');

function fail(message) {
    console.error(`build_page.mjs: ${message}`);
    process.exit(1);
}

const { text: joined } = joinModules(read, fail);
if (/<\/script|<!--/i.test(joined)) {
    fail('the joined modules hold "</script" or "<!--", which would end or change their script element');
}
const style = read('style.css');
if (/<\/style/i.test(style)) {
    fail('style.css would end its element early');
}

// gzip at its best compression, with no time (0) and no name in its header,
// and the system it was made on, which zlib writes there, as unknown (255),
// so that the bytes depend on the input's alone.
function gzipped(bytes) {
    const zipped = gzipSync(bytes, { level: 9 });
    // Stryker disable next-line ConditionalExpression,LogicalOperator,BlockStatement: zlib's gzipSync writes neither a time nor a name; the check guards against a zlib that would
    if (zipped.readUInt32LE(4) !== 0 || (zipped[3] & 0x08) !== 0) {
        // Stryker disable next-line StringLiteral: zlib's gzipSync writes no time or name, so the build never stops here
        fail('gzip wrote a time or a file name into its header');
    }
    zipped[9] = 255;
    return zipped;
}
const moduleBytes = readFileSync(modulePath);
const memoryPages = importedMemoryPages(moduleBytes);
if (memoryPages === null) {
    fail(`${modulePath} imports no memory (env.memory), which the page gives it`);
}

// The inline script. It starts compiling the module first, for main.mjs,
// so that the compiling, which the browser does on other threads, overlaps
// with the rest. It streams the bytes from a Response, not a Blob: Chromium
// reads a Blob's stream through its blob store, which cost about 10 ms of
// the first drawing. The joined module goes in as an inline module script,
// not as a module loaded from a URL: loading the page's modules from data:
// URLs through an import map cost Chromium about 40 ms.
const bootstrap = `// The module, inflated and compiled from #sagtools-wasm, for main.mjs,
// which takes it from globalThis.sagtoolsCompiling; then the page's
// modules, joined into one, inflated from #sagtools-modules and put in as
// the page's module script.
(async () => {
    // Should the page's module not run (a browser without WebAssembly or
    // without DecompressionStream), the page is shown as it stands, which
    // the style otherwise leaves to main.mjs's first run.
    const show = () => { document.documentElement.dataset.shown = ''; };
    addEventListener('error', show, { once: true });
    addEventListener('unhandledrejection', show, { once: true });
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
    globalThis.sagtoolsCompiling = WebAssembly.compileStreaming(
        new Response(inflated('sagtools-wasm'), { headers: { 'content-type': 'application/wasm' } }));
    const main = document.createElement('script');
    main.type = 'module';
    main.textContent = await new Response(inflated('sagtools-modules')).text();
    document.body.append(main);
})();`;

const parts = {
    '@STYLE@': style.trimEnd(),
    '@BOOTSTRAP@': bootstrap,
    '@MODULES@': gzipped(Buffer.from(joined)).toString('base64'),
    '@MODULE@': gzipped(moduleBytes).toString('base64'),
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
// allowed. (A hash's update, as Buffer.from, takes a string as UTF-8.)
const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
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
// And the script the inline script puts in: the joined module.
scripts.push(hash(joined));
page = page.split('@STYLE_HASH@').join(styles.join(' ')).split('@SCRIPT_HASHES@').join(scripts.join(' '));
writeFileSync(out, page);
