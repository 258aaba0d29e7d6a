/* The floor for flatsag's start-up cost: the same job written as a minimal C
 * program, linked the same way (the C library and libm only, no static
 * constructors, output through printf), printing the programs' own texts
 * (cli/program_texts.h). Used only to measure against. */
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "floor_shape.h"
#include "program_texts.h"

int main(int argc, char* argv[])
{
    double pi = 4 * atan(1.0);
    double along[SAG_MAX_ELEM], offset[SAG_MAX_ELEM], x[SAG_MAX_ELEM], y[SAG_MAX_ELEM];
    long count;
    int nElem, e, finite = 1;
    double Y0, depth, dr, bearing, bow, theta, cosTheta, sinTheta;

    if (argc < 7) {
        fputs(FLATSAG_USAGE, stdout);
        return 1;
    }
    count = strtol(argv[1], NULL, 10);
    nElem = count > INT_MAX ? INT_MAX : count < INT_MIN ? INT_MIN : (int)count;
    Y0 = atof(argv[2]);
    depth = atof(argv[3]);
    dr = atof(argv[4]);
    bearing = atof(argv[5]);
    bow = atof(argv[6]);
    theta = (bearing * pi) / 180;
    if (nElem > SAG_MAX_ELEM) {
        fputs(FLATSAG_LIMIT, stdout);
        return 1;
    }
    if (!(isfinite(Y0) && isfinite(depth) && isfinite(dr) && isfinite(bearing) && isfinite(bow))) {
        fputs(FLATSAG_OUT_OF_RANGE, stdout);
        return 1;
    }
    if (floor_bow_shape(nElem, dr, bow, along, offset)) {
        fputs(FLATSAG_TOO_LARGE, stdout);
        return 1;
    }
    cosTheta = cos(theta);
    sinTheta = sin(theta);
    for (e = 0; e < nElem; ++e) {
        double a = along[e] + Y0;
        x[e] = (cosTheta * offset[e]) - (sinTheta * a);
        y[e] = (cosTheta * a) + (sinTheta * offset[e]);
        finite = finite && isfinite(x[e]) && isfinite(y[e]);
    }
    if (!finite) {
        fputs(FLATSAG_OUT_OF_RANGE, stdout);
        return 1;
    }
    printf("%2d\n", nElem);
    for (e = 0; e < nElem; ++e) {
        printf("           %9.2f %9.2f %9.2f\n", x[e], y[e], depth);
    }
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
