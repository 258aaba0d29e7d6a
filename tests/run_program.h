// Runs a built program the way a user's shell would and collects what it did.
#ifndef TESTS_RUN_PROGRAM_H
#define TESTS_RUN_PROGRAM_H

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct ProgramRun {
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
    int status;       // exit status, or 128 + signal number when killed
};

// Runs path with args (argv[1] on), without a shell, so any text reaches the
// program as one argument. Standard output goes to stdoutPath when given,
// otherwise it is collected in out. A program that cannot be started is a
// test failure that gives the system's reason, and leaves status -1.
ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args,
                      const char* stdoutPath = nullptr);

// Runs path with args, its standard output a pipe whose reader has already
// gone, as in "program | head -c 0" once head has exited.
ProgramRun runProgramReaderGone(const std::string& path, const std::vector<std::string>& args);

// The table just below the line mark of the document at path: each row a
// list of its cells, trimmed, with "\\|" read as "|"; the separator row below
// the header left out. Empty when the document or the mark is missing.
std::vector<std::vector<std::string>> markedTable(const std::string& path, const std::string& mark);

// Splits a command line on single spaces: "3 5 50" is {"3", "5", "50"}.
std::vector<std::string> splitArgs(const std::string& line);

// text, times times over: the expected lines of a long run.
std::string repeated(const std::string& text, int times);

// text right-aligned in width columns, as printf's "%*s" puts it: the
// expected fields of a run whose count or values are worked out in a loop.
std::string rightAligned(const std::string& text, size_t width);

// The largest double, (2 - 2^-52) * 2^1023, written out in full: the widest
// number either program can print.
inline constexpr const char* largestDouble =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
    "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
    "168738177180919299881250404026184124858368";

// One run of a program and what it must do: print out exactly, exit with
// status, and write nothing to standard error.
struct ProgramCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ProgramCase& c, std::ostream* os);

// Test name generator for INSTANTIATE_TEST_SUITE_P over ProgramCase values.
std::string caseName(const testing::TestParamInfo<ProgramCase>& info);

// Runs path on c.args and checks all that c expects.
void expectRun(const std::string& path, const ProgramCase& c);

// The table of the largest bows laid out at dr 1 in the document readme,
// found by the line above it, "<!-- the largest bows laid out -->": for each
// count and bow it gives, path lays that bow out, of either sign, and refuses
// one 0.1 % larger with tooLarge. argsFor(n, bow) is the command line for n
// elements at dr 1 with that bow.
void expectLargestBowTable(const std::string& readme, const std::string& path, const std::string& tooLarge,
                           std::string (*argsFor)(const std::string& n, const std::string& bow));

#endif
