// The joining of the page's modules (web/join_modules.mjs), by its own
// check, tests/check_join_modules.mjs, run within this process (script.mjs)
// so that the mutation run counts what it reaches: small modules joined
// must run as Node runs them as modules, the page's own modules must join,
// and each way of importing or exporting that the joining does not take
// must stop it with a message that names it. The check says which failed;
// here it must pass, and say nothing else.
import assert from 'node:assert/strict';
import * as fs from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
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
