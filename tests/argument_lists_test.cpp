// The argument lists on which every other build is compared with the native
// programs (argument_lists.txt) hold the runs that stand at the element
// limit: the most elements, the widest list and the first count refused.
// Their counts are written out there, as every reader of the file takes
// them, and must be maxElem and maxElem + 1: a change of maxElem fails here
// until they follow it, so that the other builds go on being compared at
// the limit.
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "bow_shape.h"

namespace {

// The lines of the file that are runs, as written.
std::set<std::string> runsIn(const char* path)
{
    std::set<std::string> runs;
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("flatsag", 0) == 0 || line.rfind("hangsag", 0) == 0) {
            runs.insert(line);
        }
    }
    return runs;
}

struct LimitRun {
    const char* what;
    const char* program;
    int count;
    const char* rest;  // the arguments after the count
};

void PrintTo(const LimitRun& r, std::ostream* os)
{
    *os << r.what;
}

class ArgumentLists : public testing::TestWithParam<LimitRun> {};

TEST_P(ArgumentLists, HoldTheRunAtTheLimit)
{
    const LimitRun& r = GetParam();
    const std::string run = std::string(r.program) + " " + std::to_string(r.count) + " " + r.rest;
    EXPECT_EQ(runsIn(ARGUMENT_LISTS_PATH).count(run), 1u)
        << ARGUMENT_LISTS_PATH << " lacks \"" << run << "\": its runs at the element limit must follow maxElem ("
        << maxElem << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Limit, ArgumentLists,
    testing::Values(LimitRun{"FlatsagAtTheLimit", "flatsag", maxElem, "0 10 1 0 0"},
                    LimitRun{"HangsagAtTheLimit", "hangsag", maxElem, "0 1 0 0"},
                    LimitRun{"FlatsagAboveTheLimit", "flatsag", maxElem + 1, "0 10 1 0 0"},
                    LimitRun{"HangsagAboveTheLimit", "hangsag", maxElem + 1, "0 10 1 0"},
                    LimitRun{"FlatsagWidestList", "flatsag", maxElem,
                             "-1.7976931348623157e308 -1.7976931348623157e308 0 0 0"},
                    LimitRun{"HangsagNegativeZerosAtTheLimit", "hangsag", maxElem, "-0 -0 0 0"}),
    [](const testing::TestParamInfo<LimitRun>& info) { return std::string(info.param.what); });

}  // namespace
