#!/usr/bin/env node
// @PROGRAM@, from the WebAssembly module beside this file: see @PROGRAM@(1).
// Written by node/write_commands.mjs from node/command.cjs.
//
// Runs the program as a shell runs a native one: with its arguments as
// typed, its standard output straight through to Node's, and its exit
// status as Node's. The programs take nothing else: no environment, no
// files, no standard input.
//
// A run costs mostly Node's own start, and this adds as little as it can:
// one CommonJS file, which Node starts sooner than an ES module, run
// synchronously, and loading nothing but node:fs. The module needs only
// the seven WASI functions that the page gives it too (web/wasi.mjs), so
// they are here, and node:wasi is not loaded: it costs more, and warns on
// standard error at every run that it is experimental. Node's own warnings
// are printed as Node prints them.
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
'use strict';
const { readFileSync, writeSync } = require('node:fs');

// The module imports its memory (env.memory), of this many 64 KiB pages,
// as node/wasm_memory.mjs read them from it when this file was written;
// it is given a memory of its own, all zeros.
const memoryPages = '@MEMORY_PAGES@';

// WASI's error numbers.
const success = 0;
const badFileDescriptor = 8;   // EBADF
const inputOutputError = 29;   // EIO
const notImplemented = 52;     // ENOSYS
const writeErrors = { EAGAIN: 6, ENOSPC: 51, EPIPE: 64 };

// Thrown by proc_exit to end the run there, as exit() ends a process.
class ProgramExit {
    constructor(status) {
        this.status = status;
    }
}

const memory = new WebAssembly.Memory({ initial: memoryPages });
// The arguments, the first the name the program is called by, which the
// module runs.
const args = ['@PROGRAM@', ...process.argv.slice(2)].map((arg) => Buffer.from(`${arg}\0`));
const wasi = {
    args_sizes_get(countAddress, sizeAddress) {
        const view = new DataView(memory.buffer);
        view.setUint32(countAddress, args.length, true);
        view.setUint32(sizeAddress, args.reduce((sum, arg) => sum + arg.length, 0), true);
        return success;
    },
    args_get(pointersAddress, textAddress) {
        const view = new DataView(memory.buffer);
        const text = new Uint8Array(memory.buffer);
        args.forEach((arg, i) => {
            view.setUint32(pointersAddress + 4 * i, textAddress, true);
            text.set(arg, textAddress);
            textAddress += arg.length;
        });
        return success;
    },
    // Standard output, written straight to descriptor 1, all of it before
    // it returns; a failed write gives its error to the program.
    fd_write(fd, vectorsAddress, vectorCount, writtenAddress) {
        if (fd !== 1) {
            return badFileDescriptor;
        }
        const view = new DataView(memory.buffer);
        let written = 0;
        try {
            for (let i = 0; i < vectorCount; ++i) {
                const start = view.getUint32(vectorsAddress + 8 * i, true);
                const length = view.getUint32(vectorsAddress + 8 * i + 4, true);
                for (let done = 0; done < length;) {
                    done += writeSync(1, new Uint8Array(memory.buffer, start + done, length - done));
                }
                written += length;
            }
        } catch (error) {
            return writeErrors[error.code] ?? inputOutputError;
        }
        view.setUint32(writtenAddress, written, true);
        return success;
    },
    proc_exit(status) {
        throw new ProgramExit(status);
    },
    fd_close: () => notImplemented,
    fd_fdstat_get: () => notImplemented,
    fd_seek: () => notImplemented,
};

const compiled = new WebAssembly.Module(readFileSync(`${__dirname}/sagtools.wasm`));
const instance = new WebAssembly.Instance(compiled, { env: { memory }, wasi_snapshot_preview1: wasi });
try {
    instance.exports._start();
} catch (error) {
    if (!(error instanceof ProgramExit)) {
        throw error;
    }
    process.exitCode = error.status;
}
