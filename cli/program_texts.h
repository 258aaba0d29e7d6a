/* What the programs print other than their results: the usage texts and the
 * messages, each written once, here. Both mains print them, the tests
 * expect them, and the C start-up floors in bench/ print them too, so this
 * is plain C, which C++ reads as well. Each text is a string literal: it
 * costs nothing at start-up, needs no runtime of either language, and both
 * fputs and the output buffer's appendText take it.
 *
 * Every message is one line: a space, the program's name, what went wrong
 * and a newline. The limit message spells SAG_MAX_ELEM, the number maxElem
 * is defined from, at compile time, so it names whatever limit the
 * programs keep. */
#ifndef CLI_PROGRAM_TEXTS_H
#define CLI_PROGRAM_TEXTS_H

#include "bow_shape.h"

/* The decimal digits of a macro's value, as a string literal: the macro is
 * expanded first, then its digits are quoted. */
#define SAG_DIGITS(number) SAG_QUOTED(number)
#define SAG_QUOTED(text) #text

/* The messages, for the program whose name is the string literal program. */
#define SAG_LIMIT_MESSAGE(program) " " program " limited to " SAG_DIGITS(SAG_MAX_ELEM) " elements\n"
#define SAG_TOO_LARGE_MESSAGE(program) " " program " bow too large for array\n"
#define SAG_OUT_OF_RANGE_MESSAGE(program) " " program " arguments out of range\n"

/* flatsag: its usage text, printed when fewer than six arguments are given,
 * and its messages. */
#define FLATSAG_USAGE                                                       \
    " flatsag nElem Y0 depth dr bearing bow\n"                              \
    " flatsag  27 0. 213. 7.89125 34.5 15.\n"                               \
    "   where \n"                                                           \
    "        nElem = number of elements\n"                                  \
    "           Y0 = Y axis coordinate of first element (m)\n"              \
    "           Z0 = Depth of horizontal array (m)\n"                       \
    "           dr = distance between each element (m)\n"                   \
    "         bearing = bearing of array (clockwise from North)\n"          \
    "          bow = bow of array at midpoint (m) \n"                       \
    "          \n"                                                          \
    "   output:       \n"                                                   \
    "          array element positions are output in the \n"                \
    "          format expected by brinefold.  first number of elements\n"   \
    "          then xyz coordinates for each element \n"
#define FLATSAG_LIMIT SAG_LIMIT_MESSAGE("flatsag")
#define FLATSAG_TOO_LARGE SAG_TOO_LARGE_MESSAGE("flatsag")
#define FLATSAG_OUT_OF_RANGE SAG_OUT_OF_RANGE_MESSAGE("flatsag")

/* hangsag: its usage text, printed when fewer than five arguments are given,
 * and its messages. */
#define HANGSAG_USAGE                                                       \
    " hangsag nElem Z0 dr tilt bow\n"                                       \
    " hangsag  21 100. 5.62475 5.0 10.\n"                                   \
    "   where \n"                                                           \
    "        nElem = number of elements\n"                                  \
    "           Z0 = depth of first element (m)\n"                          \
    "           dr = distance between each element (m)\n"                   \
    "         tilt = tilt of array (degrees)\n"                             \
    "          bow = bow of array at midpoint (m) \n"
#define HANGSAG_LIMIT SAG_LIMIT_MESSAGE("hangsag")
#define HANGSAG_TOO_LARGE SAG_TOO_LARGE_MESSAGE("hangsag")
#define HANGSAG_OUT_OF_RANGE SAG_OUT_OF_RANGE_MESSAGE("hangsag")

#endif
