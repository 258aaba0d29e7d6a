// Runs one subject of the page's browser tests in one browser, against the
// native programs, which are the reference:
//
//   node run.mjs SUBJECT BROWSER EXECUTABLE PAGE LISTS FLATSAG HANGSAG OUT
//                [--state=STATE] [--pdftotext=PDFTOTEXT]
//
// SUBJECT is one of the modules below; BROWSER is chromium or firefox,
// started from EXECUTABLE; PAGE is sagtools.html; LISTS the argument lists
// (tests/argument_lists.txt); OUT a folder for what the subject saves
// (screenshots, downloads, PDFs). With STATE, the state file of the browser
// the fixture keeps (browser.mjs), the subject connects to that browser;
// without it, or where it names none, it launches one of its own, so that
// any subject can run alone. Prints what failed and a summary; exits 1 on
// any failure.
import { begin, finish } from './harness.mjs';

const subjects = {
    // Every argument list of LISTS through the page's link.
    lists: './lists.mjs',
    // Opening, typing, the download, links pasted and the back button.
    links: './links.mjs',
    // The page's WASI, a web server, and the keyboard alone.
    served: './served.mjs',
    // axe-core, light and dark, and the screenshots.
    accessibility: './accessibility.mjs',
    // The drawing at every scale, kept from run to run, and by Tab.
    drawing: './drawing.mjs',
    // The drawing saved as SVG and PNG, compared with the drawing.
    saving: './saving.mjs',
    // The notes, states and refusals of the fields, downloads, the link
    // copied, the table of the elements.
    form: './form_checks.mjs',
    // Printed to PDF (Chromium).
    print: './print_test.mjs',
};

const [subject, browserName, executablePath, pagePath, listsPath, flatsag, hangsag, out, ...options] = process.argv.slice(2);
const named = Object.fromEntries(options.map((option) => /^--([a-z]+)=(.*)$/s.exec(option)?.slice(1) ?? [option, null]));
const known = ['state', 'pdftotext'];
if (!Object.hasOwn(subjects, subject) || !['chromium', 'firefox'].includes(browserName) || out === undefined
    || Object.entries(named).some(([name, value]) => !known.includes(name) || value === null)) {
    console.log('usage: node run.mjs SUBJECT BROWSER EXECUTABLE PAGE LISTS FLATSAG HANGSAG OUT [--state=STATE] [--pdftotext=PDFTOTEXT]');
    console.log(`SUBJECT: ${Object.keys(subjects).join(', ')}; BROWSER: chromium or firefox`);
    process.exit(2);
}
const module = await import(subjects[subject]);
await begin({
    subject, browserName, executablePath, pagePath, listsPath, flatsag, hangsag, out,
    state: named.state, pdftotext: named.pdftotext, downloads: module.downloads?.(out),
});
await finish(await module.check());
