// The page's modules joined into one (web/join_modules.mjs) must do what
// the modules do as ES modules, and the joining must refuse what it cannot
// join faithfully.
//
// - Small modules, written for this check into WORK, are run twice under
//   Node: as ES modules, main.mjs importing the others, and joined into
//   one module. Both runs must leave the same record: the order the modules
//   ran in, the values main.mjs computes from what it imports (renamed with
//   "as" too), each module keeping its own names where two modules and
//   main.mjs declare the same one, and what main.mjs sees of an imported
//   function's own module. Node's module system is the reference: nothing
//   expected is written here but that the two runs agree, and that the
//   joined module keeps each module's exports, frozen, by file name in
//   globalThis.sagtoolsModules.
// - The page's own modules, in WEB_DIR, join without a refusal.
// - Each way of importing or exporting the joining does not take, planted
//   in one of the small modules, must stop it with a message that names it.
//
//   node check_join_modules.mjs WEB_DIR WORK
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { joinModules } from '../web/join_modules.mjs';

const [webDir, work] = process.argv.slice(2);
let failures = 0;
function fail(message) {
    failures += 1;
    console.log(`FAILED: ${message}`);
}

// The small modules. shapes.mjs and words.mjs both declare helper and
// encoder, as main.mjs does; main.mjs renames one import, ends one list of
// names with a comma, as a module may, and calls a function that reads a
// name of its own module's. A comment of main.mjs's and one of words.mjs's
// use the words import and export within a line, which are no import and
// no export.
const modules = {
    'shapes.mjs': [
        "globalThis.record.order.push('shapes');",
        'const helper = (x) => x * 2;',
        'const encoder = \'shapes\';',
        'export function area(w, h) {',
        '    return helper(w) * h / 2;',
        '}',
        'export const sides = [3, 4];',
        'export class Box {',
        '    constructor(size) {',
        '        this.size = helper(size);',
        '    }',
        '}',
        'export async function later() {',
        '    return encoder;',
        '}',
        '',
    ].join('\n'),
    'words.mjs': [
        "globalThis.record.order.push('words');",
        '// This module may neither import nor export but as the joining takes it.',
        'const helper = (text) => text.toUpperCase();',
        'const encoder = new TextEncoder();',
        'export function shout(text) {',
        '    return `${helper(text)}:${encoder.encode(text).length}`;',
        '}',
        '',
    ].join('\n'),
    'main.mjs': [
        '// A comment that names no import, and no export.',
        "import { area, sides as corners, Box, later } from './shapes.mjs';",
        "import { shout } from './words.mjs';",
        "import { sides, } from './shapes.mjs';",
        '',
        "globalThis.record.order.push('main');",
        'const helper = () => \'main\';',
        'const encoder = \'main\';',
        'globalThis.record.values = [area(3, 4), corners, sides === corners, new Box(5).size, shout(\'ab\'), helper(), encoder,',
        '    typeof area, Box.name, await later()];',
        '',
    ].join('\n'),
};

// Runs the module at path (main.mjs of the small modules, or the joined
// module) and gives the record it leaves, or the error it throws.
async function record(path) {
    globalThis.record = { order: [], values: [] };
    try {
        await import(pathToFileURL(path).href);
    } catch (error) {
        return `an error: ${error}`;
    }
    return JSON.stringify(globalThis.record);
}

function write(dir, files) {
    mkdirSync(dir, { recursive: true });
    for (const [name, text] of Object.entries(files)) {
        writeFileSync(join(dir, name), text);
    }
}

const refused = (message) => {
    throw new Error(message);
};

// The message that stopped the joining of the modules read gives, or null
// where they joined.
function refusal(read) {
    try {
        joinModules(read, refused);
    } catch (error) {
        return error.message;
    }
    return null;
}

// Joined and as modules, the same record.
{
    write(join(work, 'modules'), modules);
    const asModules = await record(join(work, 'modules', 'main.mjs'));
    const stopped = refusal((name) => modules[name]);
    if (stopped !== null) {
        fail(`the small modules, which Node runs, do not join: ${stopped}`);
        process.exit(1);
    }
    const { text, names } = joinModules((name) => modules[name], refused);
    writeFileSync(join(work, 'joined.mjs'), text);
    const joined = await record(join(work, 'joined.mjs'));
    if (joined !== asModules) {
        fail(`the joined module left ${joined}, the modules ${asModules}`);
    }
    if (JSON.stringify(names) !== JSON.stringify(['shapes.mjs', 'words.mjs', 'main.mjs'])) {
        fail(`the joined module's names are ${JSON.stringify(names)}, not the order main.mjs imports them in`);
    }
    const kept = globalThis.sagtoolsModules;
    const exports = kept && Object.fromEntries(Object.entries(kept).map(([name, exported]) => [name, Object.keys(exported).sort()]));
    const expected = { 'shapes.mjs': ['Box', 'area', 'later', 'sides'], 'words.mjs': ['shout'] };
    if (JSON.stringify(exports) !== JSON.stringify(expected)) {
        fail(`globalThis.sagtoolsModules holds ${JSON.stringify(exports)}, not each module's exports ${JSON.stringify(expected)}`);
    } else if (!Object.isFrozen(kept) || !Object.values(kept).every((exported) => Object.isFrozen(exported) && Object.getPrototypeOf(exported) === null)) {
        fail('globalThis.sagtoolsModules or a module\'s exports in it can be changed, or inherit, as a module\'s namespace cannot');
    }
}

// The page's own modules.
{
    const message = refusal((name) => readFileSync(join(webDir, name), 'utf8'));
    if (message !== null) {
        fail(`the page's modules in ${webDir} do not join: ${message}`);
    }
}

// What the joining refuses: each a change of one module, and a word of the
// message that must stop it.
const plants = [
    ['a default import', 'main.mjs', (t) => t.replace("import { shout } from './words.mjs';", "import shout from './words.mjs';"), 'import shout from'],
    ['a namespace import', 'main.mjs', (t) => t.replace("import { shout } from './words.mjs';", "import * as words from './words.mjs';"), 'import * as words'],
    ['an import for its effect alone', 'main.mjs', (t) => t.replace("import { shout } from './words.mjs';", "import './words.mjs';"), "import './words.mjs';"],
    ['an import over two lines', 'main.mjs', (t) => t.replace("import { shout } from './words.mjs';", "import {\n    shout } from './words.mjs';"), 'import {'],
    ['an import from a folder above', 'main.mjs', (t) => t.replace("'./words.mjs'", "'../words.mjs'"), '../words.mjs'],
    ['an empty list of names', 'main.mjs', (t) => t.replace("import { shout } from './words.mjs';", "import { } from './words.mjs';"), "import { } from './words.mjs';"],
    // Joined, the list would lose a name: "sides as corners" or "Box".
    ['a comma missing between two names', 'main.mjs', (t) => t.replace('sides as corners, Box', 'sides as corners Box'), 'import { area, sides as corners Box,'],
    // Joined, one of the two would be lost, and its module with it.
    ['two imports on one line', 'main.mjs', (t) => t.replace("import { shout } from './words.mjs';",
        "import { later } from './shapes.mjs'; import { shout } from './words.mjs';"), "import { later } from './shapes.mjs'; import"],
    ['an indented import', 'main.mjs', (t) => t.replace("import { shout } from './words.mjs';", "    import { shout } from './words.mjs';"), 'line:     import { shout }'],
    ['a dynamic import', 'main.mjs', (t) => `${t}await import('./words.mjs');\n`, 'import()'],
    ['a dynamic import spaced from its parenthesis', 'main.mjs', (t) => `${t}await import ('./words.mjs');\n`, 'import()'],
    ['an export from main.mjs', 'main.mjs', (t) => `${t}export const done = true;\n`, 'exports'],
    ['an indented export from main.mjs', 'main.mjs', (t) => `${t}    export const done = true;\n`, 'exports'],
    ['a name not exported', 'main.mjs', (t) => t.replace('import { shout }', 'import { shout, whisper }'), 'whisper'],
    ['an import in another module', 'words.mjs', (t) => `import { area } from './shapes.mjs';\n${t}`, 'only main.mjs may'],
    ['an indented import in another module', 'words.mjs', (t) => `    import { area } from './shapes.mjs';\n${t}`, 'only main.mjs may'],
    ['a dynamic import in another module', 'words.mjs', (t) => `${t}export const load = () => import('./shapes.mjs');\n`, 'only main.mjs may'],
    ['a dynamic import spaced from its parenthesis in another module', 'words.mjs', (t) => `${t}export const load = () => import ('./shapes.mjs');\n`, 'only main.mjs may'],
    ['import.meta in another module', 'words.mjs', (t) => `${t}export const here = import.meta.url;\n`, 'only main.mjs may'],
    // The joining takes "export " off a line's first seven characters:
    // joined, an indented export would be cut short.
    ['an indented export', 'words.mjs', (t) => `${t}    export const quiet = 1;\n`, 'export const quiet'],
    ['a default export', 'words.mjs', (t) => `${t}export default shout;\n`, 'export default'],
    ['a list export', 'words.mjs', (t) => `${t}export { helper };\n`, 'export { helper }'],
    ['an export of a variable', 'words.mjs', (t) => `${t}export let count = 0;\n`, 'export let count'],
    ['an export from another module', 'words.mjs', (t) => `${t}export * from './shapes.mjs';\n`, 'export *'],
    ['an export of a destructured name', 'words.mjs', (t) => `${t}export const { length } = 'ab';\n`, 'export const {'],
    ['the name the modules are kept under', 'words.mjs', (t) => `${t}const sagtoolsModules = 1;\n`, 'names sagtoolsModules'],
];
for (const [what, name, change, says] of plants) {
    const planted = { ...modules, [name]: change(modules[name]) };
    const message = refusal((file) => planted[file]);
    if (message === null) {
        fail(`planted ${what} in ${name}: the modules were joined`);
    } else if (!message.includes(says)) {
        fail(`planted ${what} in ${name}: the joining stopped saying "${message}", which does not name "${says}"`);
    }
}

console.log(failures === 0
    ? `the joined modules run as the modules do; the page's modules join; ${plants.length} planted ways of importing or exporting are refused`
    : `${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
