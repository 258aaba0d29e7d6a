// hangsag: depth and range of every element of a bowed line array hanging
// from the depth of its first element, tilted in its vertical plane.
#include <cmath>
#include <cstdio>

#include "bow_shape.h"
#include "output_buffer.h"
#include "program_texts.h"
#include "read_arguments.h"
#include "turn_sine_cosine.h"

// The widest rows: each is one space and the count, then maxElem values of
// any finite size each after one space, then a newline.
static_assert(2 * (1 + maxIntChars + maxElem * (1 + maxFixedChars(3)) + 1) <= outputCapacity,
              "the output buffer holds the widest depth and range rows");

int main(int argc, char* argv[])
{
    useBinaryOutput();
    const double pi = 4 * std::atan(1.0);

    if (argc < 6) {
        std::fputs(HANGSAG_USAGE, stdout);
        return 1;
    }

    const int nElem = readCount(argv[1]);
    const double Z0 = readReal(argv[2]);
    const double dr = readReal(argv[3]);
    const double tilt = readReal(argv[4]);
    const double bow = readReal(argv[5]);
    const double phi = (tilt * pi) / 180;

    if (nElem > maxElem) {
        std::fputs(HANGSAG_LIMIT, stdout);
        return 1;
    }

    // Refuse "nan" and "inf" rather than print them.
    if (!(std::isfinite(Z0) && std::isfinite(dr) && std::isfinite(tilt) &&
          std::isfinite(bow))) {
        std::fputs(HANGSAG_OUT_OF_RANGE, stdout);
        return 1;
    }

    const BowShape shape = computeBowShape(nElem, dr, bow);
    if (shape.tooLarge) {
        std::fputs(HANGSAG_TOO_LARGE, stdout);
        return 1;
    }

    // Turn by the tilt, from straight down toward positive range; Z0 is added
    // afterwards, so the first element stays at depth Z0 and range 0.
    const double cosPhi = turnCosine(phi);
    const double sinPhi = turnSine(phi);
    double range[maxElem];
    double depth[maxElem];
    for (int e = 0; e < nElem; ++e) {
        const double a = shape.along[e];
        const double o = shape.offset[e];
        range[e] = (sinPhi * a) + (cosPhi * o);
        depth[e] = ((cosPhi * a) + ((-sinPhi) * o)) + Z0;
    }
    // Finite arguments can still overflow in a square or a product, or ask
    // for a turn this platform cannot compute faithfully.
    if (!(allFinite(range, nElem) && allFinite(depth, nElem))) {
        std::fputs(HANGSAG_OUT_OF_RANGE, stdout);
        return 1;
    }

    // Both rows are built first and written at once.
    static OutputBuffer out;
    appendText(out, " ");  // " %2d", then " %7.3f" per depth, then "\n"
    appendInt(out, nElem, 2);
    for (int e = 0; e < nElem; ++e) {
        appendText(out, " ");
        appendFixed(out, depth[e], 7, 3);
    }
    appendText(out, "\n ");  // " %2d", then " %07.3f" per range, then "\n"
    appendInt(out, nElem, 2);
    for (int e = 0; e < nElem; ++e) {
        appendText(out, " ");
        appendZeroPaddedFixed(out, range[e], 7, 3);
    }
    appendText(out, "\n");

    // Rows that did not reach their reader are not a success.
    return writeOutput(out) ? 0 : 1;
}
