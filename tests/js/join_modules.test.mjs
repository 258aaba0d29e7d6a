// The joining of the page's modules (web/join_modules.mjs), by its own
// check, tests/check_join_modules.mjs, run within this process (script.mjs)
// so that the mutation run counts what it reaches: small modules joined
// must run as Node runs them as modules, the page's own modules must join,
// and each way of importing or exporting that the joining does not take
// must stop it with a message that names it. The check says which failed;
// here it must pass, and say nothing else. And the joined text, which the
// page holds as its script, laid out as the joining says.
import assert from 'node:assert/strict';
import * as fs from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { joinModules } from '../../web/join_modules.mjs';
import { runScript } from './script.mjs';

const check = fileURLToPath(new URL('../check_join_modules.mjs', import.meta.url));
const web = fileURLToPath(new URL('../../web/', import.meta.url));

test('modules joined run as Node runs them, the page\'s join, and what the joining cannot take stops it', async () => {
    const work = fs.mkdtempSync(join(tmpdir(), 'sag-join-'));
    try {
        const { status, stdout, stderr } = await runScript(check, [web, work]);
        assert.deepEqual({ status, stderr }, { status: 0, stderr: '' }, stdout);
        assert.match(stdout, /^the joined modules run as the modules do; the page's modules join; [0-9]+ planted ways of importing or exporting are refused\n$/);
    } finally {
        // What the check writes: the small modules, and their join.
        const modules = join(work, 'modules');
        if (fs.existsSync(modules)) {
            fs.readdirSync(modules).forEach((name) => fs.rmSync(join(modules, name)));
            fs.rmdirSync(modules);
        }
        fs.rmSync(join(work, 'joined.mjs'), { force: true });
        fs.rmdirSync(work);
    }
});

// The joined text itself, of two small modules, as the joining's own
// comment (web/join_modules.mjs) says it is made, written out by hand
// from it: a heading that names the modules in the order main.mjs first
// imports them, then each of them headed by its name, in a function that
// gives back its exports frozen, "export " dropped before each; then
// main.mjs, headed by its name, each import line the destructuring of the
// module's exports, "b as c" as "b: c", a name kept as it is as itself.
test('the joined text heads each module by its name, and takes main.mjs\'s imports from the modules kept', () => {
    const modules = {
        'main.mjs': [
            "import { area, sides as corners } from './shapes.mjs';",
            "import { Box } from './box.mjs';",
            'console.log(area(2), corners, new Box());',
        ].join('\n'),
        'shapes.mjs': [
            'export function area(w) {',
            '    return w * w;',
            '}',
            'export const sides = 4;',
        ].join('\n'),
        'box.mjs': 'export class Box {}',
    };
    const { text, names } = joinModules((name) => modules[name], (message) => assert.fail(message));
    assert.deepEqual(names, ['shapes.mjs', 'box.mjs', 'main.mjs']);
    assert.equal(text, [
        "// The page's modules, joined into one by web/join_modules.mjs: shapes.mjs, box.mjs, each in",
        '// a function of its own that gives back what it exports; then main.mjs.',
        'const sagtoolsModules = Object.create(null);',
        '// shapes.mjs',
        "sagtoolsModules['shapes.mjs'] = (() => {",
        'function area(w) {',
        '    return w * w;',
        '}',
        'const sides = 4;',
        'return Object.freeze({ __proto__: null, area, sides });',
        '})();',
        '// box.mjs',
        "sagtoolsModules['box.mjs'] = (() => {",
        'class Box {}',
        'return Object.freeze({ __proto__: null, Box });',
        '})();',
        'globalThis.sagtoolsModules = Object.freeze(sagtoolsModules);',
        '// main.mjs',
        "const { area, sides: corners } = sagtoolsModules['shapes.mjs'];",
        "const { Box } = sagtoolsModules['box.mjs'];",
        'console.log(area(2), corners, new Box());',
    ].join('\n'));
});
