// The shape model's verdict, exported from the module for the page: when a
// program refuses a bow as too large for the array, the page says about how
// large a bow the program lays out for this count and spacing, and names a
// bow it lays out whose next double beyond it refuses, which it finds by
// asking the model itself, bow after bow, so that it never states a bound
// the program does not keep.
#include "bow_shape.h"

extern "C" {

// The most elements the programs lay out: a count above it is refused
// before the shape is asked for.
__attribute__((export_name("modelCapacity"))) int modelCapacity()
{
    return maxElem;
}

// 1 where the programs refuse bow for nElem elements dr apart as too large
// for the array, 0 where the model lays them out. The caller keeps nElem at
// most maxElem, as the programs do before they ask.
__attribute__((export_name("bowTooLarge"))) int bowTooLarge(int nElem, double dr, double bow)
{
    if (nElem > maxElem) {
        return 0;
    }
    return computeBowShape(nElem, dr, bow).tooLarge ? 1 : 0;
}

}
