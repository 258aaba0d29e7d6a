// A run as a link and as a command line. The link is the page's URL with
// the run in its fragment: #p=PROGRAM, then &a=ARGUMENT once for each
// argument in order, percent-encoded as URLSearchParams writes it:
//
//   sagtools.html#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2

// The fragment of a run, with its '#'.
export function formatFragment(program, args) {
    const params = new URLSearchParams([['p', program], ...args.map((arg) => ['a', arg])]);
    return `#${params}`;
}

// The run a fragment names, { program, args }, or null where it names none.
export function parseFragment(hash) {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    const program = params.get('p');
    return program === null ? null : { program, args: params.getAll('a') };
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
