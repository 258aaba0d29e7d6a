// Runs a command-line script of the tree (an ES module that reads
// process.argv and ends with process.exit or process.exitCode) within the
// test's own process, as `node SCRIPT ARGS...` would run it, so that what
// it covers is counted for the test: each run imports the module afresh.
// process.exit ends the module there, and what it wrote to standard output
// and standard error is kept, not written. Gives { status, stdout, stderr }.
import { pathToFileURL } from 'node:url';

let runs = 0;

class ScriptExit extends Error {
    constructor(status) {
        super(`the script exited with status ${status}`);
        this.status = status;
    }
}

// Standard output and standard error are replaced as properties of
// process, not by their write methods, which the test runner's own report
// goes through.
function stream(out, key) {
    return {
        write(text) {
            out[key] += String(text);
            return true;
        },
    };
}

export async function runScript(path, args) {
    const names = ['argv', 'exit', 'stdout', 'stderr'];
    const exitCode = process.exitCode;
    const saved = Object.fromEntries(names.map((key) => [key, Object.getOwnPropertyDescriptor(process, key)]));
    const consoleSaved = { error: console.error, log: console.log };
    const out = { stdout: '', stderr: '' };
    const set = (key, value) => Object.defineProperty(process, key, { value, configurable: true, writable: true });
    set('argv', [process.execPath, path, ...args]);
    set('exit', (status) => {
        throw new ScriptExit(status ?? process.exitCode ?? 0);
    });
    set('stdout', stream(out, 'stdout'));
    set('stderr', stream(out, 'stderr'));
    process.exitCode = undefined;
    console.log = (...parts) => process.stdout.write(`${parts.join(' ')}\n`);
    console.error = (...parts) => process.stderr.write(`${parts.join(' ')}\n`);
    let status;
    try {
        runs += 1;
        await import(`${pathToFileURL(path).href}?run=${runs}`);
        status = process.exitCode ?? 0;
    } catch (error) {
        if (!(error instanceof ScriptExit)) {
            throw error;
        }
        status = error.status;
    } finally {
        process.exitCode = exitCode;
        for (const key of names) {
            if (saved[key] === undefined) {
                delete process[key];
            } else {
                Object.defineProperty(process, key, saved[key]);
            }
        }
        Object.assign(console, consoleSaved);
    }
    return { status, ...out };
}
