// The floor the page's first drawing is measured against (bench/page.mjs):
// the least a page can do to show a run of the programs. It carries the
// same module as the page, sagtools.wasm gzipped in base64 as the page's
// build writes it, and does what the page cannot do without: decodes the
// base64, inflates and compiles the module, instantiates it over a memory
// of the pages it imports, runs flatsag once on its usage example, reads
// the elements' x and y from what it printed, and draws them as one SVG
// polyline. It then sets the page's own marks: the performance mark
// "first-drawing" and the attribute data-ready on <html>. It has no form,
// no style, no notes and no policy; and it decodes and inflates the module
// the way the page does, so that the two differ in what the page adds.
//
//   node bench/floor_page.mjs MODULE OUT
//
// MODULE is the build's sagtools.wasm (build/wasm/bin/sagtools.wasm); OUT
// the floor page to write. bench/page.mjs also imports floorPage.
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { importedMemoryPages } from '../node/wasm_memory.mjs';

// The module as the page carries it: gzip at its best compression, with no
// time, no name and an unknown system (255) in its header, in base64
// (web/build_page.mjs; bench/page.mjs checks that the two agree).
export function carriedModule(wasm) {
    const gzipped = gzipSync(wasm, { level: 9 });
    gzipped[9] = 255;
    return gzipped.toString('base64');
}

// The floor page's text, for the module whose binary is wasm (a Buffer).
export function floorPage(wasm) {
    const pages = importedMemoryPages(wasm);
    if (pages === null) {
        throw new Error('the module imports no memory (env.memory), which the floor page gives it');
    }
    return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>The page's floor</title>
</head>
<body>
<svg id="drawing" width="600" height="400"></svg>
<script type="text/plain" id="sagtools-wasm">
${carriedModule(wasm)}
</script>
<script>
(async () => {
    const base64 = document.getElementById('sagtools-wasm').textContent.trim();
    let bytes = Uint8Array.fromBase64?.(base64);
    if (!bytes) {
        const binary = atob(base64);
        bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) {
            bytes[i] = binary.charCodeAt(i);
        }
    }
    const inflated = new Response(bytes).body.pipeThrough(new DecompressionStream('gzip'));
    const module = await WebAssembly.compileStreaming(
        new Response(inflated, { headers: { 'content-type': 'application/wasm' } }));
    const memory = new WebAssembly.Memory({ initial: ${pages} });
    const args = ['flatsag', '27', '0.', '213.', '7.89125', '34.5', '15.'].map((arg) => new TextEncoder().encode(arg + '\\0'));
    let stdout = '';
    const wasi = {
        args_sizes_get(count, size) {
            const view = new DataView(memory.buffer);
            view.setUint32(count, args.length, true);
            view.setUint32(size, args.reduce((sum, arg) => sum + arg.length, 0), true);
            return 0;
        },
        args_get(pointers, text) {
            const view = new DataView(memory.buffer);
            args.forEach((arg, i) => {
                view.setUint32(pointers + 4 * i, text, true);
                new Uint8Array(memory.buffer).set(arg, text);
                text += arg.length;
            });
            return 0;
        },
        fd_write(fd, vectors, count, written) {
            const view = new DataView(memory.buffer);
            let total = 0;
            for (let i = 0; i < count; ++i) {
                const start = view.getUint32(vectors + 8 * i, true);
                const length = view.getUint32(vectors + 8 * i + 4, true);
                stdout += new TextDecoder().decode(new Uint8Array(memory.buffer, start, length));
                total += length;
            }
            view.setUint32(written, total, true);
            return 0;
        },
        proc_exit(status) {
            throw status;
        },
    };
    for (const { module: from, name } of WebAssembly.Module.imports(module)) {
        if (from === 'wasi_snapshot_preview1') {
            wasi[name] ??= () => 52;
        }
    }
    const instance = new WebAssembly.Instance(module, { env: { memory }, wasi_snapshot_preview1: wasi });
    try {
        instance.exports._start();
    } catch (status) {
        if (typeof status !== 'number') {
            throw status;
        }
    }
    const points = stdout.split('\\n').slice(1, -1).map((line) => line.trim().split(/ +/));
    const line = document.createElementNS('http://www.w3.org/2000/svg', 'polyline');
    line.setAttribute('points', points.map(([x, y]) => \`\${300 - 2 * x},\${380 - 1.5 * y}\`).join(' '));
    line.setAttribute('fill', 'none');
    line.setAttribute('stroke', 'black');
    document.getElementById('drawing').append(line);
    performance.mark('first-drawing');
    document.documentElement.dataset.ready = '';
})();
</script>
</body>
</html>
`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [modulePath, out] = process.argv.slice(2);
    if (!modulePath || !out) {
        console.error('usage: node bench/floor_page.mjs MODULE OUT');
        process.exit(2);
    }
    writeFileSync(out, floorPage(readFileSync(modulePath)));
}
