// The page's build (web/build_page.mjs), run within this process on the
// modules of web/ and a module made for the test, and the page it writes
// read back: what it must hold follows from how the page is loaded. Its
// policy allows each inline style and script by the SHA-256 of its text,
// and the one module script its inline script puts in; the page's modules
// go in joined into that one module (web/join_modules.mjs, which
// tests/check_join_modules.mjs checks), gzipped, in base64, with no time,
// name or system in the gzip header; the module too, with the pages of its
// memory beside it; and its inline script, run here in a DOM of happy-dom,
// inflates them, compiles the module, and puts in the joined module as the
// page's module script. A build that could not keep to that stops, saying
// why.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import * as fs from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { joinModules } from '../../web/join_modules.mjs';
import { noHappyDom } from './fixtures.mjs';
import { installDom } from './dom.mjs';
import { runScript } from './script.mjs';
import { pagesProgram } from './wasi_programs.mjs';
import { wasmModule } from './wasm_module.mjs';

const web = fileURLToPath(new URL('../../web/', import.meta.url));

// Every file written here, removed after, then the folders.
const files = [];
const folders = [];
const folder = () => {
    const path = fs.mkdtempSync(join(tmpdir(), 'sag-page-'));
    folders.push(path);
    return path;
};
const written = (path, content) => {
    fs.writeFileSync(path, content);
    files.push(path);
    return path;
};
after(() => {
    files.forEach((path) => fs.rmSync(path, { force: true }));
    folders.forEach((path) => fs.rmdirSync(path));
});

// Builds the page from the folder webDir with the module bytes; gives the
// script's status and messages, and the page.
async function build(webDir, bytes, version = '9.8.7') {
    const out = folder();
    const module = written(join(out, 'module.wasm'), bytes);
    const page = join(out, 'page.html');
    files.push(page);
    const run = await runScript(join(web, 'build_page.mjs'), [webDir, module, version, page]);
    return { ...run, page: fs.existsSync(page) ? fs.readFileSync(page, 'utf8') : null };
}
// A copy of web/ with some files changed: changes maps a file's name to a
// function from its text to the text to write.
function changedWeb(changes) {
    const dir = folder();
    for (const name of fs.readdirSync(web).filter((file) => /\.(mjs|css|in)$/.test(file) && file !== 'build_page.mjs')) {
        const text = fs.readFileSync(join(web, name), 'utf8');
        written(join(dir, name), changes[name] ? changes[name](text) : text);
    }
    return dir;
}

const moduleBytes = pagesProgram(5);
const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// The join of web/'s modules, as the build must carry it.
const joinedWeb = () => joinModules((name) => fs.readFileSync(join(web, name), 'utf8'), (message) => assert.fail(message)).text;
const between = (text, start, end) => text.slice(text.indexOf(start) + start.length, text.indexOf(end, text.indexOf(start)));

test('the page holds the template, the style, and the module and modules gzipped, as they are', async () => {
    const { status, stdout, stderr, page } = await build(web, moduleBytes);
    assert.deepEqual({ status, stdout, stderr }, { status: 0, stdout: '', stderr: '' });
    assert.ok(!/@[A-Z_]+@/.test(page), 'a placeholder is left');
    assert.ok(page.includes('<title>flatsag and hangsag: sagtools 9.8.7</title>'));
    const style = fs.readFileSync(join(web, 'style.css'), 'utf8');
    assert.equal(between(page, '<style>\n', '\n</style>'), style.trimEnd());
    // The module, and the pages of the memory it imports.
    const wasmElement = /<script type="text\/plain" id="sagtools-wasm" data-memory-pages="([0-9]+)">\n([^<]*)\n<\/script>/.exec(page);
    assert.notEqual(wasmElement, null);
    assert.equal(wasmElement[1], '5');
    const gzipped = Buffer.from(wasmElement[2], 'base64');
    assert.deepEqual(new Uint8Array(gunzipSync(gzipped)), moduleBytes);
    // The modules, joined into one: the join of web/'s modules, whose
    // last lines are main.mjs's own after its imports.
    const modules = Buffer.from(between(page, '<script type="text/plain" id="sagtools-modules">\n', '\n</script>'), 'base64');
    const main = fs.readFileSync(join(web, 'main.mjs'), 'utf8');
    const joined = gunzipSync(modules).toString('utf8');
    assert.equal(joined, joinedWeb());
    assert.ok(joined.endsWith(main.slice(main.lastIndexOf("\nimport ")).replace(/^\nimport [^\n]*\n/, '\n')));
    // gzip's header: no time, no name, the system unknown, and the
    // slowest, smallest compression (XFL 2, RFC 1952).
    for (const bytes of [gzipped, modules]) {
        assert.equal(bytes.readUInt32LE(4), 0);
        assert.equal(bytes[3] & 0x08, 0);
        assert.equal(bytes[9], 255);
        assert.equal(bytes[8], 2);
    }
});

test('the page\'s policy allows its style, its script and the module script it puts in, by their hashes, and nothing else', async () => {
    const { page } = await build(web, moduleBytes);
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page)[1];
    assert.match(policy, /^default-src 'none'; script-src [^;]* 'wasm-unsafe-eval'; style-src [^;]*; img-src data:$/);
    const styleHashes = /style-src ([^;]*);/.exec(policy)[1].split(' ');
    const scriptHashes = /script-src ([^;]*) 'wasm-unsafe-eval';/.exec(policy)[1].split(' ');
    const styles = [...page.matchAll(/<style>([^]*?)<\/style>/g)].map((match) => sha256(match[1]));
    assert.equal(styles.length, 1);
    assert.deepEqual(styleHashes, styles);
    const inline = [...page.matchAll(/<script>([^]*?)<\/script>/g)].map((match) => sha256(match[1]));
    assert.equal(inline.length, 1);
    // The inline script, then the joined module it puts in; no data: URL
    // may run as a script.
    assert.deepEqual(scriptHashes, [...inline, sha256(joinedWeb())]);
});

test('two builds of the same files give the same bytes', async () => {
    const [first, second] = [await build(web, moduleBytes), await build(web, moduleBytes)];
    assert.equal(first.page, second.page);
});

test('the page\'s script puts in the joined module as the page\'s module script, and compiles the module', { skip: noHappyDom }, async () => {
    const { page } = await build(web, moduleBytes);
    const window = await installDom();
    // The script listens on the window, as a classic script's globals do.
    globalThis.addEventListener = window.addEventListener.bind(window);
    document.body.innerHTML = between(page, '<body>', '</body>').replace(/<script>[^]*?<\/script>/, '');
    const script = /<script>([^]*?)<\/script>/.exec(page)[1];
    delete globalThis.sagtoolsCompiling;
    // The script is one call of an async function: its promise, awaited.
    await new Function(script.replace('(async () => {', 'return (async () => {'))();
    const scripts = [...document.querySelectorAll('script:not([type="text/plain"])')];
    assert.equal(scripts.length, 1);
    assert.equal(scripts[0].type, 'module');
    assert.equal(scripts[0].parentNode, document.body);
    assert.equal(scripts[0].textContent, joinedWeb());
    const compiled = await globalThis.sagtoolsCompiling;
    assert.ok(compiled instanceof WebAssembly.Module);
    assert.deepEqual(WebAssembly.Module.imports(compiled), WebAssembly.Module.imports(new WebAssembly.Module(moduleBytes)));
    // The page stays hidden for main.mjs to show it; where anything fails
    // before that, the script shows it as it stands.
    assert.equal(document.documentElement.hasAttribute('data-shown'), false);
    window.dispatchEvent(new window.Event('error'));
    assert.equal(document.documentElement.hasAttribute('data-shown'), true);
    delete globalThis.addEventListener;
});

test('a build that the page could not load as it is stops, and says why', async () => {
    const cases = [
        // What the join refuses stops the build, in the join's words
        // (tests/check_join_modules.mjs checks each way it refuses).
        [{ 'main.mjs': (text) => `${text}\nconst late = await import('./link.mjs');\n` },
            'main.mjs imports with import() or exports: the page\'s main module does neither'],
        [{ 'main.mjs': (text) => text.replace("import { fileStem } from './file_name.mjs';", "import {\n    fileStem,\n} from './file_name.mjs';") },
            'main.mjs imports in a way other than "import { a, b as c } from \'./name.mjs\';" on one line: import {'],
        [{ 'link.mjs': (text) => `import { fileStem } from './file_name.mjs';\n${text}` }, 'link.mjs imports: only main.mjs may'],
        // A module's text that would end its script element, or open a
        // comment that changes how the browser reads what follows.
        [{ 'link.mjs': (text) => `${text}\n// </script>\n` },
            'the joined modules hold "</script" or "<!--", which would end or change their script element'],
        [{ 'file_name.mjs': (text) => `${text}\nconst late = '</SCRIPT';\n` },
            'the joined modules hold "</script" or "<!--", which would end or change their script element'],
        [{ 'main.mjs': (text) => `${text}\nconst note = '<!--';\n` },
            'the joined modules hold "</script" or "<!--", which would end or change their script element'],
        [{ 'style.css': (text) => `${text}\n/* </style> */\n` }, 'style.css would end its element early'],
        [{ 'style.css': (text) => `${text}\n/* </STYLE */\n` }, 'style.css would end its element early'],
        [{ 'sagtools.html.in': (text) => text.replace('<main>', '<main style="color: red">') },
            'sagtools.html.in holds a style attribute or an event handler attribute, which the page\'s policy blocks'],
        [{ 'sagtools.html.in': (text) => text.replace('<main>', '<main onclick="go()">') },
            'sagtools.html.in holds a style attribute or an event handler attribute, which the page\'s policy blocks'],
        [{ 'sagtools.html.in': (text) => text.replace('@STYLE_HASH@', '') }, 'sagtools.html.in\'s policy has no @STYLE_HASH@ or @SCRIPT_HASHES@'],
        [{ 'sagtools.html.in': (text) => text.replace('@SCRIPT_HASHES@', '') }, 'sagtools.html.in\'s policy has no @STYLE_HASH@ or @SCRIPT_HASHES@'],
        [{ 'sagtools.html.in': (text) => text.replace('</body>', '<script async>go()</script>\n</body>') },
            'the page holds a script or style element whose text could not be hashed for its policy'],
        [{ 'sagtools.html.in': (text) => text.replace('</head>', '<style media="print">p { }</style>\n</head>') },
            'the page holds a script or style element whose text could not be hashed for its policy'],
    ];
    for (const [changes, message] of cases) {
        const run = await build(changedWeb(changes), moduleBytes);
        assert.deepEqual({ status: run.status, stderr: run.stderr }, { status: 1, stderr: `build_page.mjs: ${message}\n` }, message);
    }
    const own = await build(web, wasmModule({ ownMemory: 1, exportMemory: true }));
    assert.equal(own.status, 1);
    assert.match(own.stderr, /^build_page\.mjs: .*module\.wasm imports no memory \(env\.memory\), which the page gives it\n$/);
    // Scripts and styles, each allowed by its hash, in the order they
    // stand, and none at all: each builds.
    const more = await build(changedWeb({ 'sagtools.html.in': (text) => text.replace('</head>', '<style>p { }</style>\n</head>')
        .replace('</body>', '<script type="module">go()</script>\n</body>') }), moduleBytes);
    assert.equal(more.status, 0, more.stderr);
    const policy = /content="([^"]*)"/.exec(more.page)[1];
    assert.equal(/style-src ([^;]*);/.exec(policy)[1], `${sha256(fs.readFileSync(join(web, 'style.css'), 'utf8').trimEnd().replace(/^/, '\n').concat('\n'))} ${sha256('p { }')}`);
    assert.deepEqual(/script-src ([^;]*) 'wasm-unsafe-eval'/.exec(policy)[1].split(' ').slice(1, 2), [sha256('go()')]);
    const none = await build(changedWeb({ 'sagtools.html.in': (text) => text.replace(/<style>[^]*?<\/style>\n/, '').replace(/<script[^]*<\/script>\n/, '') }), moduleBytes);
    assert.equal(none.status, 0, none.stderr);
    assert.ok(!/<s(cript|tyle)/.test(none.page));
    // A template of data only, which a policy leaves alone, builds.
    const plain = await build(changedWeb({ 'sagtools.html.in': (text) => text.replace('</body>', '<script type="text/plain">data</script>\n</body>') }), moduleBytes);
    assert.equal(plain.status, 0);
});
