// Writes the npm package's commands, OUT_DIR/PROGRAM.cjs for each PROGRAM,
// from the template command.cjs: @PROGRAM@ becomes the program's name
// and '@MEMORY_PAGES@', quotes and all, the number of pages of the memory
// the module MODULE imports, read from it here, as the page's build reads
// it, so that the commands need not read it at every run. The template is
// JavaScript as it stands, its names in strings and comments, so that the
// tools for JavaScript read it as they read any module.
//
//   node write_commands.mjs TEMPLATE MODULE OUT_DIR PROGRAM...
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { importedMemoryPages } from './wasm_memory.mjs';

const [templatePath, modulePath, outDir, ...names] = process.argv.slice(2);
const fail = (message) => {
    process.stderr.write(`write_commands.mjs: ${message}\n`);
    process.exit(1);
};
const template = readFileSync(templatePath, 'utf8');
const pages = importedMemoryPages(readFileSync(modulePath));
if (pages === null) {
    fail(`${modulePath} imports no memory (env.memory), which the commands give it`);
}
for (const name of names) {
    if (!/^[a-z]+$/.test(name)) {
        fail(`"${name}" is not a program's name`);
    }
    const text = template.replaceAll('@PROGRAM@', name).replaceAll("'@MEMORY_PAGES@'", String(pages));
    const left = text.match(/@[A-Z_]+@/);
    if (left) {
        fail(`${templatePath} names ${left[0]}, which is not filled in`);
    }
    writeFileSync(join(outDir, `${name}.cjs`), text, { mode: 0o755 });
}
