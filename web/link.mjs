// A run as a link and as a command line. The link is the page's URL with
// the run in its fragment: #p=PROGRAM, then &a=ARGUMENT once for each
// argument in order, percent-encoded as URLSearchParams writes it, except
// that a space is written %20, not '+':
//
//   sagtools.html#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2
//
// A fragment is read back decoding only %XX: a '+' stays a plus, as a
// person who writes `a=1e+1` by hand means it, and as the command line
// reads it.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The fragment of a run, with its '#'. URLSearchParams writes a '+' of the
// text as %2B, so each '+' it writes is a space.
export function formatFragment(program, args) {
    const params = new URLSearchParams([['p', program], ...args.map((arg) => ['a', arg])]);
    return `#${String(params).replaceAll('+', '%20')}`;
}

// A fragment's name or value as text: each %XX is the byte XX, every other
// character stands for itself, and the bytes are read as UTF-8 (a byte
// sequence that is not UTF-8 reads as U+FFFD). A '%' without two hex digits
// after it stands for itself.
export function decodeComponent(text) {
    if (!text.includes('%')) {
        return text;
    }
    const bytes = [];
    for (let i = 0; i < text.length; ++i) {
        // The slice is at most two characters, so two hex digits are all of it.
        if (text[i] === '%' && /[0-9A-Fa-f]{2}/.test(text.slice(i + 1, i + 3))) {
            bytes.push(parseInt(text.slice(i + 1, i + 3), 16));
            i += 2;
        } else {
            const codePoint = text.codePointAt(i);
            const character = String.fromCodePoint(codePoint);
            bytes.push(...encoder.encode(character));
            i += character.length - 1;
        }
    }
    return decoder.decode(new Uint8Array(bytes));
}

// The run a fragment names, { program, args }, or null where it names none.
export function parseFragment(hash) {
    let program = null;
    const args = [];
    for (const part of hash.replace(/^#/, '').split('&')) {
        // The first '=' ends the name; a part without one is a name alone.
        const [rawName, ...rawValue] = part.split('=');
        const name = decodeComponent(rawName);
        const value = decodeComponent(rawValue.join('='));
        if (name === 'p' && program === null) {
            program = value;
        } else if (name === 'a') {
            args.push(value);
        }
    }
    return program === null ? null : { program, args };
}

// An argument as a POSIX shell must be given it to pass it on as it stands:
// as it is where it holds nothing the shell treats specially, otherwise in
// single quotes, each quote in it written '\''.
export function shellQuote(arg) {
    if (/^[A-Za-z0-9_+\-.,/:=@%]+$/.test(arg)) {
        return arg;
    }
    return `'${arg.replaceAll("'", "'\\''")}'`;
}

// The command line that prints the same as the run.
export function commandLine(program, args) {
    return [program, ...args].map(shellQuote).join(' ');
}
