// File names for what the page saves: the program and its arguments in a
// form every file system takes, so that two runs do not save under one name.
//
//   fileStem('flatsag', ['27', '0', '213', '7.89125', '34.5', '15'])
//     gives 'flatsag-27-0-213-7.89125-34.5-15'
//
// Each character outside A-Z, a-z, 0-9 and . _ + - becomes '_'; an empty
// argument stays empty, between its two '-'; each argument keeps at most its
// first 14 characters, so that six keep the stem under 100 characters, and
// the stem as a whole keeps at most its first 100 (a link may pass more).

const longestArgument = 14;
const longestStem = 100;

export function fileStem(program, args) {
    const safe = (text) => text.replace(/[^A-Za-z0-9._+-]/g, '_');
    const parts = [program, ...args].map((part) => safe(part.slice(0, longestArgument)));
    return parts.join('-').slice(0, longestStem);
}
