#!/usr/bin/env node
// hangsag, from the WebAssembly module beside this file: see hangsag(1).
import { runProgram } from './wasi_run.mjs';

await runProgram('hangsag');
