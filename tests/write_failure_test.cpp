// The output is for another program: an output that could not be written is
// a failure, not a success, and it is reported by the exit status alone.
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bow_shape.h"
#include "run_program.h"

namespace {

struct WriteFailureCase {
    const char* name;
    const char* path;
    std::string args;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class WriteFailure : public testing::TestWithParam<WriteFailureCase> {};

// /dev/full refuses every write with ENOSPC, as a full disk does.
TEST_P(WriteFailure, ExitsOneWithNothingOnStandardError)
{
    const ProgramRun run = runProgram(GetParam().path, splitArgs(GetParam().args), "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WriteFailure,
    testing::Values(WriteFailureCase{"flatsag", FLATSAG_PATH, "3 5 50 10 0 2"},
                    // The most elements, each line as wide as a line can be.
                    WriteFailureCase{"flatsagWidest", FLATSAG_PATH,
                                     std::to_string(maxElem) +
                                         " -1.7976931348623157e308 -1.7976931348623157e308 0 0 0"},
                    WriteFailureCase{"hangsag", HANGSAG_PATH, "5 10 2 0 0"}),
    [](const testing::TestParamInfo<WriteFailureCase>& info) { return std::string(info.param.name); });

// A pipe whose reader has gone ends the program by SIGPIPE, as it ends any
// filter, with nothing on standard error: a shell reports 128 + 13.
TEST_P(WriteFailure, ReaderGoneEndsBySigpipe)
{
    const ProgramRun run = runProgramReaderGone(GetParam().path, splitArgs(GetParam().args));
    EXPECT_EQ(run.status, 128 + SIGPIPE);
    EXPECT_EQ(run.err, "");
}

}  // namespace
