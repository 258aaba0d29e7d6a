// The page's own WASI: just the functions that sagtools.wasm imports, which
// the WebAssembly check lists (tests/check_wasm.sh). The programs get their
// arguments and write their standard output, and exit with a status; every
// other function refuses, as a system without it would.
//
// Runs are synchronous and each gets a fresh instance of the compiled
// module. The module imports its memory (env.memory), and the runs share
// one, cleared to zeros before each, so that no run can see another's
// memory, as if each had a new one: a new memory for every run, half a
// megabyte that only a full garbage collection frees, made Chromium collect
// every few dozen changes of a field, for 10 to 25 ms, longer than a frame.
// The module counts on those zeros too: it carries none of the zeros of its
// data, its uninitialised data among them (wasm/drop_zeros.mjs).

const success = 0;
const badFileDescriptor = 8;  // EBADF
const notImplemented = 52;    // ENOSYS

const encoder = new TextEncoder();

// Thrown by proc_exit to end the run there, as exit() ends a process.
class ProgramExit {
    constructor(status) {
        this.status = status;
    }
}

// The WASI functions over an instance's memory. Writes to standard output
// are appended to stdout, a list of byte arrays; args are the arguments,
// args[0] the name the program is called by.
function wasiFunctions(memory, args, stdout) {
    const encoded = args.map((arg) => encoder.encode(`${arg}\0`));
    return {
        args_sizes_get(countAddress, sizeAddress) {
            const view = new DataView(memory.buffer);
            view.setUint32(countAddress, encoded.length, true);
            view.setUint32(sizeAddress, encoded.reduce((sum, bytes) => sum + bytes.length, 0), true);
            return success;
        },
        args_get(pointersAddress, textAddress) {
            const bytes = new Uint8Array(memory.buffer);
            const view = new DataView(memory.buffer);
            encoded.forEach((arg, i) => {
                view.setUint32(pointersAddress + 4 * i, textAddress, true);
                bytes.set(arg, textAddress);
                textAddress += arg.length;
            });
            return success;
        },
        fd_write(fd, vectorsAddress, vectorCount, writtenAddress) {
            if (fd !== 1) {
                return badFileDescriptor;
            }
            const view = new DataView(memory.buffer);
            let written = 0;
            for (let i = 0; i < vectorCount; ++i) {
                const start = view.getUint32(vectorsAddress + 8 * i, true);
                const length = view.getUint32(vectorsAddress + 8 * i + 4, true);
                stdout.push(new Uint8Array(memory.buffer, start, length).slice());
                written += length;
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
}

// The names of the functions this WASI gives, for the check that they are
// exactly those the module imports.
// Stryker disable next-line ArrayDeclaration: only the functions' names are taken, which no argument or output changes
export const wasiFunctionNames = Object.keys(wasiFunctions(null, [], []));

// A memory of pages pages of 64 KiB, all zeros, as the module declares it.
function newMemory(pages) {
    return new WebAssembly.Memory({ initial: pages });
}

function instantiate(module, memory, args, stdout) {
    const imports = wasiFunctions(memory, args, stdout);
    const instance = new WebAssembly.Instance(module, { env: { memory }, wasi_snapshot_preview1: imports });
    return { memory, exports: instance.exports };
}

// Runs of the compiled module as commands, whose memory is pages pages
// (the page holds the number as data-memory-pages, from the module):
// run(args) runs it with args and gives its standard output, as bytes, and
// its exit status. The memory is kept for the next run, unless the run grew
// it; then the next run gets a new one, so every run starts with a memory
// of the same size, all zeros, into which its instance writes the module's
// data.
export function createRunner(module, pages) {
    let memory = null;
    return (args) => {
        if (memory === null || memory.buffer.byteLength !== pages * 65536) {
            memory = newMemory(pages);
        } else {
            new Uint8Array(memory.buffer).fill(0);
        }
        const chunks = [];
        const { exports } = instantiate(module, memory, args, chunks);
        let status = 0;
        try {
            exports._start();
        } catch (error) {
            if (!(error instanceof ProgramExit)) {
                throw error;
            }
            status = error.status;
        }
        const stdout = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
        let at = 0;
        for (const chunk of chunks) {
            stdout.set(chunk, at);
            at += chunk.length;
        }
        return { stdout, status };
    };
}

// The programs' own readers (wasm/readers.cpp), in an instance of their own
// that runs no program. read(kind, text), kind 'count' or 'real', gives the
// value the program reads from text and how much of text it is read from:
// used, a prefix of text, is '' where there is no number and all of text
// where all of it was read. null where text is longer than the readers
// take, which is longer than Linux takes for one argument. And the model's
// own limits: maxElements, and bowTooLarge(nElem, dr, bow), its verdict.
export function createReader(module, pages) {
    // Stryker disable next-line ArrayDeclaration: this instance runs no program, so its WASI is never asked for arguments or given output
    const { memory, exports } = instantiate(module, newMemory(pages), [], []);
    const capacity = exports.readerCapacity();
    return {
        read(kind, text) {
            const bytes = encoder.encode(text);
            if (bytes.length >= capacity) {
                return null;
            }
            const buffer = new Uint8Array(memory.buffer, exports.readerText(), capacity);
            buffer.set(bytes);
            buffer[bytes.length] = 0;
            const value = kind === 'count' ? exports.readerCount() : exports.readerReal();
            const used = new TextDecoder().decode(bytes.subarray(0, exports.readerUsed()));
            return { value, used };
        },
        // The most elements the programs lay out (wasm/model.cpp).
        maxElements: exports.modelCapacity(),
        // The shape model's verdict (wasm/model.cpp): true where the
        // programs refuse bow for nElem elements dr apart as too large.
        bowTooLarge(nElem, dr, bow) {
            return exports.bowTooLarge(nElem, dr, bow) !== 0;
        },
    };
}
