// Runs a WebAssembly program for WASI under Node as a shell runs a native
// one: with its arguments as typed, its standard output straight through to
// Node's, and its exit status as Node's. The programs take nothing else: no
// environment, no files, no standard input.
//
// A pipe whose reader has gone, or a full disk, makes the program's write
// fail, and it exits 1: Node ignores SIGPIPE, as Windows has none.
//
// A closed standard output makes the native program's write fail too, and
// it exits 1. Node, though, opens /dev/null in its place before any of this
// runs, where the program's write would succeed. On Linux such a descriptor
// can still be told from a user's own >/dev/null: Node opens it for reading
// and writing, a shell's > for writing only. There the run exits 1 without
// writing, as natively; elsewhere it cannot be told, and the run goes on.
import { readFileSync, readlinkSync } from 'node:fs';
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

// Whether standard output is the /dev/null that Node opened for a closed
// one: /dev/null, open for reading and writing (O_RDWR, 02, in the octal
// flags of /proc/self/fdinfo). False wherever that cannot be read.
function closedOutputReopened() {
    try {
        const flags = /^flags:\s*([0-7]+)$/m.exec(readFileSync('/proc/self/fdinfo/1', 'latin1'));
        return readlinkSync('/proc/self/fd/1') === '/dev/null' && flags !== null && (parseInt(flags[1], 8) & 3) === 2;
    } catch {
        return false;
    }
}

// Runs the module at path (a path or a file: URL) with args, args[0] being
// the name it is called by; resolves to its exit status. With standard
// output closed, each program's first write fails, and every run writes:
// the status is 1.
export async function runModule(path, args) {
    if (closedOutputReopened()) {
        return 1;
    }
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

// Runs the program name of the module beside this file with the arguments
// this process was given, and exits with its status.
export async function runProgram(name) {
    process.exitCode = await runModule(new URL('./sagtools.wasm', import.meta.url), [name, ...process.argv.slice(2)]);
}
