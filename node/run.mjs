#!/usr/bin/env node
// Runs any WebAssembly program for WASI under Node, as wasi_run.mjs runs it:
// the runner through which CMake and CTest run what a WebAssembly build
// builds (cmake/toolchains/wasm32-wasi.cmake). The program is called by the
// module's path as given, so sagtools.wasm takes the program to run as its
// first argument.
//
//   node node/run.mjs MODULE.wasm [ARGUMENTS...]
import { runModule } from './wasi_run.mjs';

const [path, ...args] = process.argv.slice(2);
if (path === undefined) {
    process.stdout.write('usage: node run.mjs MODULE.wasm [ARGUMENTS...]\n');
    process.exitCode = 2;
} else {
    process.exitCode = await runModule(path, [path, ...args]);
}
