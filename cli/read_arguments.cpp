#include "read_arguments.h"

#include <climits>
#include <cstdlib>

int readCount(const char* text, const char** end)
{
    // strtol parses exactly what atoi does and saturates at the limits of
    // long; the clamp carries that on to the limits of int.
    char* stop = nullptr;
    const long value = std::strtol(text, &stop, 10);
    if (end) {
        *end = stop;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double readReal(const char* text, const char** end)
{
    // std::strtod, not atof: Windows' msvcrt atof reads neither hexadecimal
    // numbers nor "nan" and "inf", and takes a Fortran "1d5".
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    if (end) {
        *end = stop;
    }
    return stop == text ? 0.0 : value;
}
