// same_bytes_runner: runs many argument lists through flatsag's and hangsag's
// own mains in one process, for bench/same_bytes.sh, where starting a
// process for each list would take hours (Wine, qemu-user).
//
// Each main.cpp is compiled here whole, under another name, as
// wasm/sagtools.cpp does. A main keeps its output buffer in a static, and
// every run must start from an empty one, as a process does: on Linux each
// list runs in a child forked for it, which is cheap even under qemu-user;
// Windows has no fork, so there the static is made thread_local and each
// list runs in a thread of its own. Nothing else of the mains changes: the
// same arithmetic, the same calls of the C library, the same bytes.
//
// Reads one run a line from standard input: the program, then its
// arguments, separated by single spaces. Writes each run's standard output
// as the program writes it, then a record separator (0x1e), its exit status
// and a line feed.
//
//   same_bytes_runner <LISTS >OUT
#include <cmath>
#include <cstdio>
#include <cstring>

#include "turn_sine_cosine.h"
#include "bow_shape.h"
#include "output_buffer.h"
#include "program_texts.h"
#include "read_arguments.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

// The headers above are all the mains include, each guarded: from here on
// the names below change only the mains' own text.
#if defined(_WIN32)
#define static thread_local
#endif
#define main flatsagMain
#include "../flatsag/main.cpp"
#undef main
#define main hangsagMain
#include "../hangsag/main.cpp"
#undef main
#if defined(_WIN32)
#undef static
#endif

namespace {

// A list's words, pointing into its line; the longest line and the most
// words a list of the benchmark has, with room to spare.
char line[4096];
char* words[64];

struct Run {
    int argc;
    char** argv;
    int status;
};

void runList(Run& run)
{
    run.status = std::strcmp(run.argv[0], "flatsag") == 0 ? flatsagMain(run.argc, run.argv)
                                                          : hangsagMain(run.argc, run.argv);
}

#if defined(_WIN32)
DWORD WINAPI runThread(void* run)
{
    runList(*static_cast<Run*>(run));
    return 0;
}

bool runAlone(Run& run)
{
    HANDLE thread = CreateThread(nullptr, 0, runThread, &run, 0, nullptr);
    if (thread == nullptr) {
        return false;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}
#else
bool runAlone(Run& run)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        runList(run);
        std::fflush(stdout);
        _exit(run.status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return false;
    }
    run.status = WEXITSTATUS(status);
    return true;
}
#endif

}  // namespace

int main()
{
    useBinaryOutput();
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        int argc = 0;
        char* word = line;
        for (char* c = line;; ++c) {
            if (*c == ' ' || *c == '\n' || *c == '\0') {
                const bool last = *c != ' ';
                *c = '\0';
                if (argc == static_cast<int>(sizeof words / sizeof words[0]) - 1) {
                    std::fputs("same_bytes_runner: a list with too many words\n", stderr);
                    return 2;
                }
                words[argc++] = word;
                word = c + 1;
                if (last) {
                    break;
                }
            }
        }
        words[argc] = nullptr;
        Run run{argc, words, 0};
        if (!runAlone(run)) {
            std::fputs("same_bytes_runner: cannot start a run\n", stderr);
            return 2;
        }
        std::printf("\x1e%d\n", run.status);
    }
    return std::fflush(stdout) == 0 ? 0 : 2;
}
