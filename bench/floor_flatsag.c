/* The floor for flatsag's start-up cost: the same job written as a minimal C
 * program, linked the same way (the C library and libm only, no static
 * constructors, output through printf). Used only to measure against. */
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "floor_shape.h"

int main(int argc, char* argv[])
{
    double pi = 4 * atan(1.0);
    double along[64], offset[64], x[64], y[64];
    long count;
    int nElem, e, finite = 1;
    double Y0, depth, dr, bearing, bow, theta, cosTheta, sinTheta;

    if (argc < 7) {
        fputs(" flatsag nElem Y0 depth dr bearing bow\n", stdout);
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
    if (nElem > 64) {
        fputs(" flatsag limited to 64 elements\n", stdout);
        return 1;
    }
    if (!(isfinite(Y0) && isfinite(depth) && isfinite(dr) && isfinite(bearing) && isfinite(bow))) {
        fputs(" flatsag arguments out of range\n", stdout);
        return 1;
    }
    if (floor_bow_shape(nElem, dr, bow, along, offset)) {
        fputs(" flatsag bow too large for array\n", stdout);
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
        fputs(" flatsag arguments out of range\n", stdout);
        return 1;
    }
    printf("%2d\n", nElem);
    for (e = 0; e < nElem; ++e) {
        printf("           %9.2f %9.2f %9.2f\n", x[e], y[e], depth);
    }
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
