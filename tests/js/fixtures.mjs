// What some tests need from the build, named by the environment, as CTest
// and bench/js_mutation.sh give it:
//
//   SAG_WASM          the module sagtools.wasm that the WebAssembly check
//                     builds (build/test/tests/wasm/first/bin/sagtools.wasm)
//   SAG_JS_PACKAGES   the node_modules folder the build installs this
//                     folder's package, happy-dom, into
//                     (build/test/tests/js/node_modules)
//
// A test that needs one that is not there is skipped, and says why.
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const wasmPath = process.env.SAG_WASM;
const packages = process.env.SAG_JS_PACKAGES;

// The module's path, or null; and where it is null, why.
export const sagtoolsWasm = wasmPath && existsSync(wasmPath) ? wasmPath : null;
export const noWasm = sagtoolsWasm === null
    ? `no WebAssembly build: SAG_WASM names no module (${wasmPath ?? 'it is not set'}); the WebAssembly check builds it`
    : false;
// The module, compiled, for a test that has it.
export const sagtoolsModule = () => new WebAssembly.Module(readFileSync(sagtoolsWasm));

const hasPackage = (name) => Boolean(packages) && existsSync(join(packages, name, 'package.json'));
export const noHappyDom = hasPackage('happy-dom')
    ? false
    : `happy-dom is not installed: SAG_JS_PACKAGES names no node_modules holding it (${packages ?? 'it is not set'}); the build installs it`;

// A package of SAG_JS_PACKAGES, imported.
export async function importPackage(name) {
    const require = createRequire(join(packages, 'index.js'));
    return import(pathToFileURL(require.resolve(name)).href);
}
