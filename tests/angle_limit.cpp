// Prints the bearing, in degrees, whose turn is the first that mingw-w64's
// sine and cosine cannot compute faithfully (mingwFaithfulAngle, in
// cli/turn_sine_cosine.h), then the largest bearing below it, each as the shortest
// text that reads back as that double: the Windows check refuses the one
// and prints the other, from the limit the code states.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "turn_sine_cosine.h"

namespace {

// The turn the programs make of a bearing.
double radians(double degrees)
{
    const double pi = 4 * std::atan(1.0);
    return (degrees * pi) / 180;
}

void print(double value, const char* end)
{
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    std::fwrite(text, 1, static_cast<std::size_t>(result.ptr - text), stdout);
    std::fputs(end, stdout);
}

}  // namespace

int main()
{
    const double pi = 4 * std::atan(1.0);
    double limit = mingwFaithfulAngle * 180 / pi;
    while (radians(limit) < mingwFaithfulAngle) {
        limit = std::nextafter(limit, INFINITY);
    }
    while (radians(std::nextafter(limit, 0.0)) >= mingwFaithfulAngle) {
        limit = std::nextafter(limit, 0.0);
    }
    print(limit, " ");
    print(std::nextafter(limit, 0.0), "\n");
    return 0;
}
