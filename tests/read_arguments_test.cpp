// The readers of the command line's numbers, on the texts where C libraries
// part ways: signs of zero, hexadecimal, infinities and NaNs in any case,
// trailing text, and a sign with nothing after it; and how much of each text
// the number is read from, which is what tells a text read only in part.
#include "read_arguments.h"

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct CountCase {
    const char* text;
    int count;
    int used;  // characters the count is read from, 0 where there is none
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadCount : public testing::TestWithParam<CountCase> {};

TEST_P(ReadCount, ReadsAsAtoiWithoutWrapping)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(readCount(c.text), c.count);
    const char* end = nullptr;
    EXPECT_EQ(readCount(c.text, &end), c.count);
    EXPECT_EQ(end - c.text, c.used);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCount,
    testing::Values(CountCase{"27", 27, 2}, CountCase{" \t+5", 5, 4}, CountCase{"-3", -3, 2},
                    // Decimal digits only: the rest is trailing text.
                    CountCase{"3.9", 3, 1}, CountCase{"0x40", 0, 1}, CountCase{"1e2", 1, 1},
                    CountCase{"3abc", 3, 1}, CountCase{"", 0, 0}, CountCase{"many", 0, 0},
                    CountCase{"-", 0, 0}, CountCase{"--5", 0, 0}, CountCase{"+-5", 0, 0},
                    // Fullwidth digits are not digits.
                    CountCase{"\xef\xbc\x95", 0, 0},
                    CountCase{"2147483647", INT_MAX, 10}, CountCase{"-2147483648", INT_MIN, 11},
                    // Beyond 32 bits the count saturates, where atoi would wrap.
                    CountCase{"2147483648", INT_MAX, 10}, CountCase{"4294967297", INT_MAX, 10},
                    CountCase{"-4294967297", INT_MIN, 11},
                    CountCase{"99999999999999999999999", INT_MAX, 23}));

struct RealCase {
    const char* text;
    double value;  // NaN for any NaN
    int used;      // characters the value is read from, 0 where there is none
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadReal : public testing::TestWithParam<RealCase> {};

TEST_P(ReadReal, ReadsAsStrtodWithPlusZeroForNoNumber)
{
    const RealCase& c = GetParam();
    const char* end = nullptr;
    const double value = readReal(c.text, &end);
    EXPECT_EQ(end - c.text, c.used);
    if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(value)) << value;
        return;
    }
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << "the sign of " << value;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadReal,
    testing::Values(
        RealCase{"7.89125", 7.89125, 7}, RealCase{" \t-1.5e1", -15, 8}, RealCase{"+.5", 0.5, 3},
        // The signs of zero.
        RealCase{"0", 0.0, 1}, RealCase{"-0", -0.0, 2}, RealCase{"+0", 0.0, 2}, RealCase{"-0.0e5", -0.0, 6},
        // Hexadecimal, with and without an exponent.
        RealCase{"0x1p3", 8, 5}, RealCase{"-0x1.8p1", -3, 8}, RealCase{"0X10", 16, 4}, RealCase{"0x.8", 0.5, 4},
        RealCase{"0x", 0.0, 1},
        // Infinities and NaNs, in any case.
        RealCase{"inf", INFINITY, 3}, RealCase{"-INF", -INFINITY, 4}, RealCase{"Infinity", INFINITY, 8},
        RealCase{"-iNfInItY", -INFINITY, 9}, RealCase{"1e999", INFINITY, 5}, RealCase{"-1e999", -INFINITY, 6},
        RealCase{"nan", NAN, 3}, RealCase{"NaN", NAN, 3}, RealCase{"-NAN", NAN, 4}, RealCase{"nan(123)", NAN, 8},
        // Trailing text is ignored, and there is no Fortran exponent.
        RealCase{"1.5abc", 1.5, 3}, RealCase{"1e5x", 1e5, 3}, RealCase{"1d5", 1, 1}, RealCase{"1e", 1, 1},
        RealCase{"1e+", 1, 1}, RealCase{"3,5", 3, 1}, RealCase{"1.5.5", 1.5, 3},
        // Nothing converts: +0, whatever sign comes first.
        RealCase{"", 0.0, 0}, RealCase{"x", 0.0, 0}, RealCase{"-x", 0.0, 0}, RealCase{"--1", 0.0, 0},
        RealCase{"- 5", 0.0, 0}, RealCase{"-", 0.0, 0}, RealCase{"+", 0.0, 0}, RealCase{".", 0.0, 0},
        RealCase{"-.", 0.0, 0}, RealCase{"+-1", 0.0, 0}, RealCase{"-e5", 0.0, 0},
        // Fullwidth digits and dashes are not numbers.
        RealCase{"\xef\xbc\x95", 0.0, 0}, RealCase{"\xe2\x80\x90" "5", 0.0, 0}));

}  // namespace
