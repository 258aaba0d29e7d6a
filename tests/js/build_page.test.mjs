// The page's build (web/build_page.mjs), run within this process on the
// modules of web/ and a module made for the test, and the page it writes
// read back: what it must hold follows from how the page is loaded. Its
// policy allows each inline style and script by the SHA-256 of its text;
// the modules go in gzipped, in base64, those main.mjs imports first and
// main.mjs last, with no time, name or system in the gzip header; the
// module too, with the pages of its memory beside it; and its inline
// script, run here in a DOM of happy-dom, inflates them, names each module
// main.mjs imports by a data: URL of its text in an import map, and puts
// in main.mjs as it is. A build that could not keep to that stops, saying
// why.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import * as fs from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { noHappyDom } from './fixtures.mjs';
import { installDom } from './dom.mjs';
import { runScript } from './script.mjs';
import { pagesProgram } from './wasi_programs.mjs';
import { wasmModule } from './wasm_module.mjs';

const web = fileURLToPath(new URL('../../web/', import.meta.url));
const builder = join(web, 'build_page.mjs');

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
    // The modules, main.mjs last, the others in the order main.mjs imports
    // them.
    const modules = Buffer.from(between(page, '<script type="text/plain" id="sagtools-modules">\n', '\n</script>'), 'base64');
    const main = fs.readFileSync(join(web, 'main.mjs'), 'utf8');
    const order = [...main.matchAll(/^import .* from '\.\/([a-z_]+\.mjs)';$/gm)].map((match) => match[1]);
    const texts = [...order, 'main.mjs'].map((name) => fs.readFileSync(join(web, name), 'utf8'));
    assert.equal(gunzipSync(modules).toString('utf8'), texts.join(''));
    assert.ok(page.includes(`const lengths = ${JSON.stringify(texts.map((text) => Buffer.byteLength(text)))};`));
    assert.ok(page.includes(`const names = ${JSON.stringify([...order, 'main.mjs'])};`));
    // gzip's header: no time, no name, the system unknown.
    for (const bytes of [gzipped, modules]) {
        assert.equal(bytes.readUInt32LE(4), 0);
        assert.equal(bytes[3] & 0x08, 0);
        assert.equal(bytes[9], 255);
    }
});

test('the page\'s policy allows its style, its scripts and what its script puts in, by their hashes, and nothing else', async () => {
    const { page } = await build(web, moduleBytes);
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page)[1];
    const styleHashes = /style-src ([^;]*);/.exec(policy)[1].split(' ');
    const scriptHashes = /script-src ([^;]*) data: 'wasm-unsafe-eval';/.exec(policy)[1].split(' ');
    const styles = [...page.matchAll(/<style>([^]*?)<\/style>/g)].map((match) => sha256(match[1]));
    assert.deepEqual(styleHashes, styles);
    const inline = [...page.matchAll(/<script>([^]*?)<\/script>/g)].map((match) => sha256(match[1]));
    assert.equal(inline.length, 1);
    // The inline script, then the import map and main.mjs it puts in.
    const main = fs.readFileSync(join(web, 'main.mjs'), 'utf8');
    const order = [...main.matchAll(/^import .* from '\.\/([a-z_]+\.mjs)';$/gm)].map((match) => match[1]);
    const imports = Object.fromEntries(order.map((name) => [`./${name}`,
        `data:text/javascript;charset=utf-8,${encodeURIComponent(fs.readFileSync(join(web, name), 'utf8'))}`]));
    assert.deepEqual(scriptHashes, [...inline, sha256(JSON.stringify({ imports })), sha256(main)]);
});

test('two builds of the same files give the same bytes', async () => {
    const [first, second] = [await build(web, moduleBytes), await build(web, moduleBytes)];
    assert.equal(first.page, second.page);
});

test('the page\'s script puts in the import map and main.mjs, and compiles the module', { skip: noHappyDom }, async () => {
    const { page } = await build(web, moduleBytes);
    await installDom();
    document.body.innerHTML = between(page, '<body>', '</body>').replace(/<script>[^]*?<\/script>/, '');
    const script = /<script>([^]*?)<\/script>/.exec(page)[1];
    delete globalThis.sagtoolsCompiling;
    // The script is one call of an async function: its promise, awaited.
    // Under the mutation run, build_page.mjs is Stryker's instrumented copy,
    // and the function of it that the script carries calls the
    // instrumentation's own functions, which that copy declares before its
    // imports: the script is given whatever stands there (else comments).
    const builderSource = fs.readFileSync(builder, 'utf8');
    const declared = builderSource.slice(0, builderSource.search(/^import /m));
    await new Function(`${declared}\n${script.replace('(async () => {', 'return (async () => {')}`)();
    const map = document.head.querySelector('script[type="importmap"]');
    const main = document.body.querySelector('script[type="module"]');
    const mainText = fs.readFileSync(join(web, 'main.mjs'), 'utf8');
    assert.equal(main.textContent, mainText);
    const { imports } = JSON.parse(map.textContent);
    const order = [...mainText.matchAll(/^import .* from '\.\/([a-z_]+\.mjs)';$/gm)].map((match) => match[1]);
    assert.deepEqual(Object.keys(imports), order.map((name) => `./${name}`));
    for (const name of order) {
        assert.equal(decodeURIComponent(imports[`./${name}`].replace('data:text/javascript;charset=utf-8,', '')),
            fs.readFileSync(join(web, name), 'utf8'), name);
    }
    const compiled = await globalThis.sagtoolsCompiling;
    assert.deepEqual(WebAssembly.Module.imports(compiled), WebAssembly.Module.imports(new WebAssembly.Module(moduleBytes)));
});

test('a build that the page could not load as it is stops, and says why', async () => {
    const cases = [
        [{ 'main.mjs': (text) => `${text}\nconst late = await import('./link.mjs');\n` },
            'main.mjs imports in a way other than "import ... from \'./name.mjs\';" on one line'],
        [{ 'main.mjs': (text) => `${text}\nexport { x } from './link.mjs';\n` },
            'main.mjs imports in a way other than "import ... from \'./name.mjs\';" on one line'],
        [{ 'main.mjs': (text) => text.replace("import { fileStem } from './file_name.mjs';", "import {\n    fileStem,\n} from './file_name.mjs';") },
            'main.mjs imports in a way other than "import ... from \'./name.mjs\';" on one line'],
        [{ 'link.mjs': (text) => `import { fileStem } from './file_name.mjs';\n${text}` }, 'link.mjs imports a module: only main.mjs may'],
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
    // A template of data only, which a policy leaves alone, builds.
    const plain = await build(changedWeb({ 'sagtools.html.in': (text) => text.replace('</body>', '<script type="text/plain">data</script>\n</body>') }), moduleBytes);
    assert.equal(plain.status, 0);
});
