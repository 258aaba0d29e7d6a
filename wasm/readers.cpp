// The programs' readers, exported from the module for the page: it shows
// beside each field how the program reads the field's text, and that must
// be what the program itself does, so the page asks these, not a parser of
// its own.
//
// The page writes a field's text, in UTF-8 and ended by a NUL, into
// readerText(), reads it with readerCount() or readerReal(), and then asks
// readerUsed() how many bytes of it the number was read from: 0 where there
// is no number, fewer than the text's length where it was read only in part.
// Nothing is allocated: the text has a fixed buffer as large as the longest
// argument Linux passes to a program (MAX_ARG_STRLEN, 128 KiB).
#include "read_arguments.h"

namespace {

char text[128 * 1024];
int used;

}  // namespace

extern "C" {

__attribute__((export_name("readerText"))) char* readerText()
{
    return text;
}

__attribute__((export_name("readerCapacity"))) int readerCapacity()
{
    return static_cast<int>(sizeof text);
}

__attribute__((export_name("readerCount"))) int readerCount()
{
    const char* end = text;
    const int value = readCount(text, &end);
    used = static_cast<int>(end - text);
    return value;
}

__attribute__((export_name("readerReal"))) double readerReal()
{
    const char* end = text;
    const double value = readReal(text, &end);
    used = static_cast<int>(end - text);
    return value;
}

__attribute__((export_name("readerUsed"))) int readerUsed()
{
    return used;
}

}
