// sagtools: flatsag and hangsag in one WebAssembly module, which runs the
// program it is called as, as a multi-call program such as busybox does.
//
// Both programs print most of their numbers through the same decimal
// conversion, whose tables are most of a module's size: one module for both
// is half the size of two, for the page that carries them and for the npm
// package. Each program's main is its own main.cpp, compiled here under
// another name (wasm/CMakeLists.txt) and run whole, as it runs natively.
//
//   sagtools.wasm, called as flatsag or hangsag   runs that program
//   sagtools.wasm flatsag ARGUMENTS...             runs it with ARGUMENTS
#include <cstdio>
#include <cstring>

int flatsagMain(int argc, char* argv[]);
int hangsagMain(int argc, char* argv[]);

namespace {

// The program a name calls for, or nullptr: its last path component, with
// either separator, must be the program's name.
using Program = int (*)(int, char*[]);
Program programCalled(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    if (std::strcmp(name, "flatsag") == 0) {
        return flatsagMain;
    }
    if (std::strcmp(name, "hangsag") == 0) {
        return hangsagMain;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 0) {
        if (const Program program = programCalled(argv[0])) {
            return program(argc, argv);
        }
    }
    if (argc > 1) {
        if (const Program program = programCalled(argv[1])) {
            return program(argc - 1, argv + 1);
        }
    }
    std::fputs(" sagtools holds flatsag and hangsag: call it as either, or as\n"
               " sagtools flatsag nElem Y0 depth dr bearing bow\n"
               " sagtools hangsag nElem Z0 dr tilt bow\n",
               stdout);
    return 1;
}
