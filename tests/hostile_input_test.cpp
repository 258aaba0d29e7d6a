// Both programs run on thousands of generated argument lists. Every run must
// either succeed with output in the documented format holding only finite
// numbers, or fail with exactly one documented text, and never write to
// standard error (where a sanitizer would report).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bow_shape.h"
#include "program_texts.h"
#include "run_program.h"

namespace {

// The texts each program may end with other than its results.
struct ProgramTexts {
    const char* usage;
    const char* limit;
    const char* tooLarge;
    const char* outOfRange;
};

// Texts that stress the readers: the limits of a double and of a 32-bit
// integer, non-finite spellings, signs alone, hexadecimal and exponent forms,
// and the element limit, with leading zeros too, and the first count above it.
const std::string edgeTokens[] = {
    "", " ", "+", "-", ".", "-.", "e", "0x", "0x1p3", "-0x1.8p1", "0X10", "0x.8", "1e", "1e+",
    "1e308", "-1e308", "1e309", "1e999", "-1e999", "4.9e-324", "1e-320", "2.2250738585072014e-308",
    "1.7976931348623157e308", "-1.7976931348623157e308", "8.98846567431158e307",
    "nan", "-nan", "NaN(123)", "inf", "-inf", "INF", "infinity", "-Infinity",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296", "4294967297",
    "9223372036854775807", "9223372036854775808", "-9223372036854775809",
    "99999999999999999999999999", "0", "-0", "+0", std::string(20, '0') + std::to_string(maxElem),
    std::to_string(maxElem), std::to_string(maxElem + 1), "-1",
    "1", "2", " 3", "\t5", "3abc", "1,5", "1.5.5", "--1", "+-1", "0.5e1x",
};

std::string pick(std::mt19937& rng, int low, int high)
{
    return std::to_string(std::uniform_int_distribution<int>(low, high)(rng));
}

// A number a user might type, as "%g" text at some magnitude.
std::string plainNumber(std::mt19937& rng)
{
    char text[64];
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 4)(rng));
    const double value = std::uniform_real_distribution<double>(-1, 1)(rng) * magnitude;
    std::snprintf(text, sizeof text, "%.*g", std::uniform_int_distribution<int>(1, 17)(rng), value);
    return text;
}

// Bytes 1 to 255 at random: an argument can hold anything but NUL.
std::string randomText(std::mt19937& rng)
{
    std::string text(std::uniform_int_distribution<size_t>(0, 12)(rng), ' ');
    for (char& c : text) {
        c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    }
    return text;
}

std::string token(std::mt19937& rng, bool isCount)
{
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind < 3) {
        return edgeTokens[std::uniform_int_distribution<size_t>(0, std::size(edgeTokens) - 1)(rng)];
    }
    if (kind < 4) {
        return randomText(rng);
    }
    if (isCount) {
        return pick(rng, -3, maxElem + 6);
    }
    return plainNumber(rng);
}

// Fixed-point text with the given number of decimals: [-]digits.digits.
bool isFixed(const std::string& text, size_t decimals)
{
    size_t i = text[0] == '-' ? 1 : 0;
    const size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    if (i == digitsStart || i >= text.size() || text[i] != '.' || text.size() - i - 1 != decimals) {
        return false;
    }
    for (++i; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

std::string format(const char* conversion, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, conversion, value);
    return text;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> found;
    size_t i = 0;
    while ((i = line.find_first_not_of(' ', i)) != std::string::npos) {
        const size_t end = line.find(' ', i);
        found.push_back(line.substr(i, end - i));
        i = end;
    }
    return found;
}

std::vector<std::string> lines(const std::string& out)
{
    std::vector<std::string> found;
    size_t start = 0;
    size_t end;
    while ((end = out.find('\n', start)) != std::string::npos) {
        found.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    if (start != out.size()) {
        found.push_back("unterminated: " + out.substr(start));
    }
    return found;
}

bool isCount(const std::string& text)
{
    const size_t start = text[0] == '-' ? 1 : 0;
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// A count line, then per element eleven spaces and x, y and z as "%9.2f"
// with one depth throughout.
bool isPositionList(const std::string& out)
{
    const std::vector<std::string> rows = lines(out);
    if (rows.empty() || words(rows[0]).size() != 1 || !isCount(words(rows[0])[0])) {
        return false;
    }
    const int count = std::atoi(rows[0].c_str());
    char countLine[16];
    std::snprintf(countLine, sizeof countLine, "%2d", count);
    if (rows[0] != countLine || rows.size() != static_cast<size_t>(1 + (count > 0 ? count : 0))) {
        return false;
    }
    for (size_t e = 1; e < rows.size(); ++e) {
        const std::vector<std::string> xyz = words(rows[e]);
        if (xyz.size() != 3 || xyz[2] != words(rows[1])[2]) {
            return false;
        }
        std::string rebuilt = "          ";
        for (const std::string& value : xyz) {
            if (!isFixed(value, 2)) {
                return false;
            }
            rebuilt += " " + format("%9.2f", std::strtod(value.c_str(), nullptr));
        }
        if (rows[e] != rebuilt) {
            return false;
        }
    }
    return true;
}

// One row: " %2d" with the count, then " " and conversion for every value.
bool isRow(const std::string& row, const char* conversion, int* count)
{
    const std::vector<std::string> fields = words(row);
    if (fields.empty() || !isCount(fields[0])) {
        return false;
    }
    *count = std::atoi(fields[0].c_str());
    if (fields.size() != static_cast<size_t>(1 + (*count > 0 ? *count : 0))) {
        return false;
    }
    char countField[16];
    std::snprintf(countField, sizeof countField, " %2d", *count);
    std::string rebuilt = countField;
    for (size_t e = 1; e < fields.size(); ++e) {
        if (!isFixed(fields[e], 3)) {
            return false;
        }
        rebuilt += " " + format(conversion, std::strtod(fields[e].c_str(), nullptr));
    }
    return row == rebuilt;
}

// A depth row of "%7.3f" and a range row of "%07.3f", with one count.
bool isDepthAndRangeRows(const std::string& out)
{
    const std::vector<std::string> rows = lines(out);
    int depthCount = 0;
    int rangeCount = 0;
    return rows.size() == 2 && isRow(rows[0], "%7.3f", &depthCount) &&
           isRow(rows[1], "%07.3f", &rangeCount) && depthCount == rangeCount;
}

// The checkers must tell documented output from near misses.
struct CheckerCase {
    bool (*check)(const std::string&);
    const char* out;
    bool accepted;
};

TEST(HostileInputCheckers, AcceptOnlyTheDocumentedFormats)
{
    const CheckerCase cases[] = {
        {isPositionList,
         " 2\n                0.00      5.00     50.00\n              -10.00 123456.79     50.00\n",
         true},
        {isPositionList, "-3\n", true},
        {isPositionList, " 2\n                0.00      5.00     50.00\n", false},   // a line short
        {isPositionList, " 1\n                 nan      5.00     50.00\n", false},   // not finite
        {isPositionList, " 1\n                0.00      5.0      50.00\n", false},   // one decimal
        {isPositionList, " 1\n               0.00      5.00     50.00\n", false},    // ten spaces
        {isPositionList, " 1\n                0.00      5.00     50.00", false},      // no newline
        {isPositionList, "  1\n                0.00      5.00     50.00\n", false},  // wide count
        {isDepthAndRangeRows, "  2   0.000  -1.250\n  2 000.000 -02.000\n", true},
        {isDepthAndRangeRows, "  0\n  0\n", true},
        {isDepthAndRangeRows, "  2   0.000  -1.250\n  2 000.000 -2.000\n", false},  // unpadded
        {isDepthAndRangeRows, "  2   0.000     inf\n  2 000.000 000.000\n", false}, // not finite
        {isDepthAndRangeRows, "  2   0.000  -1.250\n  1 000.000\n", false},         // counts differ
        {isDepthAndRangeRows, "  1   0.000\n", false},                               // one row
    };
    for (const CheckerCase& c : cases) {
        EXPECT_EQ(c.check(c.out), c.accepted) << c.out;
    }
}

struct Target {
    const char* name;
    const char* path;
    int argCount;
    ProgramTexts texts;
    bool (*isResult)(const std::string&);
};

void PrintTo(const Target& t, std::ostream* os)
{
    *os << t.name;
}

class HostileInput : public testing::TestWithParam<Target> {};

TEST_P(HostileInput, EveryRunEndsInADocumentedWay)
{
    const Target& target = GetParam();
    std::mt19937 rng(4242);
    int results = 0;
    int failures[4] = {};
    for (int run = 0; run < 2500; ++run) {
        // Mostly the full argument list, sometimes too few or too many.
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        const int argCount = kind < 7   ? target.argCount
                             : kind < 9 ? std::uniform_int_distribution<int>(0, target.argCount - 1)(rng)
                                        : target.argCount + std::uniform_int_distribution<int>(1, 3)(rng);
        std::vector<std::string> args;
        for (int a = 0; a < argCount; ++a) {
            args.push_back(token(rng, a == 0));
        }

        const ProgramRun result = runProgram(target.path, args);
        std::string shown;
        for (const std::string& arg : args) {
            shown += " [" + arg + "]";
        }
        SCOPED_TRACE(target.name + shown);
        ASSERT_EQ(result.err, "");
        if (argCount < target.argCount) {
            ASSERT_EQ(result.status, 1);
            ASSERT_EQ(result.out, target.texts.usage);
            ++failures[0];
        } else if (result.status == 0) {
            ASSERT_TRUE(target.isResult(result.out)) << result.out;
            ++results;
        } else {
            ASSERT_EQ(result.status, 1) << result.out;
            const char* const messages[] = {target.texts.limit, target.texts.tooLarge,
                                            target.texts.outOfRange};
            int matched = 0;
            for (int m = 0; m < 3; ++m) {
                if (result.out == messages[m]) {
                    ++failures[1 + m];
                    ++matched;
                }
            }
            ASSERT_EQ(matched, 1) << result.out;
        }
    }
    // The draw must reach every way a run can end.
    EXPECT_GT(results, 200);
    for (int count : failures) {
        EXPECT_GT(count, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, HostileInput,
    testing::Values(Target{"flatsag", FLATSAG_PATH, 6,
                           {FLATSAG_USAGE, FLATSAG_LIMIT, FLATSAG_TOO_LARGE, FLATSAG_OUT_OF_RANGE},
                           isPositionList},
                    Target{"hangsag", HANGSAG_PATH, 5,
                           {HANGSAG_USAGE, HANGSAG_LIMIT, HANGSAG_TOO_LARGE, HANGSAG_OUT_OF_RANGE},
                           isDepthAndRangeRows}),
    [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
