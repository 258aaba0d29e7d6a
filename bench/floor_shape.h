/* The bow shape model written plainly in C, for the start-up floors: the
 * same steps in the same order as shape/, so that the floors do the same
 * arithmetic as the programs. Used only to measure against. */
#ifndef BENCH_FLOOR_SHAPE_H
#define BENCH_FLOOR_SHAPE_H

#include <float.h>
#include <math.h>

#include "bow_shape.h" /* SAG_MAX_ELEM, the model's element capacity */

/* Fills along and offset for nElem elements; returns 0, or 1 when the bow is
 * too large for the array. */
static int floor_bow_shape(int nElem, double dr, double bow, double along[SAG_MAX_ELEM],
                           double offset[SAG_MAX_ELEM])
{
    double span, b2, shortening, chord, ratio, s, b, u, dr2, rise, radicand, step;
    int e, exponent, noChord, beyond;
    if (nElem <= 0) {
        return 0;
    }
    for (e = 0; e < nElem; ++e) {
        along[e] = e * dr;
        offset[e] = 0;
    }
    if (nElem == 1 || dr == 0.0) {
        return nElem > 1 && bow != 0.0;
    }
    span = (double)(nElem - 1) * dr;
    b2 = pow(bow, 2);
    shortening = (b2 + b2) / span;
    chord = span - shortening;
    ratio = chord / span;
    noChord = isfinite(chord) && ratio <= 0.0;
    if (isfinite(span) && bow != 0.0 &&
        (b2 < DBL_MIN || (isfinite(b2) && !isfinite(shortening)))) {
        /* The chord cannot judge: 2 bow^2 >= span^2 with both scaled by
         * the power of two that brings the span into [0.5, 1). Two
         * elements are judged by that alone and, inside the bound, sit at
         * the ends of the chord, u 0 and 1, at their nominal along. */
        s = frexp(span, &exponent);
        b = ldexp(bow, -exponent);
        beyond = b * b + b * b >= s * s;
        if (nElem == 2) {
            for (e = 0; e < nElem; ++e) {
                u = e;
                offset[e] = (u - pow(u, 2)) * (bow * 4);
            }
            return beyond;
        }
        noChord = noChord || beyond;
    }
    if (noChord) {
        return 1;
    }
    for (e = 0; e < nElem; ++e) {
        along[e] = ratio * along[e];
    }
    for (e = 0; e < nElem; ++e) {
        u = along[e] / chord;
        offset[e] = (u - pow(u, 2)) * (bow * 4);
    }
    dr2 = pow(dr, 2);
    for (e = 1; e < nElem; ++e) {
        rise = offset[e] - offset[e - 1];
        radicand = dr2 - pow(rise, 2);
        if (fabs(rise) > fabs(dr) || radicand < 0.0) {
            return 1;
        }
        step = pow(radicand, 0.5);
        along[e] = dr < 0 ? along[e - 1] - step : along[e - 1] + step;
    }
    return 0;
}

#endif
