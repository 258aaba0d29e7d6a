// The link and the command line of a run (web/link.mjs). The expected
// fragments are written out by hand from the rule the module states: each
// argument percent-encoded as URLSearchParams writes it (RFC 3986 unreserved
// characters and '*' kept, every other byte of its UTF-8 as %XX), but a
// space as %20; and read back decoding only %XX. The quoting is POSIX
// sh's: a word of safe characters as it stands, any other in single quotes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { commandLine, decodeComponent, formatFragment, parseFragment, shellQuote } from '../../web/link.mjs';

test('a run is written as #p=PROGRAM&a=ARGUMENT..., each argument percent-encoded, a space as %20', () => {
    const cases = [
        // The module's own example.
        ['flatsag', ['3', '5', '50', '10', '0', '2'], '#p=flatsag&a=3&a=5&a=50&a=10&a=0&a=2'],
        ['hangsag', [], '#p=hangsag'],
        // An empty argument is a name with an empty value.
        ['flatsag', ['', '1'], '#p=flatsag&a=&a=1'],
        // A space is %20 (URLSearchParams writes '+'), a plus is %2B.
        ['flatsag', ['1 2', '1e+1', ' '], '#p=flatsag&a=1%202&a=1e%2B1&a=%20'],
        // The characters that would end a name or a value, or the fragment.
        ['flatsag', ['a&b', 'x=y', '#', '%', '%20'], '#p=flatsag&a=a%26b&a=x%3Dy&a=%23&a=%25&a=%2520'],
        // UTF-8: U+FF15 FULLWIDTH DIGIT FIVE is EF BC 95, U+00E9 is C3 A9.
        ['flatsag', ['\uff15', '\u00e9'], '#p=flatsag&a=%EF%BC%95&a=%C3%A9'],
        // A line break and a quote.
        ['hangsag', ['1\n2', "it's"], '#p=hangsag&a=1%0A2&a=it%27s'],
    ];
    for (const [program, args, fragment] of cases) {
        assert.equal(formatFragment(program, args), fragment, `${program} ${JSON.stringify(args)}`);
    }
});

test('a fragment written for a run reads back as that run', () => {
    const runs = [
        ['flatsag', ['27', '0.', '213.', '7.89125', '34.5', '15.']],
        ['hangsag', []],
        ['flatsag', ['', ' ', '  x  ', '1e+1', '+', '%', '%2', '%zz', '%41', 'a&b=c', '#x']],
        ['hangsag', ['\uff15', '\u00e9t\u00e9', '\u{1f600}', '1\n2\t3', "'\"\\", '\u00a05']],
    ];
    for (const [program, args] of runs) {
        assert.deepEqual(parseFragment(formatFragment(program, args)), { program, args }, `${program} ${JSON.stringify(args)}`);
    }
});

test('a fragment is read decoding only %XX, the first p naming the program', () => {
    const cases = [
        // A plus is a plus, as a person means 1e+1 written by hand.
        ['#p=flatsag&a=1e+1&a=1+2', { program: 'flatsag', args: ['1e+1', '1+2'] }],
        // Without its '#' too; a '#' further on is part of a value.
        ['p=hangsag&a=x#y', { program: 'hangsag', args: ['x#y'] }],
        ['#p=hangsag&a=#', { program: 'hangsag', args: ['#'] }],
        // The first '=' ends the name; the rest is the value.
        ['#p=flatsag&a=x=y&a==', { program: 'flatsag', args: ['x=y', '='] }],
        // A name alone has an empty value.
        ['#p=flatsag&a&a=1', { program: 'flatsag', args: ['', '1'] }],
        ['#p', { program: '', args: [] }],
        // Only the first p counts; other names are ignored, wherever they are.
        ['#a=1&p=hangsag&x=2&p=flatsag&a=3&A=4&pa=5', { program: 'hangsag', args: ['1', '3'] }],
        // Names are decoded too.
        ['#%70=flatsag&%61=1&%41=2', { program: 'flatsag', args: ['1'] }],
        // An empty part, and a part that is only '=', name nothing.
        ['#p=flatsag&&=&a=1', { program: 'flatsag', args: ['1'] }],
        ['#=p&p=hangsag&=a', { program: 'hangsag', args: [] }],
    ];
    for (const [hash, run] of cases) {
        assert.deepEqual(parseFragment(hash), run, hash);
    }
});

test('a fragment with no p names no run', () => {
    for (const hash of ['', '#', '#a=1', '#P=flatsag', '#=flatsag', '#program=flatsag&a=1']) {
        assert.equal(parseFragment(hash), null, hash);
    }
});

test('a component decodes %XX as bytes of UTF-8, and leaves every other character as it is', () => {
    const cases = [
        ['', ''],
        ['plain 1e+1', 'plain 1e+1'],
        ['%41%62', 'Ab'],
        // Hex digits in either case; U+20AC is E2 82 AC.
        ['%e2%82%ac', '\u20ac'],
        ['%E2%82%AC', '\u20ac'],
        ['x%20y', 'x y'],
        // A '%' without two hex digits after it stands for itself.
        ['%', '%'],
        ['%4', '%4'],
        ['%4G', '%4G'],
        ['%G4', '%G4'],
        ['100%', '100%'],
        ['%%41', '%A'],
        ['%%', '%%'],
        // Characters beside %XX are kept, as UTF-8, however many units
        // they take in JavaScript: U+FF15 one, U+1F600 two.
        ['\uff15%20', '\uff15 '],
        ['\u{1f600}%21\u{1f600}', '\u{1f600}!\u{1f600}'],
        ['\u00e9%C3%A9', '\u00e9\u00e9'],
        // A lead byte with no continuation reads as U+FFFD, and the
        // character after it as itself.
        ['%C3\u00e9', '\ufffd\u00e9'],
        // Bytes that are not UTF-8 read as U+FFFD.
        ['%FF', '\ufffd'],
        ['%C3', '\ufffd'],
        ['a%C3%28', 'a\ufffd('],
    ];
    for (const [text, decoded] of cases) {
        assert.equal(decodeComponent(text), decoded, JSON.stringify(text));
    }
});

test('a component without a % is given back as it is, unpaired surrogates and all', () => {
    // Taken apart and put together as UTF-8, an unpaired surrogate would
    // become U+FFFD; a text with nothing to decode is not taken apart.
    assert.equal(decodeComponent('a\ud800b'), 'a\ud800b');
    assert.equal(decodeComponent('\udc00'), '\udc00');
});

test('an argument is quoted for a POSIX shell only where it must be', () => {
    // Every character of the safe set, alone and together, stands as it is.
    const safe = 'ABCXYZabcxyz0123456789_+-.,/:=@%';
    for (const character of safe) {
        assert.equal(shellQuote(character), character, JSON.stringify(character));
        assert.equal(shellQuote(`x${character}y`), `x${character}y`, JSON.stringify(character));
    }
    assert.equal(shellQuote(safe), safe);
    assert.equal(shellQuote('-1e+5'), '-1e+5');
    // Any other character, wherever it is, quotes the whole argument.
    const unsafe = [' ', '\t', '\n', "'", '"', '\\', '$', '`', '*', '?', '[', ']', '~', '#', '&', ';', '|', '<', '>',
        '(', ')', '{', '}', '!', '^', '\u00e9', '\uff15'];
    for (const character of unsafe) {
        const quoted = character === "'" ? "''\\'''" : `'${character}'`;
        assert.equal(shellQuote(character), quoted, JSON.stringify(character));
        assert.equal(shellQuote(`1${character}`), character === "'" ? "'1'\\'''" : `'1${character}'`, JSON.stringify(character));
        assert.equal(shellQuote(`${character}1`), character === "'" ? "''\\''1'" : `'${character}1'`, JSON.stringify(character));
    }
    // The empty argument must be given as ''.
    assert.equal(shellQuote(''), "''");
    // Each quote becomes '\'', the rest stays inside the quotes.
    assert.equal(shellQuote("it's a 'b'"), "'it'\\''s a '\\''b'\\'''");
    assert.equal(shellQuote('a b  c'), "'a b  c'");
});

test('the command line is the program and its arguments, each quoted as it must be', () => {
    assert.equal(commandLine('flatsag', ['27', '0.', '213.', '7.89125', '34.5', '15.']), 'flatsag 27 0. 213. 7.89125 34.5 15.');
    assert.equal(commandLine('hangsag', []), 'hangsag');
    assert.equal(commandLine('hangsag', ['', '1 2', "'", '5']), "hangsag '' '1 2' ''\\''' 5");
});
