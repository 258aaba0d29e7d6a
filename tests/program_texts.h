// The texts each program prints other than its results.
#ifndef TESTS_PROGRAM_TEXTS_H
#define TESTS_PROGRAM_TEXTS_H

struct ProgramTexts {
    const char* usage;
    const char* limit;
    const char* tooLarge;
    const char* outOfRange;
};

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

#endif
