// The stem of a file the page saves from a run (its output, its drawing):
// the program and its arguments, joined by '-', so that two runs do not save
// under one name, and in a form every file system takes:
//
//   flatsag 27 0. 213. 7.89125 34.5 15.  ->  flatsag-27-0-213-7.89125-34.5-15
//
// In each argument, a run of characters other than letters, digits, '.',
// '+' and '-' becomes '_', and dots at its ends go (a name may not end in one
// on Windows); an argument left empty is '_'. The stem is cut to 120
// characters, well within any file system's limit on a name.
const longestStem = 120;

export function fileStem(program, args) {
    const parts = [program, ...args].map((arg) => arg.replace(/[^A-Za-z0-9.+-]+/g, '_').replace(/^\.+|\.+$/g, '') || '_');
    return parts.join('-').slice(0, longestStem).replace(/[.-]+$/, '');
}
