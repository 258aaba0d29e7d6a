// The output writer must give exactly the bytes of the printf conversion
// each append stands for. It is checked against snprintf on millions of
// values: random bit patterns (every finite double, subnormals to the
// largest, and the infinities and NaNs among them), everyday magnitudes,
// exact ties at two and three decimals and their neighbours, and the zeros.
#include "output_buffer.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// How many doubles the differential tests draw in all (set from CMake; the
// sanitizer build draws fewer).
constexpr long totalValues = WRITER_TEST_VALUES;

OutputBuffer out;

std::string written()
{
    return std::string(out.text, out.length);
}

void reset()
{
    out.length = 0;
    out.overflow = false;
}

// One printf conversion of a double the programs use, and the append that
// stands for it.
struct Conversion {
    const char* format;
    void (*append)(OutputBuffer&, double, int, int);
    int width;
    int precision;
};

const Conversion conversions[] = {
    {"%9.2f", appendFixed, 9, 2},
    {"%7.3f", appendFixed, 7, 3},
    {"%07.3f", appendZeroPaddedFixed, 7, 3},
};

// Compares every conversion on value; counts and reports mismatches.
void compare(double value, long* mismatches)
{
    char expected[512];
    for (const Conversion& c : conversions) {
        std::snprintf(expected, sizeof expected, c.format, value);
        reset();
        c.append(out, value, c.width, c.precision);
        ASSERT_FALSE(out.overflow) << c.format << " of " << std::hexfloat << value;
        if (out.length != std::strlen(expected) || std::memcmp(out.text, expected, out.length) != 0) {
            if (++*mismatches <= 10) {
                ADD_FAILURE() << c.format << " of " << std::hexfloat << value << ": snprintf gives \""
                              << expected << "\", the writer \"" << written() << "\"";
            }
        }
    }
}

double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A quarter of the values; snprintf is slow on the long ones, so they are
// drawn in shards that CTest can run side by side.
constexpr int randomShards = 4;

class RandomBitPatterns : public testing::TestWithParam<int> {};

TEST_P(RandomBitPatterns, MatchSnprintf)
{
    std::mt19937_64 rng(GetParam());
    long mismatches = 0;
    for (long i = 0; i < totalValues / 4 / randomShards; ++i) {
        compare(fromBits(rng()), &mismatches);
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(OutputBufferDifferential, RandomBitPatterns,
                         testing::Range(0, randomShards));

TEST(OutputBufferDifferential, EverydayMagnitudes)
{
    std::mt19937_64 rng(randomShards);
    std::uniform_real_distribution<double> exponent(-4, 6);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    long mismatches = 0;
    for (long i = 0; i < totalValues * 35 / 100; ++i) {
        compare(mantissa(rng) * std::pow(10.0, exponent(rng)), &mismatches);
    }
    EXPECT_EQ(mismatches, 0);
}

// k/8 ends in .125, .375, .625 or .875 for odd k, a tie at two decimals; k/16
// a tie at three; k/1024 an exact binary fraction of ten decimals. Each is
// checked with its neighbours one ulp either side, which must round away
// from the tie.
TEST(OutputBufferDifferential, TiesAndTheirNeighbours)
{
    std::mt19937_64 rng(randomShards + 1);
    std::uniform_int_distribution<int> bits(1, 40);
    const double denominators[] = {8, 16, 1024};
    long mismatches = 0;
    for (long i = 0; i < totalValues * 40 / 100 / 3; ++i) {
        // Numerators of every size up to 2^40, so ties near 0 come up as
        // often as large ones.
        const std::int64_t limit = std::int64_t{1} << bits(rng);
        const std::int64_t numerator = std::uniform_int_distribution<std::int64_t>(-limit, limit)(rng);
        const double tie = static_cast<double>(numerator) / denominators[i % 3];
        compare(tie, &mismatches);
        compare(std::nextafter(tie, -INFINITY), &mismatches);
        compare(std::nextafter(tie, INFINITY), &mismatches);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(OutputBufferDifferential, SpecialValues)
{
    const double values[] = {
        0.0, -0.0, 0.005, -0.005, 0.0005, -0.0005, 0.125, -0.125, 0.0625, -0.0625,
        0.995, 9.995, 99.995, 999.9995, 999999.995, -999999.995,
        DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MAX, -DBL_MAX, DBL_EPSILON,
        INFINITY, -INFINITY, std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
        -std::numeric_limits<double>::signaling_NaN(),
    };
    long mismatches = 0;
    for (const double value : values) {
        compare(value, &mismatches);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(OutputBufferDifferential, IntegersRightAligned)
{
    char expected[32];
    long mismatches = 0;
    auto check = [&](int value) {
        std::snprintf(expected, sizeof expected, "%2d", value);
        reset();
        appendInt(out, value, 2);
        if (written() != expected && ++mismatches <= 10) {
            ADD_FAILURE() << "%2d of " << value << ": snprintf gives \"" << expected
                          << "\", the writer \"" << written() << "\"";
        }
    };
    for (int value = -1000; value <= 1000; ++value) {
        check(value);
    }
    const int edges[] = {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX};
    for (const int value : edges) {
        check(value);
    }
    std::mt19937 rng(randomShards + 2);
    for (int i = 0; i < 100000; ++i) {
        check(static_cast<int>(rng()));
    }
    EXPECT_EQ(mismatches, 0);
}

// A literal goes in as it stands, and appends follow one another.
TEST(OutputBuffer, AppendsInOrder)
{
    reset();
    appendText(out, " ");
    appendInt(out, -3, 2);
    appendText(out, "\n");
    appendZeroPaddedFixed(out, -2, 7, 3);
    appendText(out, "           ");
    appendFixed(out, 14.8, 9, 2);
    EXPECT_EQ(written(), " -3\n" "-02.000" "           " "    14.80");
    EXPECT_FALSE(out.overflow);
}

// What does not fit is refused whole, later appends add nothing, and the
// buffer is then never written.
TEST(OutputBuffer, OverflowIsReportedNotTruncated)
{
    reset();
    out.length = outputCapacity - 4;
    appendFixed(out, 12.5, 9, 2);  // "    12.50" would need nine
    EXPECT_TRUE(out.overflow);
    EXPECT_EQ(out.length, outputCapacity - 4);
    appendText(out, "x");
    EXPECT_EQ(out.length, outputCapacity - 4);
    EXPECT_FALSE(writeOutput(out));

    reset();
    out.length = outputCapacity - 2;
    appendFixed(out, 1, 0, 2);  // "1.00" is four: the digits alone do not fit
    EXPECT_TRUE(out.overflow);

    reset();
    out.length = outputCapacity - 1;
    appendInt(out, 5, 2);  // " 5": the digit fits, its padding does not
    EXPECT_TRUE(out.overflow);
}

// An append that exactly fills the buffer is taken whole; one that needs a
// single byte more is refused. Each capacity comparison is checked at both
// ends: the literal's, the digits' and the padding's.
struct CapacityCase {
    const char* name;
    std::size_t size;                 // bytes the append writes
    void (*append)(OutputBuffer&);
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class OutputBufferCapacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(OutputBufferCapacity, ExactFitTakenOneByteMoreRefused)
{
    const CapacityCase& c = GetParam();
    reset();
    out.length = outputCapacity - c.size;
    c.append(out);
    EXPECT_FALSE(out.overflow);
    EXPECT_EQ(out.length, outputCapacity);

    reset();
    out.length = outputCapacity - c.size + 1;
    c.append(out);
    EXPECT_TRUE(out.overflow);
    EXPECT_EQ(out.length, outputCapacity - c.size + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, OutputBufferCapacity,
    testing::Values(
        CapacityCase{"Literal", 11, [](OutputBuffer& b) { appendText(b, "           "); }},
        // "12.50": five digits, no padding.
        CapacityCase{"DigitsOnly", 5, [](OutputBuffer& b) { appendFixed(b, 12.5, 0, 2); }},
        // "    12.50": five digits and four spaces of padding.
        CapacityCase{"DigitsAndPadding", 9, [](OutputBuffer& b) { appendFixed(b, 12.5, 9, 2); }},
        CapacityCase{"ZeroPadded", 7, [](OutputBuffer& b) { appendZeroPaddedFixed(b, -2, 7, 3); }},
        CapacityCase{"Infinity", 9, [](OutputBuffer& b) { appendFixed(b, -INFINITY, 9, 2); }},
        // "-inf" and "nan" unpadded: the spelling itself fits or does not.
        CapacityCase{"InfinitySpellingOnly", 4, [](OutputBuffer& b) { appendFixed(b, -INFINITY, 0, 2); }},
        CapacityCase{"NanSpellingOnly", 3,
                     [](OutputBuffer& b) { appendFixed(b, std::numeric_limits<double>::quiet_NaN(), 0, 2); }},
        CapacityCase{"Integer", 2, [](OutputBuffer& b) { appendInt(b, 5, 2); }},
        // "-123" is wider than its two columns: the digits fit or do not.
        CapacityCase{"IntegerDigitsOnly", 4, [](OutputBuffer& b) { appendInt(b, -123, 2); }}),
    [](const testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

}  // namespace
