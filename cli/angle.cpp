/*
 * Calls the C library's sine or cosine only below maxFaithfulAngle in size; other angles, NaN
 * included, give NaN.
 */
#include "angle.h"

#include <cmath>

namespace {

bool faithful(double radians)
{
    return std::fabs(radians) < maxFaithfulAngle;
}

}  // namespace

double angleSin(double radians)
{
    return faithful(radians) ? std::sin(radians) : NAN;
}

double angleCos(double radians)
{
    return faithful(radians) ? std::cos(radians) : NAN;
}
