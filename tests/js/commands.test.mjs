// The npm package's commands: written from the template node/command.cjs
// by node/write_commands.mjs, and run here, within this process, on
// programs made for the test (wasi_programs.mjs) and on sagtools.wasm,
// with node:fs's writeSync, through which a command writes its standard
// output, given by the test, so that a write can be made to fail or to
// write less than it was given. What the WASI functions must do is WASI's
// definition (see wasi.test.mjs); a failed write gives the program WASI's
// number of the error: EAGAIN 6, ENOSPC 51, EPIPE 64, and EIO 29 for any
// other.
import assert from 'node:assert/strict';
import * as fs from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { noWasm, sagtoolsWasm } from './fixtures.mjs';
import { runScript } from './script.mjs';
import {
    argumentsProgram, helloProgram, pagesProgram, readArguments, refusedProgram, returningProgram, trappingProgram,
    writeToProgram,
} from './wasi_programs.mjs';
import { wasmModule } from './wasm_module.mjs';

const here = (path) => fileURLToPath(new URL(path, import.meta.url));
const writer = here('../../node/write_commands.mjs');
const template = here('../../node/command.cjs');

// Files written here, each removed after the tests, then their folders.
const files = [];
const folders = [];
const folder = () => {
    const path = fs.mkdtempSync(join(tmpdir(), 'sag-commands-'));
    folders.push(path);
    return path;
};
after(() => {
    files.forEach((path) => fs.rmSync(path, { force: true }));
    folders.forEach((path) => fs.rmdirSync(path));
});
const written = (path, bytes) => {
    fs.writeFileSync(path, bytes);
    files.push(path);
    return path;
};

// Writes the commands names for the module bytes into a folder of their own.
async function writeCommands(bytes, names, templatePath = template) {
    const out = folder();
    const module = written(join(out, 'sagtools.wasm'), bytes);
    names.forEach((name) => files.push(join(out, `${name}.cjs`)));
    return { out, ...await runScript(writer, [templatePath, module, out, ...names]) };
}

// Runs the command at path, as Node runs a CommonJS file, with args, and
// write as node:fs's writeSync (by default, one that writes all it is
// given into the output). Gives { status, stdout, calls }: the exit
// status as process.exitCode holds it, and writeSync's calls.
function runCommand(path, args, write = null) {
    const chunks = [];
    const calls = [];
    const writeSync = (fd, bytes) => {
        calls.push({ fd, length: bytes.length });
        if (write !== null) {
            return write(fd, bytes, chunks);
        }
        chunks.push(Buffer.from(bytes));
        return bytes.length;
    };
    const stubbed = { ...fs, writeSync };
    const required = [];
    const require = (name) => {
        required.push(name);
        return stubbed;
    };
    const commandProcess = { argv: [process.execPath, path, ...args], env: process.env, exitCode: undefined };
    // A line of #! is no JavaScript to Function: it becomes a comment.
    const text = fs.readFileSync(path, 'utf8').replace(/^#!/, '//');
    new Function('require', '__dirname', 'process', text)(require, join(path, '..'), commandProcess);
    return { status: commandProcess.exitCode, stdout: Buffer.concat(chunks), calls, required };
}

test('a command is the template with its program\'s name and the module\'s pages written in', async () => {
    const { out, status, stdout, stderr } = await writeCommands(pagesProgram(7), ['flatsag', 'hangsag']);
    assert.deepEqual({ status, stdout, stderr }, { status: 0, stdout: '', stderr: '' });
    const source = fs.readFileSync(template, 'utf8');
    for (const name of ['flatsag', 'hangsag']) {
        const path = join(out, `${name}.cjs`);
        assert.equal(fs.readFileSync(path, 'utf8'), source.replaceAll('@PROGRAM@', name).replaceAll("'@MEMORY_PAGES@'", '7'));
        assert.equal(fs.statSync(path).mode & 0o777, 0o755);
    }
    // The template names both, in quotes.
    assert.ok(source.includes("'@PROGRAM@'"));
    assert.ok(source.includes("'@MEMORY_PAGES@'"));
});

test('the commands are not written for a name that is no program\'s, a module without its memory, or a template with a name unfilled', async () => {
    for (const name of ['', 'Flatsag', 'flat-sag', 'flatsag2', '../flatsag', 'flat sag']) {
        const run = await writeCommands(pagesProgram(1), ['hangsag', name]);
        assert.deepEqual({ status: run.status, stdout: run.stdout, stderr: run.stderr },
            { status: 1, stdout: '', stderr: `write_commands.mjs: "${name}" is not a program's name\n` }, JSON.stringify(name));
    }
    const own = await writeCommands(wasmModule({ ownMemory: 1, exportMemory: true }), ['flatsag']);
    assert.deepEqual({ status: own.status, stderr: own.stderr }, {
        status: 1, stderr: `write_commands.mjs: ${join(own.out, 'sagtools.wasm')} imports no memory (env.memory), which the commands give it\n`,
    });
    assert.equal(fs.existsSync(join(own.out, 'flatsag.cjs')), false);
    for (const left of ['@MEMORY_PAGES@', '@VERSION@', '@A_B@']) {
        const badTemplate = written(join(folder(), 'command.cjs'), `const pages = '@MEMORY_PAGES@';\nconst x = ${left};\n`);
        const run = await writeCommands(pagesProgram(1), ['flatsag'], badTemplate);
        assert.deepEqual({ status: run.status, stderr: run.stderr },
            { status: 1, stderr: `write_commands.mjs: ${badTemplate} names ${left}, which is not filled in\n` }, left);
    }
});

// The commands for each test program, written once.
const commandFor = new Map();
async function command(bytes, name = 'flatsag') {
    if (!commandFor.has(bytes)) {
        const { out, status } = await writeCommands(bytes, [name]);
        assert.equal(status, 0);
        commandFor.set(bytes, join(out, `${name}.cjs`));
    }
    return commandFor.get(bytes);
}
const encoded = (args) => new TextEncoder().encode(args.map((arg) => `${arg}\0`).join(''));

test('a command gives the program its name and its arguments as typed, and loads nothing but node:fs', async () => {
    const path = await command(argumentsProgram, 'hangsag');
    for (const args of [[], ['3', '5', '50'], ['', ' ', '\u00e9\uff15\u{1f600}', '1\n2']]) {
        const { status, stdout, required } = runCommand(path, args);
        const shown = readArguments(stdout);
        const all = ['hangsag', ...args];
        assert.equal(status, 0);
        assert.deepEqual(required, ['node:fs']);
        assert.equal(shown.count, all.length);
        assert.equal(shown.size, encoded(all).length);
        assert.deepEqual(shown.errors, [0, 0]);
        assert.deepEqual(shown.text, encoded(all));
        let at = 1024;
        shown.pointers.forEach((pointer, i) => {
            assert.equal(pointer, at);
            at += Buffer.byteLength(all[i]) + 1;
        });
        assert.equal(shown.written, 16 + 4 * all.length + encoded(all).length);
    }
});

test('a command writes every vector to descriptor 1, all of it, however little each write takes', async () => {
    const path = await command(helloProgram);
    const counts = (stdout) => [stdout.readUInt32LE(14), stdout.readUInt32LE(18)];
    const whole = runCommand(path, []);
    assert.equal(whole.stdout.subarray(0, 14).toString(), 'Hello, world!\n');
    assert.deepEqual(counts(whole.stdout), [12, 2]);
    assert.equal(whole.stdout.length, 22);
    assert.equal(whole.status, 0);
    assert.ok(whole.calls.every(({ fd }) => fd === 1));
    // Each write takes at most 3 bytes: the rest is written after it.
    const bit = runCommand(path, [], (fd, bytes, chunks) => {
        const taken = Math.min(3, bytes.length);
        chunks.push(Buffer.from(bytes.subarray(0, taken)));
        return taken;
    });
    assert.equal(bit.stdout.toString('latin1'), whole.stdout.toString('latin1'));
    assert.deepEqual(bit.calls.map(({ length }) => length), [7, 4, 1, 5, 2, 2, 8, 5, 2]);
    assert.equal(bit.status, 0);
});

test('a failed write gives the program WASI\'s number of its error', async () => {
    const path = await command(helloProgram);
    const failing = (error) => () => {
        throw Object.assign(new Error(error ?? 'a failure with no code'), error === null ? {} : { code: error });
    };
    // The program exits with the first write's error plus 100 times the
    // second's; what each write said it wrote is then not written.
    const cases = [['EAGAIN', 6], ['ENOSPC', 51], ['EPIPE', 64], ['EIO', 29], ['EBADF', 29], ['ENOENT', 29], [null, 29]];
    for (const [error, number] of cases) {
        const { status, stdout } = runCommand(path, [], failing(error));
        assert.equal(status, number + 100 * number, String(error));
        assert.equal(stdout.length, 0);
    }
    // A write that fails after another succeeded.
    let writes = 0;
    const { status, stdout } = runCommand(path, [], (fd, bytes, chunks) => {
        writes += 1;
        if (writes === 2) {
            throw Object.assign(new Error('the pipe has no reader'), { code: 'EPIPE' });
        }
        chunks.push(Buffer.from(bytes));
        return bytes.length;
    });
    // The first fd_write wrote "Hello, " and failed on "world"; the second
    // wrote "!\n"; the counts then show the first's left as it was, 0.
    assert.equal(status, 64);
    assert.equal(stdout.subarray(0, 9).toString(), 'Hello, !\n');
    assert.deepEqual([stdout.readUInt32LE(9), stdout.readUInt32LE(13), stdout.length], [0, 2, 17]);
});

test('a command refuses any descriptor but 1, and fd_close, fd_fdstat_get and fd_seek', async () => {
    for (const fd of [0, 2, 3]) {
        const { status, calls } = runCommand(await command(writeToProgram(fd)), []);
        assert.deepEqual({ status, calls }, { status: 8, calls: [] }, `descriptor ${fd}`);
    }
    assert.equal(runCommand(await command(writeToProgram(1)), []).status, 0);
    assert.equal(runCommand(await command(refusedProgram), []).status, 52 + 100 * 52 + 10000 * 52);
});

test('a command gives the module a memory of the pages written into it, and exits as the program does', async () => {
    for (const pages of [1, 4]) {
        assert.equal(runCommand(await command(pagesProgram(pages)), []).status, pages);
    }
    // A program that returns from _start leaves the status as it was;
    // one that traps throws its trap.
    assert.equal(runCommand(await command(returningProgram), []).status, undefined);
    const trapping = await command(trappingProgram);
    assert.throws(() => runCommand(trapping, []), WebAssembly.RuntimeError);
});

test('the commands of sagtools.wasm print what the programs print', { skip: noWasm }, async () => {
    const { out, status } = await writeCommands(fs.readFileSync(sagtoolsWasm), ['flatsag', 'hangsag']);
    assert.equal(status, 0);
    const run = (name, args) => {
        const { status: exit, stdout } = runCommand(join(out, `${name}.cjs`), args);
        return { status: exit, text: stdout.toString() };
    };
    // Worked out by hand: a straight array, and the usage text's first line.
    assert.deepEqual(run('flatsag', ['2', '5', '50', '10', '0', '0']),
        { status: undefined, text: ' 2\n                0.00      5.00     50.00\n                0.00     15.00     50.00\n' });
    assert.deepEqual(run('hangsag', ['2', '100', '5', '0', '0']), { status: undefined, text: '  2 100.000 105.000\n  2 000.000 000.000\n' });
    const usage = run('hangsag', []);
    assert.equal(usage.status, 1);
    assert.ok(usage.text.startsWith(' hangsag nElem Z0 dr tilt bow\n'));
    assert.deepEqual(run('flatsag', ['2', '0', '0', '1', '0', '5']), { status: 1, text: ' flatsag bow too large for array\n' });
});
