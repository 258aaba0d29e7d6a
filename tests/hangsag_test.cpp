// hangsag run as a user runs it, on a table of argument lists: its depth and
// range rows byte for byte, its exit status, and nothing on standard error;
// every message, the element limit, and the widest rows there are.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bow_shape.h"
#include "program_texts.h"
#include "run_program.h"

namespace {

// The texts, as the program prints them; program_texts_test.cpp checks them
// by the forms they must have.
const char* const usage = HANGSAG_USAGE;
const char* const limit = HANGSAG_LIMIT;
const char* const tooLarge = HANGSAG_TOO_LARGE;
const char* const outOfRange = HANGSAG_OUT_OF_RANGE;

// The largest count laid out, maxElem, and the first one refused.
const std::string atTheLimit = std::to_string(maxElem);
const std::string aboveTheLimit = std::to_string(maxElem + 1);

// maxElem elements dr 10 apart take a bow up to 10 (n - 1)^2 / (4 (n - 2)),
// 10 * 63^2 / (4 * 62) = 160.04 for 64: this is that bound plus 0.01, to two
// decimals (160.05 for 64), a bow beyond it.
std::string bowBeyondTheBoundAtTheLimit()
{
    const double n = maxElem;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 10 * (n - 1) * (n - 1) / (4 * (n - 2)) + 0.01);
    return text;
}

class Hangsag : public testing::TestWithParam<ProgramCase> {};

TEST_P(Hangsag, PrintsExactly)
{
    expectRun(HANGSAG_PATH, GetParam());
}

// Each row is the count, then " %7.3f" depths or " %07.3f" ranges.
INSTANTIATE_TEST_SUITE_P(
    Runs, Hangsag,
    testing::Values(
        ProgramCase{"NoArguments", {}, usage, 1},
        ProgramCase{"FourArguments", splitArgs("5 10 2 0"), usage, 1},
        ProgramCase{"StraightDownFromZ0", splitArgs("5 10 2 0 0"),
                    "  5  10.000  12.000  14.000  16.000  18.000\n"
                    "  5 000.000 000.000 000.000 000.000 000.000\n",
                    0},
        ProgramCase{"SixthArgumentIgnored", splitArgs("5 10 2 0 0 junk"),
                    "  5  10.000  12.000  14.000  16.000  18.000\n"
                    "  5 000.000 000.000 000.000 000.000 000.000\n",
                    0},
        // Offsets 0 1.5 2 1.5 0; steps sqrt(97.75), sqrt(99.75), sqrt(99.75),
        // sqrt(97.75) below the first element.
        ProgramCase{"BowedStraightDown", splitArgs("5 0 10 0 2"),
                    "  5   0.000   9.887  19.874  29.862  39.749\n"
                    "  5 000.000 001.500 002.000 001.500 000.000\n",
                    0},
        ProgramCase{"NegativeBowSignAheadOfZeros", splitArgs("3 0 10 0 -2"),
                    "  3   0.000   9.798  19.596\n"
                    "  3 000.000 -02.000 000.000\n",
                    0},
        // Tilted a quarter turn the array lies level; cos(pi/2) leaves the
        // depths a rounding from 0.
        ProgramCase{"TiltNinety", splitArgs("3 0 10 90 0"),
                    "  3   0.000   0.000   0.000\n"
                    "  3 000.000 010.000 020.000\n",
                    0},
        // Turned the other way, the first range is -0 + -0: a negative zero.
        ProgramCase{"TiltMinusNinetyNegativeBow", splitArgs("3 0 10 -90 -2"),
                    "  3   0.000  -2.000   0.000\n"
                    "  3 -00.000 -09.798 -19.596\n",
                    0},
        ProgramCase{"NegativeSpacingRunsUp", splitArgs("2 0 -1.25 0 0"),
                    "  2   0.000  -1.250\n"
                    "  2 000.000 000.000\n",
                    0},
        // The example the usage text gives, worked through step by step
        // outside the program: chord, parabola, respacing, then the tilt.
        ProgramCase{"UsageExample", splitArgs("21 100. 5.62475 5.0 10."),
                    " 21 100.000 105.108 110.302 115.571 120.910 126.309 131.762 137.260"
                    " 142.798 148.367 153.961 159.572 165.194 170.818 176.439 182.049"
                    " 187.640 193.205 198.736 204.225 209.665\n"
                    " 21 000.000 002.354 004.515 006.482 008.254 009.830 011.211 012.395"
                    " 013.381 014.169 014.759 015.150 015.340 015.331 015.120 014.707"
                    " 014.092 013.274 012.252 011.026 009.594\n",
                    0},
        ProgramCase{"WideValues", splitArgs("2 -1234.5 1 0 0"),
                    "  2 -1234.500 -1233.500\n"
                    "  2 000.000 000.000\n",
                    0},
        // A single element sits at Z0 whatever the spacing, tilt and bow.
        ProgramCase{"SingleElement", splitArgs("1 7 10 30 3"),
                    "  1   7.000\n"
                    "  1 000.000\n",
                    0},
        ProgramCase{"ZeroSpacingNoBow", splitArgs("3 4 0 30 0"),
                    "  3   4.000   4.000   4.000\n"
                    "  3 000.000 000.000 000.000\n",
                    0},
        // The first element's coordinates are exact zeros with signs: its
        // along is 0 * dr, -0 for a negative dr, and its offset +0. At tilt
        // 180 sin is 1.2e-16 and cos -1, so the range is 1.2e-16 * -0 +
        // -1 * +0 = -0 + -0 = -0, and the depth -1 * -0 + -1.2e-16 * +0 =
        // +0 + -0 = +0. Were along +0, the range would be +0 + -0 = +0.
        ProgramCase{"OneElementNegativeSpacingTurnedHalfway", splitArgs("1 0 -10 180 0"),
                    "  1   0.000\n"
                    "  1 -00.000\n",
                    0},
        // The same first element in a bowed array: along -0 shrunk by the
        // positive ratio 0.98 stays -0, and u = -0 / -19.6 = +0 gives offset
        // +0. The others: depth = -along, range = 1.2e-16 * along - offset.
        ProgramCase{"ThreeElementsNegativeSpacingTurnedHalfway", splitArgs("3 0 -10 180 2"),
                    "  3   0.000   9.798  19.596\n"
                    "  3 -00.000 -02.000 -00.000\n",
                    0},
        // A spacing of -0 keeps every element at its nominal along e * -0 =
        // -0. At tilt 0 the depth is 1 * -0 + -0 * +0 = -0, and Z0 -0 keeps
        // it; the range is +0 * -0 + 1 * +0 = +0.
        ProgramCase{"AtTheLimitNegativeZeroSpacing", splitArgs(atTheLimit + " -0 -0 0 0"),
                    " " + rightAligned(atTheLimit, 2) + repeated("  -0.000", maxElem) + "\n " +
                        rightAligned(atTheLimit, 2) + repeated(" 000.000", maxElem) + "\n",
                    0},
        // Two elements: a bow below |dr| / sqrt(2) = 7.0711 leaves a chord, of
        // 10 - 2 * 7.07^2 / 10 = 0.00302, whose ends have offset 0 (-0 for a
        // negative bow); the respacing puts the second element |dr| from the
        // first, so the array hangs straight. A bow of 7.08 leaves a chord of
        // -0.0253, the other way from the span: no layout, for either sign.
        // At tilt 0 the range is +-0 * along + offset.
        ProgramCase{"TwoElementsBowWithinTheBound", splitArgs("2 0 10 0 7.07"),
                    "  2   0.000  10.000\n"
                    "  2 000.000 000.000\n",
                    0},
        ProgramCase{"TwoElementsNegativeBowWithinTheBound", splitArgs("2 0 10 0 -7.07"),
                    "  2   0.000  10.000\n"
                    "  2 000.000 000.000\n",
                    0},
        ProgramCase{"TwoElementsNegativeSpacingWithinTheBound", splitArgs("2 0 -10 0 7.07"),
                    "  2   0.000 -10.000\n"
                    "  2 000.000 000.000\n",
                    0},
        ProgramCase{"TwoElementsBothNegativeWithinTheBound", splitArgs("2 0 -10 0 -7.07"),
                    "  2   0.000 -10.000\n"
                    "  2 -00.000 -00.000\n",
                    0},
        ProgramCase{"TwoElementsBowBeyondTheBound", splitArgs("2 0 10 0 7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeBowBeyondTheBound", splitArgs("2 0 10 0 -7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeSpacingBeyondTheBound", splitArgs("2 0 -10 0 7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsBothNegativeBeyondTheBound", splitArgs("2 0 -10 0 -7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsFarBeyondTheBound", splitArgs("2 0 10 0 100"), tooLarge, 1},
        // The chord -7.1e231 is finite, its ratio to the span 2.8e-246 not.
        ProgramCase{"ChordRatioOverflows", splitArgs("29 0 1e-247 0 1e-7"), tooLarge, 1},
        // The bow's square overflows: the chord is infinite, out of range.
        ProgramCase{"BowSquareOverflows", splitArgs("2 0 1e300 0 1e200"), outOfRange, 1},
        // A bow 10^130 times a tiny spacing: its square underflows to 0 and
        // leaves the chord equal to the span, yet the bow is far beyond
        // |dr| / sqrt(2).
        ProgramCase{"TwoElementsBowSquareUnderflows", splitArgs("2 100 1e-300 0 1e-170"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeBowSquareUnderflows", splitArgs("2 100 1e-300 0 -1e-170"), tooLarge, 1},
        // The bow's square, 1e100, is finite, but 2 bow^2 / dr overflows:
        // the bow is too large, no square out of range.
        ProgramCase{"TwoElementsShorteningOverflows", splitArgs("2 0 1e-260 0 1e50"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeShorteningOverflows", splitArgs("2 0 1e-260 0 -1e50"), tooLarge, 1},
        // A bow a fifth of a tiny negative spacing fits: its square underflows
        // to 0, the chord is the span, both offsets are 0 (-0 for a negative
        // bow), and the second element sits |dr| from the first, at along
        // -1e-300. At tilt 0 the depth is along + -0 * offset + Z0: +0 for
        // the first element (along -0 plus a zero of either sign, then Z0
        // +0), -1e-300 for the second, which prints -0.000. The range is
        // +0 * along + offset, and +0 * along is -0 for a negative along:
        // -0 + -0 = -0 where the bow is negative too, +0 where it is not.
        ProgramCase{"TwoElementsTinyNegativeSpacingSmallerBow", splitArgs("2 0 -1e-300 0 2e-301"),
                    "  2   0.000  -0.000\n"
                    "  2 000.000 000.000\n",
                    0},
        ProgramCase{"TwoElementsTinyNegativeSpacingSmallerNegativeBow", splitArgs("2 0 -1e-300 0 -2e-301"),
                    "  2   0.000  -0.000\n"
                    "  2 -00.000 -00.000\n",
                    0},
        // Two elements with a bow of 0.533 |dr|, inside the bound: bow^2
        // rounds up to the least subnormal, and the chord that leaves runs
        // the other way, yet the bow's size decides. The elements hang
        // straight, at along 0 and dr (3e-162), offsets 0 with the bow's
        // sign, and print as the pair above does: the second depth -0.000
        // for a negative dr, the ranges -00.000 where dr and bow are both
        // negative.
        ProgramCase{"TwoElementsChordRunsTheOtherWay", splitArgs("2 0 3e-162 0 1.6e-162"),
                    "  2   0.000   0.000\n"
                    "  2 000.000 000.000\n",
                    0},
        ProgramCase{"TwoElementsChordRunsTheOtherWayNegativeBow", splitArgs("2 0 3e-162 0 -1.6e-162"),
                    "  2   0.000   0.000\n"
                    "  2 000.000 000.000\n",
                    0},
        ProgramCase{"TwoElementsChordRunsTheOtherWayNegativeSpacing", splitArgs("2 0 -3e-162 0 1.6e-162"),
                    "  2   0.000  -0.000\n"
                    "  2 000.000 000.000\n",
                    0},
        ProgramCase{"TwoElementsChordRunsTheOtherWayBothNegative", splitArgs("2 0 -3e-162 0 -1.6e-162"),
                    "  2   0.000  -0.000\n"
                    "  2 -00.000 -00.000\n",
                    0},
        // dr 2^-536 and bow 1.3 * 2^-537, 0.65 |dr|: the rounded bow^2 leaves
        // a chord of exactly 0. From Z0 100 at tilt 90: depth 100 + 6.1e-17
        // * along - 1 * offset = 100, range 1 * along + 6.1e-17 * offset, at
        // most 4.4e-162.
        ProgramCase{"TwoElementsChordOfZeroTilted",
                    splitArgs("2 100 4.445517498970155e-162 90 2.889586374330601e-162"),
                    "  2 100.000 100.000\n"
                    "  2 000.000 000.000\n",
                    0},
        // Beyond the bound at that scale: 0.733 |dr|.
        ProgramCase{"TwoElementsTinyBowBeyondTheBound", splitArgs("2 0 -3e-162 0 -2.2e-162"), tooLarge, 1},
        // dr 0.875 * 2^-537 and bow 0x1.3cc8a99af5453p-538, whose squares,
        // once the power of two is taken out, are 49/64 and 49/128 to the
        // bit (see the model's tests): on the bound, no chord. One step
        // below it, the elements hang straight.
        ProgramCase{"TwoElementsScaledSquareOnTheBound",
                    splitArgs("2 0 -1.9449139057994428e-162 0 -1.3752618116148e-162"), tooLarge, 1},
        ProgramCase{"TwoElementsOneStepBelowTheScaledBound",
                    splitArgs("2 0 1.9449139057994428e-162 0 1.3752618116147999e-162"),
                    "  2   0.000   0.000\n"
                    "  2 000.000 000.000\n",
                    0},
        // A bow whose square overflows, beyond the bound: the chord is
        // infinite, not judged, and the coordinates are not numbers.
        ProgramCase{"ThreeElementsBowSquareOverflows", splitArgs("3 0 -1 0 -1e200"), outOfRange, 1},
        // A tiny spacing and five elements with a bow of 2 |dr|, within the
        // chord's bound of 4 / sqrt(2) |dr| but not the rises' of 16/12 |dr|:
        // the first rise, 1.5e-170, is larger than |dr|, though both squares
        // underflow to 0.
        ProgramCase{"TinySpacingBowBetweenTheBounds", splitArgs("5 0 -1e-170 0 -2e-170"), tooLarge, 1},
        ProgramCase{"ZeroCount", splitArgs("0 10 2 0 0"), "  0\n  0\n", 0},
        // A count of 0 lays nothing out, so nothing is too large for it.
        ProgramCase{"ZeroCountWhereTheChordWouldBeZero", splitArgs("0 0 -3.181980515339464 0 2.25"),
                    "  0\n  0\n", 0},
        ProgramCase{"NegativeCount", splitArgs("-3 10 2 0 0"), " -3\n -3\n", 0},
        ProgramCase{"AboveLimit", splitArgs(aboveTheLimit + " 0 1 0 0"), limit, 1},
        // atoi would wrap these counts to 1 and to -1.
        ProgramCase{"CountAbove32Bits", splitArgs("4294967297 0 1 0 0"), limit, 1},
        ProgramCase{"CountBelow32Bits", splitArgs("-4294967297 0 1 0 0"),
                    " -2147483648\n -2147483648\n", 0},
        ProgramCase{"ZeroSpacingWithBow", splitArgs("3 0 0 0 1"), tooLarge, 1},
        // A bow 100,000 times a tiny spacing is refused, though both squares
        // underflow to 0; a bow within it still gives two rows.
        ProgramCase{"TinySpacingFarLargerBow", splitArgs("3 0 1e-170 0 1e-165"), tooLarge, 1},
        ProgramCase{"TinySpacingSmallerBow", splitArgs("3 0 1e-170 0 1e-171"),
                    "  3   0.000   0.000   0.000\n"
                    "  3 000.000 000.000 000.000\n",
                    0},
        ProgramCase{"RiseAboveSpacing", splitArgs("3 0 10 0 10.01"), tooLarge, 1},
        ProgramCase{"AtTheLimitBowBeyondTheBound",
                    splitArgs(atTheLimit + " 0 10 0 " + bowBeyondTheBoundAtTheLimit()), tooLarge, 1},
        ProgramCase{"ZeroChord", splitArgs("3 0 1.590990257669732 0 2.25"), tooLarge, 1},
        ProgramCase{"NanZ0", splitArgs("3 nan 10 0 2"), outOfRange, 1},
        ProgramCase{"InfSpacing", splitArgs("3 0 inf 0 2"), outOfRange, 1},
        ProgramCase{"MinusInfTilt", splitArgs("3 0 10 -inf 2"), outOfRange, 1},
        ProgramCase{"HugeBow", splitArgs("3 0 10 0 1e999"), outOfRange, 1},
        ProgramCase{"NonFiniteWithZeroCount", splitArgs("0 nan 10 0 0"), outOfRange, 1},
        ProgramCase{"LimitBeforeNonFinite", splitArgs(aboveTheLimit + " nan 10 0 2"), limit, 1},
        // dr^2 overflows, and so does tilt * pi.
        ProgramCase{"SquareOverflows", splitArgs("2 0 1e200 0 0"), outOfRange, 1},
        ProgramCase{"TiltOverflows", splitArgs("2 0 1 1e308 0"), outOfRange, 1}),
    caseName);

// The README's table of the largest bows at dr 1 holds on both sides.
TEST(HangsagLargestBow, ReadmeTableHoldsOnBothSides)
{
    expectLargestBowTable(README_PATH, HANGSAG_PATH, tooLarge,
                          [](const std::string& n, const std::string& bow) { return n + " 0 1 0 " + bow; });
}

// The square root of the respacing is pow(x, 0.5), as the README says, and
// not a correctly rounded sqrt: here the two differ in the last bit, and the
// range of element 39 prints -12465861186.701 (-12465861186.7015 before
// rounding, by the model's steps carried out with pow), where sqrt would
// give -12465861186.702.
TEST(HangsagSquareRoot, IsPowOfOneHalf)
{
    const ProgramRun run = runProgram(
        HANGSAG_PATH, splitArgs("54 -86.95832404717453 365076156.18948305 -112.16513714735831 4888274497.586868"));
    ASSERT_EQ(run.status, 0) << run.out;
    const size_t rangeRow = run.out.find('\n') + 1;
    const std::vector<std::string> ranges = splitArgs(run.out.substr(rangeRow, run.out.size() - rangeRow - 1));
    ASSERT_EQ(ranges.size(), 1u + 1 + 54) << run.out;  // the leading space, the count, the ranges
    EXPECT_EQ(ranges[2 + 39], "-12465861186.701") << README_PATH << " says so";
}

// A straight array of maxElem elements, the most there can be, at tilt 0
// hangs at depths Z0 + e * dr, all at range 0.
TEST(HangsagLimit, AtTheLimitAccepted)
{
    std::string depths = " " + rightAligned(atTheLimit, 2);
    std::string ranges = " " + rightAligned(atTheLimit, 2);
    for (int e = 0; e < maxElem; ++e) {
        depths += " " + rightAligned(std::to_string(e) + ".000", 7);
        ranges += " 000.000";
    }
    expectRun(HANGSAG_PATH, {"AtTheLimit", splitArgs(atTheLimit + " 0 1 0 0"), depths + "\n" + ranges + "\n", 0});
}

// The widest depth row there can be, written whole: with dr 0 and no bow all
// maxElem elements hang at Z0, the largest negative double.
TEST(HangsagLimit, WidestRowsWrittenWhole)
{
    std::string depths = " " + rightAligned(atTheLimit, 2);
    std::string ranges = " " + rightAligned(atTheLimit, 2);
    for (int e = 0; e < maxElem; ++e) {
        depths += std::string(" -") + largestDouble + ".000";
        ranges += " 000.000";
    }
    expectRun(HANGSAG_PATH, {"Widest", splitArgs(atTheLimit + " -1.7976931348623157e308 0 0 0"),
                             depths + "\n" + ranges + "\n", 0});
}

}  // namespace
