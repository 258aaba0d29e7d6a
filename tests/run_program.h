// Runs a built program the way a user's shell would and collects what it did.
#ifndef TESTS_RUN_PROGRAM_H
#define TESTS_RUN_PROGRAM_H

#include <string>
#include <vector>

struct ProgramRun {
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
    int status;       // exit status, or 128 + signal number when killed
};

// Runs path with args (argv[1] on), without a shell, so any text reaches the
// program as one argument. Standard output goes to stdoutPath when given,
// otherwise it is collected in out.
ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args,
                      const char* stdoutPath = nullptr);

// Splits a command line on single spaces: "3 5 50" is {"3", "5", "50"}.
std::vector<std::string> splitArgs(const std::string& line);

#endif
