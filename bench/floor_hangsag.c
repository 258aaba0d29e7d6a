/* The floor for hangsag's start-up cost: the same job written as a minimal C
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
    double along[SAG_MAX_ELEM], offset[SAG_MAX_ELEM], range[SAG_MAX_ELEM], depth[SAG_MAX_ELEM];
    long count;
    int nElem, e, finite = 1;
    double Z0, dr, tilt, bow, phi, cosPhi, sinPhi;

    if (argc < 6) {
        fputs(HANGSAG_USAGE, stdout);
        return 1;
    }
    count = strtol(argv[1], NULL, 10);
    nElem = count > INT_MAX ? INT_MAX : count < INT_MIN ? INT_MIN : (int)count;
    Z0 = atof(argv[2]);
    dr = atof(argv[3]);
    tilt = atof(argv[4]);
    bow = atof(argv[5]);
    phi = (tilt * pi) / 180;
    if (nElem > SAG_MAX_ELEM) {
        fputs(HANGSAG_LIMIT, stdout);
        return 1;
    }
    if (!(isfinite(Z0) && isfinite(dr) && isfinite(tilt) && isfinite(bow))) {
        fputs(HANGSAG_OUT_OF_RANGE, stdout);
        return 1;
    }
    if (floor_bow_shape(nElem, dr, bow, along, offset)) {
        fputs(HANGSAG_TOO_LARGE, stdout);
        return 1;
    }
    cosPhi = cos(phi);
    sinPhi = sin(phi);
    for (e = 0; e < nElem; ++e) {
        range[e] = (sinPhi * along[e]) + (cosPhi * offset[e]);
        depth[e] = ((cosPhi * along[e]) + ((-sinPhi) * offset[e])) + Z0;
        finite = finite && isfinite(range[e]) && isfinite(depth[e]);
    }
    if (!finite) {
        fputs(HANGSAG_OUT_OF_RANGE, stdout);
        return 1;
    }
    printf(" %2d", nElem);
    for (e = 0; e < nElem; ++e) {
        printf(" %7.3f", depth[e]);
    }
    printf("\n %2d", nElem);
    for (e = 0; e < nElem; ++e) {
        printf(" %07.3f", range[e]);
    }
    printf("\n");
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
