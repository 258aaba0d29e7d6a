// Reads texts with the programs' own readers (cli/read_arguments.h), as the
// page's notes say how a field's text is read: each line of standard input
// is one text, its bytes in hexadecimal (so that a text may hold any byte
// but NUL). For each it prints a line of four fields, separated by a tab:
// the count it reads, how many bytes of the text the count was read from,
// the real it reads, as the shortest text that reads back as that double
// ("inf", "-inf", "nan" and "-0" as they stand), and how many bytes the real
// was read from. tests/check_page_notes.mjs holds the page's notes to it.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "read_arguments.h"

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

int main()
{
    static char line[2 * 65536 + 2];
    static char text[65536 + 1];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        std::size_t length = std::strcspn(line, "\n");
        if (length % 2 != 0 || length / 2 >= sizeof text) {
            std::fputs("read_texts: a line is not a text in hexadecimal, or too long\n", stderr);
            return 1;
        }
        std::size_t size = 0;
        for (std::size_t i = 0; i < length; i += 2) {
            const int high = hexDigit(line[i]);
            const int low = hexDigit(line[i + 1]);
            if (high < 0 || low < 0 || (high == 0 && low == 0)) {
                std::fputs("read_texts: a line is not a text in hexadecimal\n", stderr);
                return 1;
            }
            text[size++] = static_cast<char>(high * 16 + low);
        }
        text[size] = '\0';

        const char* countEnd = text;
        const int count = readCount(text, &countEnd);
        const char* realEnd = text;
        const double real = readReal(text, &realEnd);
        char shown[64];
        const std::to_chars_result shortest = std::to_chars(shown, shown + sizeof shown - 1, real);
        *shortest.ptr = '\0';
        std::printf("%d\t%d\t%s\t%d\n", count, static_cast<int>(countEnd - text), shown,
                    static_cast<int>(realEnd - text));
    }
    return 0;
}
