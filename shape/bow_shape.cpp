#include "bow_shape.h"

#include <cfloat>
#include <cmath>

// The layout must come out the same, bit for bit, on every machine: each
// operation rounded to IEEE double as it is written, never held in a wider
// register. The build adds whatever options make it so (SSE2 on 32-bit x86).
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in double precision");

namespace {

// |bow| >= |span| / sqrt(2), that is 2 bow^2 >= span^2, decided at any scale:
// both are scaled by the one power of two that brings the span into
// [0.5, 1), which is exact, so that the squares are normal numbers and
// round only in their last bit. The test is then the chord's own, off only
// for a bow within a few parts in 10^16 of the bound. A bow so large against
// the span that its scaled square overflows is beyond the bound, as inf
// says; one so small that it underflows is well inside, as 0 says. The span
// is finite and not 0.
bool reachesTheChordBound(double bow, double span)
{
    int exponent = 0;
    const double s = std::frexp(span, &exponent);
    const double b = std::ldexp(bow, -exponent);
    return b * b + b * b >= s * s;
}

}  // namespace

BowShape computeBowShape(int nElem, double dr, double bow)
{
    BowShape shape = {};
    shape.nElem = nElem;
    if (nElem <= 0) {
        return shape;
    }

    // Span of the straight array; the count less one is an integer first.
    const double span = static_cast<double>(nElem - 1) * dr;

    // Nominal positions along the straight line.
    for (int e = 0; e < nElem; ++e) {
        shape.along[e] = e * dr;
    }

    // A zero span has no chord to bow over: the elements keep their nominal
    // positions on the line, unless a bow is asked of two or more elements
    // that all sit at one point.
    if (nElem == 1 || dr == 0.0) {
        shape.tooLarge = nElem > 1 && bow != 0.0;
        return shape;
    }

    // Chord: shorter than the span by 2 * bow^2 / span. A bow of |span| / sqrt(2)
    // or more leaves no chord: it comes out 0 or runs the other way from the
    // span, so the ratio is 0 or negative (or overflows to -inf when the bow
    // is vast against a tiny span).
    const double b2 = std::pow(bow, 2);
    const double shortening = (b2 + b2) / span;
    const double chord = span - shortening;
    const double ratio = chord / span;
    bool noChord = std::isfinite(chord) && ratio <= 0.0;
    // Where the chord cannot judge, the bow is measured against the span
    // directly: where the square of a non-zero bow fell below the normal
    // range and lost its digits (to 0 at the least, leaving the chord equal
    // to the span), and where 2 * bow^2 / span overflowed while the square
    // stayed finite. A chord made infinite by a square that overflowed, or
    // by a span that did, is not judged: the caller sees the coordinates
    // that are not finite.
    if (std::isfinite(span) && bow != 0.0 &&
        (b2 < DBL_MIN || (std::isfinite(b2) && !std::isfinite(shortening)))) {
        const bool beyond = reachesTheChordBound(bow, span);
        // Two elements have no bound but the chord's, and this test alone
        // decides it: the square that lost its digits can leave a chord of
        // 0, or of the other sign, for a bow well inside the bound. A bow
        // inside it is laid out as at ordinary scales, whatever rounding did
        // to the chord: both elements at the ends of the chord, u 0 and 1
        // exactly, so that both offsets are 0 with the bow's sign (at
        // ordinary scales the far one can come out a rounding from 0), and
        // |dr| apart, at their nominal along 0 * dr and dr, where the
        // respacing puts them at ordinary scales. (Where dr^2 is below the
        // normal range too, its square root would come out off, or 0.)
        if (nElem == 2) {
            for (int e = 0; e < nElem; ++e) {
                const double u = e;
                shape.offset[e] = (u - std::pow(u, 2)) * (bow * 4);
            }
            shape.tooLarge = beyond;
            return shape;
        }
        // Three or more elements: the chord's refusal stands as well. Where
        // it differs from this test, the square rounded up to span^2 / 2 or
        // more from below it. A bow within the first rise's bound, |bow| at
        // most |span| (nElem - 1) / (4 (nElem - 2)), which is |span| / 2 or
        // less, has a square of span^2 / 4 or less, which rounds up that far
        // only from just above half the least subnormal to the least, for a
        // bow at that bound to within its last digits. So the bow refused is
        // beyond the rises' bound, as the rise test below would find if
        // there were a chord to lay it on: on a chord of 0 the offsets are
        // not numbers.
        noChord = noChord || beyond;
    }
    if (noChord) {
        shape.tooLarge = true;
        return shape;
    }

    // Shrink the nominal positions onto the chord.
    for (int e = 0; e < nElem; ++e) {
        shape.along[e] = ratio * shape.along[e];
    }

    // Parabola through both ends of the chord, of height bow at its midpoint.
    for (int e = 0; e < nElem; ++e) {
        const double u = shape.along[e] / chord;
        shape.offset[e] = (u - std::pow(u, 2)) * (bow * 4);
    }

    // Respace along the chord so each element sits |dr| from the corrected
    // position of the one before it. The offsets stay as they are. Where two
    // neighbours' offsets differ by more than |dr| no such step exists. That
    // is checked on the difference itself as well as on the radicand: at
    // tiny scales both squares underflow to 0 and the radicand cannot tell.
    const double dr2 = std::pow(dr, 2);
    for (int e = 1; e < nElem; ++e) {
        const double rise = shape.offset[e] - shape.offset[e - 1];
        const double radicand = dr2 - std::pow(rise, 2);
        if (std::fabs(rise) > std::fabs(dr) || radicand < 0.0) {
            shape.tooLarge = true;
            return shape;
        }
        const double step = std::pow(radicand, 0.5);
        if (dr < 0) {
            shape.along[e] = shape.along[e - 1] - step;
        } else {
            shape.along[e] = shape.along[e - 1] + step;
        }
    }
    return shape;
}
