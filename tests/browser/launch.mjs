// How the browser tests start a browser, and how long they wait for it and
// for the page: one place for both, so that the fixture that keeps a
// browser for the whole suite (browser.mjs) and a test run alone, which
// launches its own (harness.mjs), start it alike.
import puppeteer from 'puppeteer-core';

// Every wait of the tests, for a launch, a connection, a navigation, a
// protocol call or a state of the page, is allowed this long. A busy or
// small machine, running a cross build, Wine and the other browser beside
// the tests, can take tens of seconds to start a browser or load the page;
// a wait this long fails only where nothing would come.
export const patience = 300000;

// A wait that says what it waited for and how long, rather than
// puppeteer's own words for a timeout (which name neither the thing nor,
// for a navigation, the page): the promise of a wait, with what it waits
// for as a person would say it.
export async function waitFor(what, promise) {
    try {
        return await promise;
    } catch (error) {
        if (error?.name === 'TimeoutError' || /timed? ?out/i.test(String(error?.message))) {
            throw new Error(`waited ${patience / 1000} s for ${what}, in vain (${error.message.split('\n')[0]})`);
        }
        throw error;
    }
}

// The options that launch BROWSER (chromium or firefox) from EXECUTABLE,
// headless.
export function launchOptions(browserName, executablePath) {
    const common = { executablePath, headless: true, timeout: patience, protocolTimeout: patience };
    if (browserName === 'firefox') {
        return { ...common, browser: 'firefox' };
    }
    return {
        ...common,
        args: [
            '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync',
            // Chromium will not start as root without it; users are not root.
            ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
        ],
    };
}

// More options may be given, as the Firefox preferences of a browser in
// the dark scheme (harness.mjs).
export function launch(browserName, executablePath, more = {}) {
    return waitFor(`${browserName} (${executablePath}) to start`,
        puppeteer.launch({ ...launchOptions(browserName, executablePath), ...more }));
}

// Firefox speaks WebDriver BiDi, which holds one session at a time;
// Chromium, the DevTools protocol, which holds many.
export function connect(browserName, endpoint) {
    return waitFor(`${browserName} at ${endpoint} to take a connection`, puppeteer.connect({
        browserWSEndpoint: endpoint, protocolTimeout: patience,
        ...(browserName === 'firefox' ? { protocol: 'webDriverBiDi' } : {}),
    }));
}
