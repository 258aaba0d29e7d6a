#!/usr/bin/env node
// flatsag, from the WebAssembly module beside this file: see flatsag(1).
import { runProgram } from './wasi_run.mjs';

await runProgram('flatsag');
