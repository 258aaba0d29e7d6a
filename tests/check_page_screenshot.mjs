// The README's picture of the page, docs/sagtools-page.png, is of the page
// the build makes now, shot as docs/page_screenshot.mjs shoots it: the
// sha256 of PAGE and of the script that the picture records (in its tEXt
// chunks) are theirs now. The picture's own bytes depend on the machine's
// fonts, so they are not compared. Fails naming what differs and the docs
// command of CONTRIBUTING.md (its block id=docs), which shoots it again.
//
// With --planted WORK, it checks that it finds a stale picture planted in
// WORK: one shot from another page, one shot by another script, one with
// no record and one cut short; that a copy of the picture that records
// the page and the script as they are now passes, so that the check can
// tell a picture that is up to date at all; and that the script records
// what this check expects.
//
// Where PAGE is missing (the quick loop builds no page), it says so and
// is skipped.
//
//   node check_page_screenshot.mjs [--planted WORK] SOURCE_DIR PAGE
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { differences, pageKey, recordOf, scriptKey, withTexts } from '../docs/page_screenshot.mjs';

const args = process.argv.slice(2);
const planted = args[0] === '--planted' ? args[1] : null;
const [sourceDir, pagePath] = args.slice(planted === null ? 0 : 2);
if (sourceDir === undefined || pagePath === undefined || planted === undefined) {
    console.log('usage: node check_page_screenshot.mjs [--planted WORK] SOURCE_DIR PAGE');
    process.exit(2);
}
if (!existsSync(pagePath)) {
    console.log(`skipped: there is no page at ${pagePath} to hold the picture to: `
        + 'the WebAssembly check (webassembly_builds_reproducibly_and_installs_with_npm) builds it');
    process.exit(0);
}
const picture = join(sourceDir, 'docs/sagtools-page.png');
// The record a picture of the page must carry, worked out here from the two
// files, not by the script's own recordOf, which the planted run holds to
// it: the picture would otherwise never go stale where recordOf hashed the
// wrong file.
const sha256 = (path) => createHash('sha256').update(readFileSync(path)).digest('hex');
const record = { [pageKey]: sha256(pagePath), [scriptKey]: sha256(join(sourceDir, 'docs/page_screenshot.mjs')) };

// The docs command, from the guide.
const command = execFileSync('awk', ['-v', 'id=docs', '-v', 'language=sh', '-f', join(sourceDir, 'tests/doc_blocks.awk'),
    join(sourceDir, 'CONTRIBUTING.md')], { encoding: 'utf8' }).trim().split('\n').join('; ');
if (command === '') {
    console.log('CONTRIBUTING.md has no shell block id=docs, the command that shoots the picture again');
    process.exit(1);
}

// What is wrong with the picture at PATH, named NAME: a message, or null.
function problem(path, name) {
    const found = differences(existsSync(path) ? readFileSync(path) : Buffer.alloc(0), record);
    if (found.length === 0) {
        return null;
    }
    return `${name} is not a picture of the page the build makes now (${pagePath}), shot as `
        + `docs/page_screenshot.mjs shoots it: ${found.join('; ')}. Shoot it again, from the top of the tree: `
        + `${command} (CONTRIBUTING.md, the block id=docs). Where it is the page that is older than the tree `
        + '(the quick loop builds none), the same command builds the page again, and shoots only a stale picture.';
}

if (planted === null) {
    const found = problem(picture, 'docs/sagtools-page.png');
    if (found !== null) {
        console.log(found);
        process.exit(1);
    }
    console.log(`docs/sagtools-page.png records the page ${record[pageKey]} and the script ${record[scriptKey]}, `
        + 'as they are now');
    process.exit(0);
}

mkdirSync(planted, { recursive: true });
const bytes = readFileSync(picture);
// One hex digit of a hash changed.
const other = (hash) => (hash[0] === '0' ? '1' : '0') + hash.slice(1);
const fresh = withTexts(bytes, record);
const cases = [
    // name, bytes, what the message must say (null: no message at all)
    ['fresh.png', fresh, null],
    ['other-page.png', withTexts(bytes, { ...record, [pageKey]: other(record[pageKey]) }),
        `it records ${pageKey} ${other(record[pageKey])}, where it is now ${record[pageKey]}`],
    ['other-script.png', withTexts(bytes, { ...record, [scriptKey]: other(record[scriptKey]) }),
        `it records ${scriptKey} ${other(record[scriptKey])}, where it is now ${record[scriptKey]}`],
    ['no-record.png', withTexts(bytes, { [pageKey]: null, [scriptKey]: null }), `it records no ${pageKey}; it records no ${scriptKey}`],
    ['cut-short.png', fresh.subarray(0, fresh.length - 100), 'it is no PNG file'],
];
let failures = 0;
// What the script records is what the check expects.
const written = recordOf(pagePath);
if (JSON.stringify(written) !== JSON.stringify(record)) {
    failures += 1;
    console.log(`FAILED: docs/page_screenshot.mjs would record ${JSON.stringify(written)}, `
        + `where the page and the script are ${JSON.stringify(record)}`);
}
for (const [name, planting, says] of cases) {
    const path = join(planted, name);
    writeFileSync(path, planting);
    const found = problem(path, path);
    if (says === null ? found !== null : !(found?.includes(says) && found.includes(`${command} (CONTRIBUTING.md, the block id=docs)`))) {
        failures += 1;
        console.log(`FAILED: ${path}: ${says === null ? 'a picture that records the page and the script as they are now'
            : `expected a message that says "${says}" and names the docs command`}, got: ${found ?? 'no message'}`);
    } else {
        console.log(`${path}: ${found ?? 'passes'}`);
    }
}
process.exit(failures === 0 ? 0 : 1);
