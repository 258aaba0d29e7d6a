// Every argument list of LISTS, opened through the page's link, shows
// exactly the native program's output and exit status; the drawing holds
// one element per element printed, carrying its printed coordinates, at
// those coordinates on equal scales and the right way round, and nothing
// for a refused run; the table of the elements has a row for each, and
// none left from the run before; and the fragment and the link name the
// run.
//
// The first list opens in a fresh page, each of the others by a change of
// the fragment in the open page, as a link followed there does. Those runs
// are made in the page one after another, in one call, and what the page
// shows after each is read there and checked here: a call to the page for
// each list and each wait cost a browser more than the run.
import { checkRun, expectEqual, fragment, lists, newPage, openRun, pageUrl, patience, shown, showing, waitFor } from './harness.mjs';

// Runs in the page: each fragment in turn, and what the page shows after
// its run. The page runs on the hashchange event, and so before a listener
// of it added after the page's own; a fragment that the page shows already
// (the same list twice running) changes nothing and runs nothing.
async function runEach(show, hashes, timeout) {
    const shownAfter = [];
    for (const hash of hashes) {
        if (location.hash !== hash) {
            await new Promise((resolve, reject) => {
                const timer = setTimeout(() => reject(new Error(`waited ${timeout / 1000} s for the run of ${hash}, in vain`)), timeout);
                addEventListener('hashchange', () => {
                    clearTimeout(timer);
                    resolve();
                }, { once: true });
                location.hash = hash;
            });
        }
        shownAfter.push(show());
    }
    return shownAfter;
}

export async function check() {
    const page = await newPage();
    const [first, ...rest] = lists;
    await openRun(page, first.program, first.args, true);
    const got = [await shown(page)];
    got.push(...await waitFor('the page to run every argument list through its link', page.evaluate(
        `(${runEach})(${showing}, ${JSON.stringify(rest.map(({ program, args }) => fragment(program, args)))}, ${patience})`)));
    let matched = 0;
    for (const [i, { program, args }] of lists.entries()) {
        const what = `${program} ${args.join(' ')}`;
        if (checkRun(program, args, got[i], what)) {
            matched += 1;
        }
        expectEqual(got[i].hash, fragment(program, args), `${what}: the fragment after the run`);
        expectEqual(got[i].link, pageUrl + fragment(program, args), `${what}: the link after the run`);
    }
    return `${matched} of ${lists.length} argument lists show the native bytes and exit status`;
}
