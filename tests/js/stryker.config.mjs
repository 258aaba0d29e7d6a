// Stryker's mutation run over the page's modules (web/*.mjs) and the npm
// package's runner (node/), with the unit tests of this folder, each test
// file run by Node's test runner in a process of its own (the tap runner).
// Run from the top of the tree by bench/js_mutation.sh, which gives it the
// folder it installed Stryker into, SAG_JS_WORK (BUILD/bench/js_mutation):
// the sandbox Stryker copies the tree into, and its reports, go there.
//
// The sandbox holds only what the tests read: web/, node/, this folder,
// the statements some tests hold the page to (docs/arguments.txt,
// cli/program_texts.h, shape/bow_shape.h), and the check of the modules'
// joining that join_modules.test.mjs runs (tests/check_join_modules.mjs).
const work = process.env.SAG_JS_WORK;
if (!work) {
    throw new Error('SAG_JS_WORK names no folder: run bench/js_mutation.sh');
}

export default {
    mutate: ['web/*.mjs', 'node/*.mjs', 'node/*.cjs'],
    ignorePatterns: [
        '/*', '!/web', '!/node', '!/tests', '/tests/*', '!/tests/js', '!/tests/check_join_modules.mjs',
        '!/docs', '/docs/*', '!/docs/arguments.txt',
        '!/cli', '/cli/*', '!/cli/program_texts.h',
        '!/shape', '/shape/*', '!/shape/bow_shape.h',
    ],
    testRunner: 'tap',
    tap: {
        testFiles: ['tests/js/*.test.mjs'],
    },
    // Each test file is a test: a mutant runs only the files that reach it.
    coverageAnalysis: 'perTest',
    // The machine is shared: four test processes at a time at most, or as
    // many as bench/js_mutation.sh's JOBS says.
    concurrency: Number(process.env.SAG_JS_MUTATION_JOBS ?? 4),
    // The tests find happy-dom by its path (SAG_JS_PACKAGES, in
    // tests/js/fixtures.mjs), not in the sandbox.
    symlinkNodeModules: false,
    tempDirName: `${work}/stryker-tmp`,
    // Kept for a look after the run; each run makes a sandbox of its own.
    cleanTempDir: false,
    reporters: ['clear-text', 'progress', 'json', 'html'],
    jsonReporter: { fileName: `${work}/mutation/mutation.json` },
    htmlReporter: { fileName: `${work}/mutation/mutation.html` },
    clearTextReporter: { allowColor: false, logTests: false, reportScoreTable: true },
};
