// Runs a WebAssembly program for WASI under Node's WASI (node:wasi) as a
// shell runs a native one: with its arguments as typed, its standard output
// straight through to Node's, and its exit status as Node's. The programs
// take nothing else: no environment, no files, no standard input. It runs
// any module, for run.mjs; the npm package's commands run sagtools.wasm
// with a WASI of their own, which starts sooner (command.cjs).
//
// A pipe whose reader has gone, or a full disk, makes the program's write
// fail, and it exits 1: Node ignores SIGPIPE, as Windows has none.
//
// A closed standard output makes the native program's write fail too, and
// it exits 1. Node, though, opens /dev/null in its place, for reading and
// writing, before any of this runs. Nothing tells that from a /dev/null a
// script opened to discard the output (a shell's 1<>, Node's stdio
// 'ignore', Python's subprocess.DEVNULL, daemon(3)): the run goes on, its
// output gone, and its status is the program's.
import { readFile } from 'node:fs/promises';
import { importedMemoryPages } from './wasm_memory.mjs';

// Node warns on standard error, on every run, that WASI is experimental. The
// programs write nothing to standard error, and scripts rely on that: that
// one warning is dropped, and every other is printed as Node prints it. The
// warning is given when node:wasi is loaded, so it is loaded only once this
// filter is in place.
const emitWarning = process.emitWarning;
process.emitWarning = function filteredWarning(warning, ...rest) {
    const type = typeof rest[0] === 'string' ? rest[0] : rest[0]?.type;
    const message = warning instanceof Error ? warning.message : String(warning);
    if (type === 'ExperimentalWarning' && message.startsWith('WASI ')) {
        return;
    }
    emitWarning.call(process, warning, ...rest);
};
const { WASI } = await import('node:wasi');

// Runs the module at path (a path or a file: URL) with args, args[0] being
// the name it is called by; resolves to its exit status.
export async function runModule(path, args) {
    const bytes = await readFile(path);
    const module = await WebAssembly.compile(bytes);
    const pages = importedMemoryPages(bytes);
    const wasi = new WASI({ version: 'preview1', args, env: {}, returnOnExit: true });
    // wasiImport, not getImportObject(), which Node 18 lacks.
    const imports = { wasi_snapshot_preview1: wasi.wasiImport };
    if (pages === null) {
        return wasi.start(await WebAssembly.instantiate(module, imports)) ?? 0;
    }
    // node:wasi finds the program's memory among the instance's exports;
    // where the module imports it, it is handed over with them.
    const memory = new WebAssembly.Memory({ initial: pages });
    const instance = await WebAssembly.instantiate(module, { ...imports, env: { memory } });
    return wasi.start({ exports: { ...instance.exports, memory } }) ?? 0;
}
