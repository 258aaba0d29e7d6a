// Reading the element count from the command line.
#ifndef CLI_READ_COUNT_H
#define CLI_READ_COUNT_H

// Reads a count as atoi does (leading white space, an optional sign, decimal
// digits, trailing text ignored, no digits read as 0), except that a value
// outside the range of int saturates at its limits instead of wrapping.
int readCount(const char* text);

#endif
