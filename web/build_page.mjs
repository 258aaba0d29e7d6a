// Writes the page, one self-contained file: the template sagtools.html.in
// with the style, the modules and sagtools.wasm put in. main.mjs goes in as
// the page's own module script; the modules it imports go in as data: URLs
// under their own names in an import map, so that main.mjs imports them as
// it does from files, and they import nothing; the module goes in gzipped,
// as base64, which the page inflates with the browser's DecompressionStream.
// The page then needs no other file and makes no request.
//
// The page's Content-Security-Policy allows its inline style and scripts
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

const [webDir, modulePath, version, out] = process.argv.slice(2);
const read = (name) => readFileSync(join(webDir, name), 'utf8');

function fail(message) {
    console.error(`build_page.mjs: ${message}`);
    process.exit(1);
}

// A module as a data: URL, percent-encoding only what a URL or the import
// map's script element cannot hold as it is: the URL parser drops line
// breaks and tabs, "#" would begin a fragment, "%" begins an escape, and
// "<" could end the element ("</script") or open a comment. That is a
// twentieth longer than the source, where base64 is a third.
function dataUrl(source) {
    const escaped = source.replace(/[\t\n\r#%<]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`);
    return `data:text/javascript;charset=utf-8,${escaped}`;
}

const main = read('main.mjs');
const imports = {};
for (const [, name] of main.matchAll(/^import .* from '\.\/([a-z_]+\.mjs)';$/gm)) {
    const source = read(name);
    if (/^import /m.test(source)) {
        fail(`${name} imports a module: only main.mjs may`);
    }
    imports[`./${name}`] = dataUrl(source);
}
const style = read('style.css');
if (/<\/script/i.test(main) || /<\/style/i.test(style)) {
    fail('main.mjs or style.css would end its element early');
}

// gzip with no time (0) and no name in its header, and the system it was
// made on, which zlib writes there, as unknown (255), so that the bytes
// depend on the module's alone.
const module = gzipSync(readFileSync(modulePath));
if (module.readUInt32LE(4) !== 0 || (module[3] & 0x08) !== 0) {
    fail('gzip wrote a time or a file name into its header');
}
module[9] = 255;

const parts = {
    '@STYLE@': style.trimEnd(),
    '@IMPORTMAP@': JSON.stringify({ imports }, null, 1),
    '@MAIN@': main.trimEnd(),
    '@MODULE@': module.toString('base64'),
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
