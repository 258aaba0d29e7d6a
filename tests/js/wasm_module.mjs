// Small WebAssembly modules for the tests of the runners, written here as
// bytes: each is a program for WASI that does one thing the test can see,
// such as writing what its WASI functions wrote into its memory to standard
// output, or exiting with the size of its memory, so that every function of
// a WASI is checked on its own. The binary format is WebAssembly's own:
// a section is its id and its size, then its contents;
// numbers are LEB128; a function body is its locals, then its code.

// An unsigned LEB128 number, and a signed one.
export function unsigned(value) {
    const bytes = [];
    do {
        let byte = value & 0x7f;
        value = Math.floor(value / 128);
        if (value !== 0) {
            byte |= 0x80;
        }
        bytes.push(byte);
    } while (value !== 0);
    return bytes;
}
export function signed(value) {
    const bytes = [];
    for (;;) {
        const byte = value & 0x7f;
        value >>= 7;
        if ((value === 0 && (byte & 0x40) === 0) || (value === -1 && (byte & 0x40) !== 0)) {
            bytes.push(byte);
            return bytes;
        }
        bytes.push(byte | 0x80);
    }
}
const name = (text) => {
    const bytes = [...new TextEncoder().encode(text)];
    return [...unsigned(bytes.length), ...bytes];
};
const vector = (items) => [...unsigned(items.length), ...items.flat()];
const section = (id, contents) => (contents === null ? [] : [id, ...unsigned(contents.length), ...contents]);

// The instructions the test programs use.
const i32 = 0x7f;
export const code = {
    i32Const: (value) => [0x41, ...signed(value)],
    call: (index) => [0x10, ...unsigned(index)],
    drop: [0x1a],
    load: (offset = 0) => [0x28, 0x02, ...unsigned(offset)],
    store: (offset = 0) => [0x36, 0x02, ...unsigned(offset)],
    store8: (offset = 0) => [0x3a, 0x00, ...unsigned(offset)],
    memorySize: [0x3f, 0x00],
    memoryGrow: [0x40, 0x00],
    localGet: (index) => [0x20, ...unsigned(index)],
    localSet: (index) => [0x21, ...unsigned(index)],
    add: [0x6a],
    mul: [0x6c],
    ifThen: [0x04, 0x40],
    end: [0x0b],
    unreachable: [0x00],
};

// The WASI functions, by name, with the number of i32 parameters each takes
// (fd_seek's offset, an i64, is taken as an i32: the runners' functions are
// JavaScript, which takes what it is given); all give an i32 but proc_exit.
export const wasiFunctions = {
    args_get: 2, args_sizes_get: 2, environ_sizes_get: 2, fd_close: 1, fd_fdstat_get: 2, fd_seek: 4, fd_write: 4, proc_exit: 1,
};

// A module: imports, each { module, name, params, results } for a
// function (i32 parameters and results, as counts) or { module, name,
// memory: pages } for a memory; its functions, each { export, params,
// results, locals, body } (body the code without its end); and, with
// exportMemory, its memory exported as "memory" (its own of ownMemory
// pages where it imports none); and data, each { offset, bytes }, written
// into the memory as the module is instantiated.
export function wasmModule({ imports = [], functions = [], exportMemory = false, ownMemory = null, data = [] }) {
    const types = [];
    const typeOf = (params, results) => {
        const type = [0x60, ...vector(Array(params).fill([i32])), ...vector(Array(results).fill([i32]))];
        const key = type.join(',');
        let index = types.findIndex((known) => known.join(',') === key);
        if (index < 0) {
            index = types.push(type) - 1;
        }
        return index;
    };
    const importEntries = imports.map((entry) => {
        const head = [...name(entry.module), ...name(entry.name)];
        if (entry.memory !== undefined) {
            return [...head, 0x02, 0x00, ...unsigned(entry.memory)];
        }
        return [...head, 0x00, ...unsigned(typeOf(entry.params, entry.results))];
    });
    const importedFunctions = imports.filter((entry) => entry.memory === undefined).length;
    const declared = functions.map((f) => unsigned(typeOf(f.params ?? 0, f.results ?? 0)));
    const exportEntries = functions.flatMap((f, i) => (f.export
        ? [[...name(f.export), 0x00, ...unsigned(importedFunctions + i)]] : []));
    if (exportMemory) {
        exportEntries.push([...name('memory'), 0x02, 0x00]);
    }
    const bodies = functions.map((f) => {
        const locals = f.locals ? vector([[...unsigned(f.locals), i32]]) : [0x00];
        const body = [...locals, ...f.body.flat(Infinity), ...code.end];
        return [...unsigned(body.length), ...body];
    });
    return new Uint8Array([
        0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
        ...section(1, vector(types)),
        ...section(2, importEntries.length > 0 ? vector(importEntries) : null),
        ...section(3, vector(declared)),
        ...section(5, ownMemory === null ? null : vector([[0x00, ...unsigned(ownMemory)]])),
        ...section(7, vector(exportEntries)),
        ...section(10, vector(bodies)),
        ...section(11, data.length > 0
            ? vector(data.map(({ offset, bytes }) => [0x00, ...code.i32Const(offset), ...code.end, ...vector([...bytes].map((b) => [b]))]))
            : null),
    ]);
}

// The imports of a program for WASI over an imported memory env.memory of
// pages pages (none where pages is null): the WASI functions named, in
// their order, as functions 0, 1, ...
export function wasiImports(names, pages = null) {
    const imports = names.map((functionName) => ({
        module: 'wasi_snapshot_preview1', name: functionName,
        params: wasiFunctions[functionName], results: functionName === 'proc_exit' ? 0 : 1,
    }));
    return pages === null ? imports : [...imports, { module: 'env', name: 'memory', memory: pages }];
}

// A program: _start running body, over the WASI functions named (called
// by their index in names) and an imported memory of pages pages, or a
// memory of its own of ownMemory pages, exported unless exportMemory is
// false; with data in it.
export function wasiProgram(names, body, { pages = 1, locals = 0, ownMemory = null, exportMemory = ownMemory !== null, data = [] } = {}) {
    return wasmModule({
        imports: wasiImports(names, ownMemory === null ? pages : null),
        functions: [{ export: '_start', locals, body }],
        ownMemory,
        exportMemory,
        data,
    });
}
