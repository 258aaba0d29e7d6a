// The texts each program prints other than its results.
#ifndef TESTS_PROGRAM_TEXTS_H
#define TESTS_PROGRAM_TEXTS_H

// Gathers the fixed wording of flatsag and hangsag, one constant of four strings per program,
// together with the decimal digits of the largest double. The program strings carry their own
// leading space and final newline, so they can be written out unchanged. They are filled in by
// position and share one type, so swapping two of them still compiles.
struct ProgramTexts {
    const char* usage;
    // The element count is spelled out in the literal, not derived from maxElem, so the two must
    // change together.
    const char* limit;
    const char* tooLarge;
    const char* outOfRange;
};

// Neighbouring literals join into one string and only a comma starts the next member. Trailing
// spaces are part of the text.
inline constexpr ProgramTexts flatsagTexts = {
    " flatsag nElem Y0 depth dr bearing bow\n"
    " flatsag  27 0. 213. 7.89125 34.5 15.\n"
    "   where \n"
    "        nElem = number of elements\n"
    "           Y0 = Y axis coordinate of first element (m)\n"
    "           Z0 = Depth of horizontal array (m)\n"
    "           dr = distance between each element (m)\n"
    "         bearing = bearing of array (clockwise from North)\n"
    "          bow = bow of array at midpoint (m) \n"
    "          \n"
    "   output:       \n"
    "          array element positions are output in the \n"
    "          format expected by brinefold.  first number of elements\n"
    "          then xyz coordinates for each element \n",
    " flatsag limited to 64 elements\n",
    " flatsag bow too large for array\n",
    " flatsag arguments out of range\n",
};

inline constexpr ProgramTexts hangsagTexts = {
    " hangsag nElem Z0 dr tilt bow\n"
    " hangsag  21 100. 5.62475 5.0 10.\n"
    "   where \n"
    "        nElem = number of elements\n"
    "           Z0 = depth of first element (m)\n"
    "           dr = distance between each element (m)\n"
    "         tilt = tilt of array (degrees)\n"
    "          bow = bow of array at midpoint (m) \n",
    " hangsag limited to 64 elements\n",
    " hangsag bow too large for array\n",
    " hangsag arguments out of range\n",
};

// The largest double, (2 - 2^-52) * 2^1023, written out in full: the widest
// number either program can print.
inline constexpr const char* largestDouble =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
    "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
    "168738177180919299881250404026184124858368";

#endif
