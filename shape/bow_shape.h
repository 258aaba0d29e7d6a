// Bow shape model: where the elements of a bowed line array lie in the
// array's own plane.
//
// A line of nElem elements, dr metres apart when straight, bows sideways by
// bow metres at its midpoint. The model lays the elements on a parabola over
// a chord shorter than the straight span, then moves them along the chord so
// that neighbours stay |dr| apart.
#ifndef SHAPE_BOW_SHAPE_H
#define SHAPE_BOW_SHAPE_H

// Element capacity of a BowShape; callers refuse larger counts before calling.
// The number is written once, here, as a macro that C reads too: the
// programs' limit message spells it (cli/program_texts.h), and the C
// start-up floors in bench/ size their arrays with it. C sees only the macro.
#define SAG_MAX_ELEM 64

#ifdef __cplusplus

constexpr int maxElem = SAG_MAX_ELEM;

struct BowShape {
    int nElem;              // the count passed in
    bool tooLarge;          // no layout exists: the bow is too large for the array
    double along[maxElem];  // along-chord coordinate from the first element, metres
    double offset[maxElem]; // sideways offset from the chord, metres
};

// Entries 0 to nElem - 1 of along and offset are meaningful unless tooLarge
// is set; a count of zero or less gives an empty shape. The caller guarantees
// nElem <= maxElem.
//
// With a zero span (nElem 1, or dr 0 of either sign) along keeps its nominal
// e * dr and every offset is 0; two or more elements with dr 0 and a non-zero
// bow have no layout. Otherwise there is no layout when the bow leaves no
// chord (|bow| of |span| / sqrt(2) or more, so that the chord is 0 or runs the
// other way from the span; judged at every scale, even where bow^2 underflows
// or 2 bow^2 / span overflows) or when two neighbours' offsets differ by more
// than |dr|. With two elements only the first can happen: the offsets at both
// ends of the chord are 0, and a smaller bow moves neither element from its
// nominal e * dr, also where bow^2 underflows.
BowShape computeBowShape(int nElem, double dr, double bow);

#endif

#endif
