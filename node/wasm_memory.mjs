// The memory a WebAssembly module imports, as its binary declares it.
// sagtools.wasm is linked to import its memory rather than make its own,
// so that the web page can give every run one memory, cleared, instead of a
// new one (see web/wasi.mjs); whoever instantiates it gives it a memory of
// at least the pages it declares, as a WebAssembly.Memory of that many
// pages, all zeros, as a memory of its own would be: the module does not
// carry the zeros of its data (wasm/drop_zeros.mjs). Other modules, such as
// those the benchmarks build, make their own. Read from the binary, since
// the WebAssembly API tells an import's kind but not its size: by the
// page's build and the npm package's, which write the number into what
// they make, and by wasi_run.mjs at every run.

// The least number of 64 KiB pages of the memory env.memory that the module
// whose binary is bytes (a Uint8Array) imports, or null where it imports
// none: the import section, where there is one, says. Throws where the
// binary ends early.
export function importedMemoryPages(bytes) {
    const decoder = new TextDecoder();
    let at = 8;  // after the magic number and the version
    const byte = () => {
        if (at >= bytes.length) {
            throw new Error('the WebAssembly binary ends in the middle of its import section');
        }
        return bytes[at++];
    };
    // An unsigned LEB128 number, as the binary writes sizes and counts.
    const number = () => {
        let value = 0;
        for (let shift = 0; ; shift += 7) {
            const next = byte();
            value += (next & 0x7f) * 2 ** shift;
            if ((next & 0x80) === 0) {
                return value;
            }
        }
    };
    const name = () => {
        const length = number();
        at += length;
        return decoder.decode(bytes.subarray(at - length, at));
    };
    // Limits: a flag, then the least size, and the most where the flag's
    // lowest bit says there is one.
    const limits = () => {
        const flags = byte();
        const least = number();
        if (flags & 1) {
            number();
        }
        return least;
    };
    while (at < bytes.length) {
        const id = byte();
        const size = number();
        const end = at + size;
        if (id === 2) {
            for (let count = number(); count > 0; --count) {
                const module = name();
                const field = name();
                const kind = byte();
                if (kind === 0) {         // a function: its type's index
                    number();
                } else if (kind === 1) {  // a table: its element type, its limits
                    byte();
                    limits();
                } else if (kind === 2) {  // a memory: its limits
                    const least = limits();
                    if (module === 'env' && field === 'memory') {
                        return least;
                    }
                } else if (kind === 3) {  // a global: its type, whether mutable
                    byte();
                    byte();
                } else {
                    break;
                }
            }
            return null;
        }
        at = end;
    }
    return null;
}
