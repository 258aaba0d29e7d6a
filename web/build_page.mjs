// Writes the page, one self-contained file: the template sagtools.html.in
// with the style, the modules and sagtools.wasm put in. main.mjs goes in as
// the page's own module script; the modules it imports go in as data: URLs
// under their own names in an import map, so that main.mjs imports them as
// it does from files, and they import nothing; the module goes in as base64.
// The page then needs no other file and makes no request.
//
//   node build_page.mjs WEB_DIR MODULE VERSION OUT
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [webDir, modulePath, version, out] = process.argv.slice(2);
const read = (name) => readFileSync(join(webDir, name), 'utf8');

function fail(message) {
    console.error(`build_page.mjs: ${message}`);
    process.exit(1);
}

const main = read('main.mjs');
const imports = {};
for (const [, name] of main.matchAll(/^import .* from '\.\/([a-z_]+\.mjs)';$/gm)) {
    const source = read(name);
    if (/^import /m.test(source)) {
        fail(`${name} imports a module: only main.mjs may`);
    }
    imports[`./${name}`] = `data:text/javascript;base64,${Buffer.from(source).toString('base64')}`;
}
const style = read('style.css');
if (/<\/script/i.test(main) || /<\/style/i.test(style)) {
    fail('main.mjs or style.css would end its element early');
}

const parts = {
    '@STYLE@': style.trimEnd(),
    '@IMPORTMAP@': JSON.stringify({ imports }, null, 1),
    '@MAIN@': main.trimEnd(),
    '@MODULE@': readFileSync(modulePath).toString('base64'),
    '@VERSION@': version,
};
let page = read('sagtools.html.in');
for (const [placeholder, text] of Object.entries(parts)) {
    page = page.split(placeholder).join(text);
}
writeFileSync(out, page);
