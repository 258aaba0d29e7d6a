#include "output_buffer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Right-aligns the characters just written from first to last in width
// columns and takes them into the output: spaces pad on the left, zeros pad
// after a leading minus sign, as printf's 0 flag pads. The digits are moved in
// place, not copied through a second buffer: this runs for every number
// printed. What does not fit leaves the output as it was.
void padTo(OutputBuffer& out, char* first, char* last, int width, char fill)
{
    const std::size_t size = static_cast<std::size_t>(last - first);
    const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t padding = columns > size ? columns - size : 0;
    if (outputCapacity - out.length - size < padding) {
        out.overflow = true;
        return;
    }
    if (padding > 0) {
        char* const start = fill == '0' && first != last && *first == '-' ? first + 1 : first;
        for (char* from = last; from != start; --from) {
            from[padding - 1] = from[-1];
        }
        for (std::size_t i = 0; i < padding; ++i) {
            start[i] = fill;
        }
    }
    out.length += size + padding;
}

}  // namespace

// The digits are written straight into the output, then padded in place.
void appendFixedFilled(OutputBuffer& out, double value, int width, int precision, char fill)
{
    if (out.overflow) {
        return;
    }
    char* const first = out.text + out.length;
    char* const last = out.text + outputCapacity;
    // An infinity or a NaN has no digits, and the C++ libraries spell NaNs
    // their own ways (libc++ writes "-nan(ind)"): write them as printf does.
    if (!std::isfinite(value)) {
        const char* const spelling = std::isnan(value) ? "-nan" : "-inf";
        const char* from = std::signbit(value) ? spelling : spelling + 1;
        char* next = first;
        while (*from != '\0' && next != last) {
            *next++ = *from++;
        }
        if (*from != '\0') {
            out.overflow = true;
            return;
        }
        padTo(out, first, next, width, ' ');
        return;
    }
    const std::to_chars_result result =
        std::to_chars(first, last, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc()) {
        out.overflow = true;
        return;
    }
    padTo(out, first, result.ptr, width, fill);
}

void appendInt(OutputBuffer& out, int value, int width)
{
    if (out.overflow) {
        return;
    }
    char* const first = out.text + out.length;
    const std::to_chars_result result = std::to_chars(first, out.text + outputCapacity, value);
    if (result.ec != std::errc()) {
        out.overflow = true;
        return;
    }
    padTo(out, first, result.ptr, width, ' ');
}

void useBinaryOutput()
{
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool writeOutput(const OutputBuffer& out)
{
    if (out.overflow) {
        return false;
    }
    const bool written = std::fwrite(out.text, 1, out.length, stdout) == out.length;
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}
