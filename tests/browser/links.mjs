// The page as a user opens it, types into it and links to it:
//
// - opened with no fragment, it runs flatsag's usage example, and its
//   fragment names that run;
// - typing into a field runs the program again and redraws; text read only
//   in part is said so beside its field; the other program, picked with the
//   keyboard, keeps the fields both take;
// - the download holds exactly the printed bytes, under the program's name;
// - the page's link opens the same run in a page of its own; a link with
//   too few arguments, the usage text;
// - a link pasted just after typing wins over the typed run's fragment, and
//   the back button runs the run before it again.
import {
    changeFragment, checkRun, downloaded, expectEqual, fragment, newPage, open, pageTimersRun, pageUrl, query,
    runNative, shown, typeInto, untilProgram, waitForFragment,
} from './harness.mjs';

export async function check() {
    // Opened with no fragment: flatsag's usage example, and the fragment
    // names it.
    const plain = await newPage();
    await open(plain, pageUrl);
    const example = ['27', '0.', '213.', '7.89125', '34.5', '15.'];
    let got = await shown(plain);
    checkRun('flatsag', example, got, 'the page as it opens');
    expectEqual(got.values, example, 'the fields as the page opens');
    await waitForFragment(plain, fragment('flatsag', example));
    got = await shown(plain);
    expectEqual(got.hash, fragment('flatsag', example), 'the fragment as the page opens');

    // Typing into a field runs again and redraws; text read only in part is
    // said so beside its field.
    await typeInto(plain, '#argument-6', '5');
    got = await shown(plain);
    checkRun('flatsag', [...example.slice(0, 5), '5'], got, 'after typing a bow of 5');
    await typeInto(plain, '#argument-1', '5abc');
    got = await shown(plain);
    checkRun('flatsag', ['5abc', ...example.slice(1, 5), '5'], got, 'after typing a count of 5abc');
    expectEqual(await query(plain, '#argument-1-note', (e) => e.textContent),
        'Reads as 5: only “5” is read, and “abc” is ignored.', 'the note beside a count read in part');
    await typeInto(plain, '#argument-3', '');
    expectEqual(await query(plain, '#argument-3-note', (e) => e.textContent),
        'Reads as 0: there is no number here.', 'the note beside an empty field');
    got = await shown(plain);
    checkRun('flatsag', ['5abc', '0.', '', '7.89125', '34.5', '5'], got, 'after emptying the depth');
    expectEqual(got.command, "flatsag 5abc 0. '' 7.89125 34.5 5", 'the command line with an empty argument');

    // The other program, picked with the keyboard: its usage example, keeping
    // the texts of the fields both take (nElem, dr and bow).
    await plain.focus('input[value="flatsag"]');
    await plain.keyboard.press('ArrowRight');
    await untilProgram(plain, 'hangsag');
    got = await shown(plain);
    const switched = ['5abc', '100.', '7.89125', '5.0', '5'];
    checkRun('hangsag', switched, got, 'hangsag picked with the keyboard');

    // The download holds exactly the printed bytes, under the program's name.
    const download = await downloaded(plain, '#download');
    expectEqual(download.name, 'hangsag-5abc-100-7.89125-5.0-5.txt', 'the download\'s file name');
    expectEqual(download.bytes.toString('latin1'), runNative('hangsag', switched).stdout,
        'the downloaded bytes');

    // The link opens the same run, in a page of its own.
    await typeInto(plain, '#argument-5', '-3 m');
    const link = await query(plain, '#link', (e) => e.href);
    const linked = await newPage();
    await open(linked, link);
    got = await shown(linked);
    checkRun('hangsag', [...switched.slice(0, 4), '-3 m'], got, 'the run the link opens');
    expectEqual(got.values, [...switched.slice(0, 4), '-3 m'], 'the fields the link fills');
    expectEqual(got.command, "hangsag 5abc 100. 7.89125 5.0 '-3 m'", 'the command line of an argument with a space');

    // A link with fewer arguments than the program needs: its usage text.
    await open(linked, `${pageUrl}#p=hangsag&a=5&a=10`);
    got = await shown(linked);
    checkRun('hangsag', ['5', '10'], got, 'a link with two arguments');
    expectEqual(await query(linked, '#argument-3-note', (e) => e.textContent),
        'Not given: the program is passed fewer arguments than it needs.', 'the note beside an argument not given');

    // A link pasted just after typing wins over the typed run's fragment,
    // which the page writes into the history at most ten times a second;
    // and the back button runs the run before it again. The page's own
    // timers, due in a tenth of a second, have run once a timer of the
    // page's due later has.
    const racing = await newPage();
    await open(racing, `${pageUrl}${fragment('flatsag', example)}`);
    await typeInto(racing, '#argument-4', '8');
    const pasted = fragment('hangsag', ['5', '10', '2', '0', '0']);
    await changeFragment(racing, pasted, (hash) => { location.hash = hash; });
    got = await shown(racing);
    checkRun('hangsag', ['5', '10', '2', '0', '0'], got, 'a link pasted just after typing');
    await pageTimersRun(racing, 250);
    expectEqual(await racing.evaluate(() => location.hash), pasted, 'the fragment a while after the pasted link');
    await typeInto(racing, '#argument-5', '1');
    await pageTimersRun(racing, 250);
    await changeFragment(racing, fragment('flatsag', ['3', '5', '50', '10', '0', '2']), (hash) => { location.hash = hash; });
    await changeFragment(racing, fragment('hangsag', ['5', '10', '2', '0', '1']), () => history.back());
    checkRun('hangsag', ['5', '10', '2', '0', '1'], await shown(racing), 'the back button after a link');
    return 'opened, typed into, downloaded from and linked to';
}
