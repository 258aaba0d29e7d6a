// A program's whole output, built in a fixed buffer and written at once.
//
// The numbers are written as the printf conversions they stand for would
// write them in the C locale, byte for byte: the digits come from
// std::to_chars, which is specified to give exactly printf's digits; only the
// padding, and the spelling of infinities and NaNs, which have no digits, are
// done here. Each append names its conversion.
#ifndef CLI_OUTPUT_BUFFER_H
#define CLI_OUTPUT_BUFFER_H

#include <cstddef>

#include "bow_shape.h"

// The most characters a finite double takes in fixed point with the given
// precision: a sign, the 309 digits of the largest double before the point,
// the point and the decimals.
constexpr std::size_t maxFixedChars(int precision)
{
    return 1 + 309 + 1 + static_cast<std::size_t>(precision);
}

// The most characters an int takes: "-2147483648".
constexpr std::size_t maxIntChars = 11;

// Room for the widest output of either program, a kibibyte for each element:
// flatsag's maxElem element lines of three "%9.2f" values, at most 953
// characters a line, or hangsag's two rows of maxElem "%7.3f" values, at most
// 630 characters an element. Each program checks at compile time that its
// own widest output fits.
constexpr std::size_t outputCapacity = 1024 * static_cast<std::size_t>(maxElem);

struct OutputBuffer {
    char text[outputCapacity];
    std::size_t length;  // characters written so far
    bool overflow;       // an append did not fit; nothing may be written
};

// Appends a literal as it stands: fputs(text). Inline, since the programs
// append a separator before every number.
template <std::size_t N>
inline void appendText(OutputBuffer& out, const char (&text)[N])
{
    constexpr std::size_t size = N - 1;
    if (out.overflow || outputCapacity - out.length < size) {
        out.overflow = true;
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        out.text[out.length + i] = text[i];
    }
    out.length += size;
}

// Appends value right-aligned in width columns with spaces: printf("%*d").
void appendInt(OutputBuffer& out, int value, int width);

// Appends value in fixed point with precision decimals, right-aligned in
// width columns, or wider when needed, padded with fill: with ' ' it is
// printf("%*.*f"), with '0' printf("%0*.*f"), whose zeros go after the sign.
// An infinity or a NaN is padded with spaces either way, as printf pads them.
void appendFixedFilled(OutputBuffer& out, double value, int width, int precision, char fill);

// printf("%*.*f"): right-aligned with spaces.
inline void appendFixed(OutputBuffer& out, double value, int width, int precision)
{
    appendFixedFilled(out, value, width, precision, ' ');
}

// printf("%0*.*f"): padded with zeros after the sign.
inline void appendZeroPaddedFixed(OutputBuffer& out, double value, int width, int precision)
{
    appendFixedFilled(out, value, width, precision, '0');
}

// Makes standard output take bytes as they are written. Call it first in
// main: a Windows C runtime opens it in text mode, which writes every "\n" as
// "\r\n", and the output is read by other programs byte for byte. Elsewhere
// there is nothing to do.
void useBinaryOutput();

// Writes the buffer to standard output with one stdio call and flushes it.
// False when anything failed to fit in the buffer, or when standard output
// could not take it all: a partial output is never reported as written.
bool writeOutput(const OutputBuffer& out);

#endif
