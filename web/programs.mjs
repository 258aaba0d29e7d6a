// What the page knows of the two programs: their arguments, in the order of
// the command line, with the unit and meaning their man pages give (written
// from docs/arguments.txt by the docs target, between the marks: a count,
// which has no unit, is read as an integer, the others as reals); the
// usage example each starts with; what it prints; and how to read the
// elements' printed coordinates back out of what they print, for the
// drawing, the table and to describe an element. The numbers themselves
// come only from the programs.

// A printed coordinate as a person reads it: the digits the program printed,
// without the zeros that pad hangsag's %07.3f on the left (004.515 reads
// 4.515, -00.125 reads -0.125). The output itself keeps them. A run reads
// every coordinate twice, for the table and the drawing's descriptions:
// the test, where it finds no zero to take off (all of flatsag's), spares
// the replace, which took Chromium ten times as long.
export function printedNumber(text) {
    // Stryker disable next-line ConditionalExpression: the replace changes nothing where the test finds no zero to take off
    return /^[-+]?0\d/.test(text) ? text.replace(/^([-+]?)0+(?=\d)/, '$1') : text;
}

const described = (printed, key) => `${printedNumber(printed[key])} m`;

export const programs = {
    flatsag: {
        name: 'flatsag',
        summary: 'a horizontal array at a depth, along a bearing: the position list that brinefold reads',
        fields: [
            // begin generated: arguments of flatsag (docs/arguments.txt)
            { name: 'nElem', kind: 'count', unit: '', meaning: 'number of elements, at most 64' },
            { name: 'Y0', kind: 'real', unit: 'm', meaning: 'added to every along-array coordinate before the turn by the bearing; at bearing 0, the y of the first element' },
            { name: 'depth', kind: 'real', unit: 'm', meaning: 'depth of the array, positive downward; printed as the z of every element' },
            { name: 'dr', kind: 'real', unit: 'm', meaning: 'distance between neighbouring elements; a negative value runs the array the other way' },
            { name: 'bearing', kind: 'real', unit: '°', meaning: 'bearing of the array, clockwise from north' },
            { name: 'bow', kind: 'real', unit: 'm', meaning: 'sideways bow of the array at its midpoint; its sign chooses the side' },
            // end generated
        ],
        example: ['27', '0.', '213.', '7.89125', '34.5', '15.'],
        prints: 'positions',
        printsWhole: 'a position list',
        // The coordinates of an element, in the order it prints them.
        coordinates: ['x', 'y', 'z'],
        describe: ({ index, printed }) => `element ${index}: x ${described(printed, 'x')}, y ${described(printed, 'y')}, z ${described(printed, 'z')}`,
        // A map seen from above: north up, and x, which points west, growing
        // to the left.
        view: {
            title: 'Map view from above, north up',
            across: { key: 'x', label: 'x (m), west to the left', reversed: true },
            up: { key: 'y', label: 'y (m), north' },
        },
        // The count line, then one line of x, y and z per element.
        elements(stdout) {
            return stdout.split('\n').slice(1, -1).map((line, index) => {
                const [x, y, z] = line.trim().split(/ +/);
                return { index, printed: { x, y, z } };
            });
        },
    },
    hangsag: {
        name: 'hangsag',
        summary: 'an array hanging from the depth of its first element, tilted: a depth row and a range row',
        fields: [
            // begin generated: arguments of hangsag (docs/arguments.txt)
            { name: 'nElem', kind: 'count', unit: '', meaning: 'number of elements, at most 64' },
            { name: 'Z0', kind: 'real', unit: 'm', meaning: 'depth of the first element, positive downward' },
            { name: 'dr', kind: 'real', unit: 'm', meaning: 'distance between neighbouring elements; a negative value runs the array upward' },
            { name: 'tilt', kind: 'real', unit: '°', meaning: 'tilt of the array from straight down' },
            { name: 'bow', kind: 'real', unit: 'm', meaning: 'sideways bow of the array at its midpoint; its sign chooses the side' },
            // end generated
        ],
        example: ['21', '100.', '5.62475', '5.0', '10.'],
        prints: 'rows',
        printsWhole: 'a depth row and a range row',
        coordinates: ['depth', 'range'],
        describe: ({ index, printed }) => `element ${index}: depth ${described(printed, 'depth')}, range ${described(printed, 'range')}`,
        // A vertical section: range to the right, depth growing downward.
        view: {
            title: 'Vertical section, depth growing downward',
            across: { key: 'range', label: 'range from the first element (m)' },
            up: { key: 'depth', label: 'depth (m)', reversed: true },
        },
        // Two rows, each led by the count: the depths, then the ranges.
        elements(stdout) {
            const [depths, ranges] = stdout.split('\n').map((row) => row.trim().split(/ +/).slice(1));
            return depths.map((depth, index) => ({ index, printed: { depth, range: ranges[index] } }));
        },
    },
};
