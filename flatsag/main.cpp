// flatsag: element positions of a bowed horizontal line array, printed as the
// position list that brinefold reads.
#include <cmath>
#include <cstdio>

#include "bow_shape.h"
#include "output_buffer.h"
#include "program_texts.h"
#include "read_arguments.h"
#include "turn_sine_cosine.h"

// The widest list: the count line, then maxElem lines of eleven spaces and
// three values of any finite size with their separators.
static_assert(maxIntChars + 1 + maxElem * (11 + 3 * (1 + maxFixedChars(2))) <= outputCapacity,
              "the output buffer holds the widest position list");

int main(int argc, char* argv[])
{
    useBinaryOutput();
    const double pi = 4 * std::atan(1.0);

    if (argc < 7) {
        std::fputs(FLATSAG_USAGE, stdout);
        return 1;
    }

    const int nElem = readCount(argv[1]);
    const double Y0 = readReal(argv[2]);
    const double depth = readReal(argv[3]);
    const double dr = readReal(argv[4]);
    const double bearing = readReal(argv[5]);
    const double bow = readReal(argv[6]);
    const double theta = (bearing * pi) / 180;

    if (nElem > maxElem) {
        std::fputs(FLATSAG_LIMIT, stdout);
        return 1;
    }

    // The list is read by another program: refuse "nan" and "inf" rather
    // than print them into it.
    if (!(std::isfinite(Y0) && std::isfinite(depth) && std::isfinite(dr) &&
          std::isfinite(bearing) && std::isfinite(bow))) {
        std::fputs(FLATSAG_OUT_OF_RANGE, stdout);
        return 1;
    }

    BowShape shape = computeBowShape(nElem, dr, bow);
    if (shape.tooLarge) {
        std::fputs(FLATSAG_TOO_LARGE, stdout);
        return 1;
    }

    // Y0 shifts the array along its own line and turns with it.
    for (int e = 0; e < nElem; ++e) {
        shape.along[e] += Y0;
    }

    // Turn by the bearing about the origin: +y toward -x for a positive bearing.
    const double cosTheta = turnCosine(theta);
    const double sinTheta = turnSine(theta);
    double x[maxElem];
    double y[maxElem];
    for (int e = 0; e < nElem; ++e) {
        const double a = shape.along[e];
        const double o = shape.offset[e];
        x[e] = (cosTheta * o) - (sinTheta * a);
        y[e] = (cosTheta * a) + (sinTheta * o);
    }
    // Finite arguments can still overflow in a square or a product, or ask
    // for a turn this platform cannot compute faithfully.
    if (!(allFinite(x, nElem) && allFinite(y, nElem))) {
        std::fputs(FLATSAG_OUT_OF_RANGE, stdout);
        return 1;
    }

    // The whole list is built first and written at once.
    static OutputBuffer out;
    appendInt(out, nElem, 2);  // "%2d\n"
    appendText(out, "\n");
    for (int e = 0; e < nElem; ++e) {
        appendText(out, "           ");  // "           %9.2f %9.2f %9.2f\n"
        appendFixed(out, x[e], 9, 2);
        appendText(out, " ");
        appendFixed(out, y[e], 9, 2);
        appendText(out, " ");
        appendFixed(out, depth, 9, 2);
        appendText(out, "\n");
    }

    // A list that did not reach its reader is not a success.
    return writeOutput(out) ? 0 : 1;
}
