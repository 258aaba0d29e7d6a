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
// are made in the page one after another, in one call (showEach), and what
// the page shows after each is read there and checked here.
import { checkRun, expectEqual, fragment, lists, newPage, openRun, pageUrl, showEach, shown } from './harness.mjs';

export async function check() {
    const page = await newPage();
    const [first, ...rest] = lists;
    await openRun(page, first.program, first.args, true);
    const got = [await shown(page)];
    got.push(...await showEach(page, rest.map(({ program, args }) => fragment(program, args))));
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
