// The sine and cosine of the turn by a bearing or a tilt, an angle in
// radians, as the C library computes them; and the check the programs make
// of the coordinates they turn.
#ifndef CLI_TURN_SINE_COSINE_H
#define CLI_TURN_SINE_COSINE_H

#include <cmath>

// mingw-w64's sin and cos are the x87 instructions, which reduce an angle
// by a 66-bit approximation of pi: below 2^16 radians (a bearing of about
// 3.75 million degrees) they differ from glibc's by no more than 1.1e-16;
// beyond, the difference grows with the angle, about 2.6e-21 times it, to
// 0.01 below 2^63 radians, past which the results are of no use. This is
// the one statement of that limit; the Windows check reads it from here.
constexpr double mingwFaithfulAngle = 0x1p16;

// Angles smaller than this in size, in radians, are those whose sine and
// cosine this platform's C library computes to within its last bit:
// glibc's, and every other C library's the programs are tested with, reduce
// any finite angle exactly.
#if defined(__MINGW32__)
constexpr double maxFaithfulAngle = mingwFaithfulAngle;
#else
constexpr double maxFaithfulAngle = INFINITY;
#endif

// sin and cos of radians, or NaN where this platform cannot compute them
// faithfully: a coordinate turned by a NaN is not finite, and the programs
// refuse it rather than print a wrong number.
double turnSine(double radians);
double turnCosine(double radians);

// Whether the first count values are all finite, as the programs require of
// every coordinate they turn: one that is not comes of a square or a product
// that overflowed, or of a turn this platform cannot compute faithfully.
bool allFinite(const double values[], int count);

#endif
