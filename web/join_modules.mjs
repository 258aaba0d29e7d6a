// Joins the page's ES modules into the text of one module, which the page
// runs as its one inline module script: a browser then loads no module by
// URL, and runs the page's code as soon as it has it. (Loading each module
// from a data: URL through an import map cost Chromium about 40 ms of the
// first drawing.)
//
// The modules stay as they are in web/, and are joined, not rewritten:
//
// - main.mjs imports the others, each with one line of the form
//   "import { a, b as c } from './name.mjs';", and no other module imports
//   anything: so the order is those main.mjs imports, in the order it
//   first imports them, then main.mjs, the order a browser runs them in;
// - each of the others goes in as it is, in a function of its own, so that
//   its names stay its own, as a module's do, but for the word "export"
//   before each declaration it exports, "export function NAME",
//   "export async function NAME", "export class NAME" or
//   "export const NAME"; the function gives back what it exports, as a
//   frozen object, like a module's namespace, and the joined module keeps
//   these objects by file name in sagtoolsModules;
// - each import line of main.mjs becomes a line that takes the names from
//   there: "const { a, b: c } = sagtoolsModules['name.mjs'];".
//
// Any other way to import or export (a dynamic import(), a default or a
// list export, "export let", an import over several lines, an import of a
// name the module does not export) stops the build, rather than be joined
// into something that means another thing. So does a module that names
// sagtoolsModules itself. The joined module also leaves sagtoolsModules in
// globalThis, for the page's tests and the browser's console, where
// sagtoolsModules['wasi.mjs'] holds what web/wasi.mjs exports.
//
// joinModules(read) gives { text, names }: the joined module's text and the
// modules' file names, main.mjs last; read(name) gives a module's text, and
// fail(message) is called with what stops the build (and must not return).

const importLine = /^import \{([^}\n]*)\} from '\.\/([a-z_]+\.mjs)';$/;
const exportLine = /^export (?:async function|function|class|const) ([A-Za-z_$][\w$]*)\b/;

// The names an import line takes, as { imported, local }, from the text
// between its braces; null where it is not a list of names, each with an
// optional "as NAME".
function importedNames(list) {
    const names = list.split(',').map((item) => item.trim()).filter((item) => item !== '')
        .map((item) => /^([A-Za-z_$][\w$]*)(?: as ([A-Za-z_$][\w$]*))?$/.exec(item));
    if (names.length === 0 || names.includes(null)) {
        return null;
    }
    return names.map(([, imported, local]) => ({ imported, local: local ?? imported }));
}

export function joinModules(read, fail) {
    const holder = 'sagtoolsModules';
    const mainSource = read('main.mjs');
    const order = [];
    const exported = new Map();
    const joinedMain = [];
    for (const line of mainSource.split('\n')) {
        if (!/^\s*import\b/.test(line)) {
            joinedMain.push(line);
            continue;
        }
        const match = importLine.exec(line);
        const names = match && importedNames(match[1]);
        if (!names) {
            fail(`main.mjs imports in a way other than "import { a, b as c } from './name.mjs';" on one line: ${line}`);
        }
        const name = match[2];
        if (!order.includes(name)) {
            order.push(name);
        }
        joinedMain.push(`const { ${names.map(({ imported, local }) => (imported === local ? local : `${imported}: ${local}`)).join(', ')} } `
            + `= ${holder}['${name}'];`);
        exported.set(name, [...(exported.get(name) ?? []), ...names.map(({ imported }) => imported)]);
    }
    if (/\bimport\s*\(|^\s*export\b/m.test(mainSource)) {
        fail('main.mjs imports with import() or exports: the page\'s main module does neither');
    }
    const parts = [
        `// The page's modules, joined into one by web/join_modules.mjs: ${order.join(', ')}, each in`,
        '// a function of its own that gives back what it exports; then main.mjs.',
        `const ${holder} = Object.create(null);`,
    ];
    for (const name of order) {
        const source = read(name);
        if (/\bimport\s*\(|^\s*import\b|\bimport\.meta\b/m.test(source)) {
            fail(`${name} imports: only main.mjs may`);
        }
        const names = [];
        const lines = source.split('\n').map((line) => {
            if (!/^\s*export\b/.test(line)) {
                return line;
            }
            const match = exportLine.exec(line);
            if (!match) {
                fail(`${name} exports in a way other than "export function NAME", "export async function NAME", "export class NAME" or "export const NAME": ${line}`);
            }
            names.push(match[1]);
            return line.slice('export '.length);
        });
        for (const wanted of exported.get(name)) {
            if (!names.includes(wanted)) {
                fail(`main.mjs imports ${wanted} from ${name}, which does not export it`);
            }
        }
        parts.push(`// ${name}`, `${holder}['${name}'] = (() => {`, ...lines,
            `return Object.freeze({ __proto__: null, ${names.join(', ')} });`, '})();');
    }
    for (const name of [...order, 'main.mjs']) {
        if (read(name).includes(holder)) {
            fail(`${name} names ${holder}, the name the joined module keeps the modules under`);
        }
    }
    parts.push(`globalThis.${holder} = Object.freeze(${holder});`, '// main.mjs', ...joinedMain);
    return { text: parts.join('\n'), names: [...order, 'main.mjs'] };
}
