// One browser for all of the page's tests in it: CTest's fixture, started
// before the first test that needs the browser and closed after the last.
//
//   node browser.mjs start BROWSER EXECUTABLE STATE
//   node browser.mjs stop STATE
//
// start launches BROWSER (chromium or firefox) from EXECUTABLE, headless,
// in a keeper: a process of its own, apart from CTest's, that holds the
// browser until stop. The keeper writes STATE, a JSON file with the
// browser's WebSocket endpoint, which the tests connect to (harness.mjs),
// and its own process id; start returns once STATE is written. The keeper
// lets go of its own connection: Firefox's WebDriver BiDi holds one session
// at a time, so its tests take turns (tests/CMakeLists.txt), each with a
// session of its own. stop closes the browser, and so ends the keeper, and
// says how much processor time the browser took. A keeper that stop never
// reaches (CTest stopped, say) closes the browser after an hour, and the
// next start ends the one STATE names first.
import { spawn } from 'node:child_process';
import { closeSync, existsSync, openSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { connect, launch, patience } from './launch.mjs';

const [command, ...rest] = process.argv.slice(2);
const lifetime = 3600000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The keeper STATE names, if that process is still a keeper of STATE.
function keeperOf(state) {
    if (!existsSync(state)) {
        return null;
    }
    let pid;
    try {
        ({ pid } = JSON.parse(readFileSync(state, 'utf8')));
    } catch {
        return null;
    }
    try {
        const argv = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
        return argv.includes('keep') && argv.includes(state) ? pid : null;
    } catch {
        return null;
    }
}

function alive(pid) {
    try {
        process.kill(pid, 0);
        return true;
    } catch {
        return false;
    }
}

async function stop(state) {
    const pid = keeperOf(state);
    if (pid === null) {
        console.log(`no browser to close: no keeper of ${state} is running`);
        rmSync(state, { force: true });
        return 0;
    }
    // Asked to close, the browser ends at once, and the keeper after it;
    // one that does not answer is ended by the keeper, which puppeteer
    // ends on SIGTERM by ending the browser's processes.
    const closing = (async () => {
        const { endpoint, browserName } = JSON.parse(readFileSync(state, 'utf8'));
        const browser = await connect(browserName, endpoint);
        await browser.close();
    })().then(() => true, () => false);
    const closed = await Promise.race([closing, new Promise((resolve) => { setTimeout(resolve, 30000, false).unref(); })]);
    if (!closed) {
        process.kill(pid, 'SIGTERM');
    }
    for (let waited = 0; alive(pid); waited += 100) {
        if (waited >= patience) {
            console.log(`waited ${patience / 1000} s for the keeper ${pid} to close its browser, in vain: ending it`);
            process.kill(pid, 'SIGKILL');
            return 1;
        }
        await sleep(100);
    }
    const log = `${state}.log`;
    console.log(existsSync(log) ? readFileSync(log, 'utf8').trim() : 'closed');
    return 0;
}

async function start(browserName, executable, state) {
    if (keeperOf(state) !== null) {
        await stop(state);
    }
    rmSync(state, { force: true });
    const log = `${state}.log`;
    const output = openSync(log, 'w');
    const keeper = spawn(process.execPath, [fileURLToPath(import.meta.url), 'keep', browserName, executable, state], {
        detached: true, stdio: ['ignore', output, output],
    });
    closeSync(output);
    let exited = null;
    keeper.on('exit', (code, signal) => { exited = signal ?? code; });
    keeper.unref();
    for (let waited = 0; !existsSync(state); waited += 100) {
        if (exited !== null || waited >= patience) {
            console.log(exited !== null ? `the keeper of ${browserName} ended (${exited}) before the browser started:`
                : `waited ${patience / 1000} s for ${browserName} to start, in vain:`);
            console.log(readFileSync(log, 'utf8'));
            if (exited === null) {
                keeper.kill('SIGTERM');
            }
            return 1;
        }
        await sleep(100);
    }
    const { endpoint, version } = JSON.parse(readFileSync(state, 'utf8'));
    console.log(`${version} started for the page's tests, at ${endpoint}`);
    return 0;
}

// Holds the browser until SIGTERM, or an hour; then closes it, removes
// STATE and writes what the browser took into the log.
async function keep(browserName, executable, state) {
    const browser = await launch(browserName, executable);
    const child = browser.process();
    const version = await browser.version();
    const endpoint = browser.wsEndpoint();
    await browser.disconnect();
    // puppeteer removes the browser's profile once it has exited, and the
    // keeper ends when nothing is left to wait for.
    let timer = null;
    child.on('exit', () => {
        clearTimeout(timer);
        rmSync(state, { force: true });
    });
    process.on('exit', () => {
        // The processor time of the browser's processes, which the keeper
        // has waited for (/proc/self/stat: cutime and cstime, in ticks of
        // 1/100 s), beside the keeper's own.
        const fields = readFileSync('/proc/self/stat', 'utf8').split(') ')[1].split(' ');
        const children = (Number(fields[13]) + Number(fields[14])) / 100;
        const own = process.cpuUsage();
        console.log(`${version} closed; its processes took ${children.toFixed(1)} s of processor time, `
            + `the keeper ${((own.user + own.system) / 1e6).toFixed(1)} s`);
    });
    writeFileSync(`${state}.new`, `${JSON.stringify({ endpoint, browserName, pid: process.pid, version })}\n`);
    renameSync(`${state}.new`, state);
    // puppeteer closes the browser on SIGTERM; an hour without one, so do we.
    timer = setTimeout(() => process.kill(process.pid, 'SIGTERM'), lifetime);
}

const usage = 'usage: node browser.mjs start BROWSER EXECUTABLE STATE | stop STATE';
if (command === 'start' && rest.length === 3) {
    process.exitCode = await start(...rest);
} else if (command === 'keep' && rest.length === 3) {
    await keep(...rest);
} else if (command === 'stop' && rest.length === 1) {
    process.exitCode = await stop(...rest);
} else {
    console.log(usage);
    process.exitCode = 2;
}
