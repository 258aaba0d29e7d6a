#include "read_count.h"

#include <climits>
#include <cstdlib>

int readCount(const char* text)
{
    // strtol parses exactly what atoi does and saturates at the limits of
    // long; the clamp carries that on to the limits of int.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
