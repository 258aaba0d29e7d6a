// Reading the numbers of the command line. Nothing is reported: text
// without a number reads as 0, and a number's trailing text is ignored.
// Where end is given, it is set just past the characters the number was
// read from, or to text itself where there is no number: what a caller
// needs to say that a text was read only in part, or as 0.
#ifndef CLI_READ_ARGUMENTS_H
#define CLI_READ_ARGUMENTS_H

// Reads a count as atoi does (leading white space, an optional sign, decimal
// digits, trailing text ignored, no digits read as 0), except that a value
// outside the range of int saturates at its limits instead of wrapping.
int readCount(const char* text, const char** end = nullptr);

// Reads a real as atof does, which is strtod(text, NULL): leading white
// space, then a decimal or hexadecimal number, an infinity or a NaN, trailing
// text ignored. Where nothing converts, the value is +0 on every C library
// (mingw-w64's strtod gives -0 for a sign with no number after it).
double readReal(const char* text, const char** end = nullptr);

#endif
