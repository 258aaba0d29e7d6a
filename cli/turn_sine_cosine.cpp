/*
 * Guards sine and cosine by the angle's size, and checks coordinates after the turn.
 */
#include "turn_sine_cosine.h"

#include <cmath>

namespace {

bool faithful(double radians)
{
    // Strict, so an infinite angle fails even where the limit is INFINITY.
    return std::fabs(radians) < maxFaithfulAngle;
}

}  // namespace

double turnSine(double radians)
{
    return faithful(radians) ? std::sin(radians) : NAN;
}

double turnCosine(double radians)
{
    return faithful(radians) ? std::cos(radians) : NAN;
}

bool allFinite(const double values[], int count)
{
    // A zero or negative count gives true.
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}
