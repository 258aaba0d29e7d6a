// flatsag run as a user runs it, on a table of argument lists: its
// position list byte for byte, its exit status, and nothing on standard
// error; every message, the element limit, and the widest list there is.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "bow_shape.h"
#include "program_texts.h"
#include "run_program.h"

namespace {

// The texts, as the program prints them; program_texts_test.cpp checks them
// by the forms they must have.
const char* const usage = FLATSAG_USAGE;
const char* const limit = FLATSAG_LIMIT;
const char* const tooLarge = FLATSAG_TOO_LARGE;
const char* const outOfRange = FLATSAG_OUT_OF_RANGE;

// The largest count laid out, maxElem, and the first one refused.
const std::string atTheLimit = std::to_string(maxElem);
const std::string aboveTheLimit = std::to_string(maxElem + 1);

class Flatsag : public testing::TestWithParam<ProgramCase> {};

TEST_P(Flatsag, PrintsExactly)
{
    expectRun(FLATSAG_PATH, GetParam());
}

// Element lines are eleven spaces, then x, y and z in nine columns each.
INSTANTIATE_TEST_SUITE_P(
    Runs, Flatsag,
    testing::Values(
        ProgramCase{"NoArguments", {}, usage, 1},
        ProgramCase{"FiveArguments", splitArgs("3 5 50 10 0"), usage, 1},
        // Offsets 0 2 0 become x; y is 5 + 0, sqrt(96) and 2 sqrt(96).
        ProgramCase{"BowedAtBearingZero", splitArgs("3 5 50 10 0 2"),
                    " 3\n"
                    "                0.00      5.00     50.00\n"
                    "                2.00     14.80     50.00\n"
                    "                0.00     24.60     50.00\n",
                    0},
        ProgramCase{"SeventhArgumentIgnored", splitArgs("3 5 50 10 0 2 junk"),
                    " 3\n"
                    "                0.00      5.00     50.00\n"
                    "                2.00     14.80     50.00\n"
                    "                0.00     24.60     50.00\n",
                    0},
        // Numeric prefixes, exponent and hexadecimal forms read as atoi/atof do.
        ProgramCase{"ArgumentsReadByPrefix", splitArgs("3abc 5xyz 50 1e1 0 0x2"),
                    " 3\n"
                    "                0.00      5.00     50.00\n"
                    "                2.00     14.80     50.00\n"
                    "                0.00     24.60     50.00\n",
                    0},
        // A negative bow gives offsets -0 -2 -0, and x keeps their signs.
        ProgramCase{"NegativeBow", splitArgs("3 0 50 10 0 -2"),
                    " 3\n"
                    "               -0.00      0.00     50.00\n"
                    "               -2.00      9.80     50.00\n"
                    "               -0.00     19.60     50.00\n",
                    0},
        // A quarter turn takes +y to -x; cos(pi/2) leaves y a rounding from 0.
        ProgramCase{"BearingNinety", splitArgs("3 0 50 10 90 0"),
                    " 3\n"
                    "                0.00      0.00     50.00\n"
                    "              -10.00      0.00     50.00\n"
                    "              -20.00      0.00     50.00\n",
                    0},
        // A quarter turn of the bowed array: x = cos θ offset - sin θ along
        // = -along, 0, -sqrt(96), -2 sqrt(96), and y = cos θ along + sin θ
        // offset, the offsets 0, 2, 0 plus along times cos θ = 6.1e-17, a
        // rounding from 0. Were the sin θ offset term subtracted, the middle
        // y would be -2.00.
        ProgramCase{"BowedAtBearingNinety", splitArgs("3 0 50 10 90 2"),
                    " 3\n"
                    "                0.00      0.00     50.00\n"
                    "               -9.80      2.00     50.00\n"
                    "              -19.60      0.00     50.00\n",
                    0},
        ProgramCase{"StraightFromY0", splitArgs("5 10 20 2 0 0"),
                    " 5\n"
                    "                0.00     10.00     20.00\n"
                    "                0.00     12.00     20.00\n"
                    "                0.00     14.00     20.00\n"
                    "                0.00     16.00     20.00\n"
                    "                0.00     18.00     20.00\n",
                    0},
        // The example the usage text gives, worked through step by step
        // outside the program: chord, parabola, respacing, then the turn.
        ProgramCase{"UsageExample", splitArgs("27 0. 213. 7.89125 34.5 15."),
                    "27\n"
                    "                0.00      0.00    213.00\n"
                    "               -2.46      7.50    213.00\n"
                    "               -5.10     14.94    213.00\n"
                    "               -7.90     22.31    213.00\n"
                    "              -10.88     29.62    213.00\n"
                    "              -14.02     36.86    213.00\n"
                    "              -17.33     44.02    213.00\n"
                    "              -20.80     51.11    213.00\n"
                    "              -24.43     58.12    213.00\n"
                    "              -28.22     65.04    213.00\n"
                    "              -32.16     71.87    213.00\n"
                    "              -36.26     78.62    213.00\n"
                    "              -40.51     85.27    213.00\n"
                    "              -44.91     91.82    213.00\n"
                    "              -49.45     98.27    213.00\n"
                    "              -54.13    104.62    213.00\n"
                    "              -58.96    110.86    213.00\n"
                    "              -63.93    117.00    213.00\n"
                    "              -69.04    123.01    213.00\n"
                    "              -74.28    128.91    213.00\n"
                    "              -79.65    134.69    213.00\n"
                    "              -85.15    140.35    213.00\n"
                    "              -90.78    145.88    213.00\n"
                    "              -96.54    151.28    213.00\n"
                    "             -102.42    156.54    213.00\n"
                    "             -108.42    161.67    213.00\n"
                    "             -114.54    166.65    213.00\n",
                    0},
        ProgramCase{"NegativeSpacing", splitArgs("3 -5 50 -10 0 2"),
                    " 3\n"
                    "                0.00     -5.00     50.00\n"
                    "                2.00    -14.80     50.00\n"
                    "                0.00    -24.60     50.00\n",
                    0},
        // Y0 turns with the figure: at bearing 45 the first element of a
        // single-element array is at (-7 sin 45, 7 cos 45).
        ProgramCase{"SingleElementTurnsWithY0", splitArgs("1 7 30 10 45 3"),
                    " 1\n"
                    "               -4.95      4.95     30.00\n",
                    0},
        ProgramCase{"ZeroSpacingNoBow", splitArgs("3 2 5 0 0 0"),
                    " 3\n"
                    "                0.00      2.00      5.00\n"
                    "                0.00      2.00      5.00\n"
                    "                0.00      2.00      5.00\n",
                    0},
        ProgramCase{"NegativeZeroSpacingNoBow", splitArgs("3 2 5 -0 0 0"),
                    " 3\n"
                    "                0.00      2.00      5.00\n"
                    "                0.00      2.00      5.00\n"
                    "                0.00      2.00      5.00\n",
                    0},
        // Offsets 0 10 0 rise by exactly dr, so every step along is 0.
        ProgramCase{"RiseEqualToSpacing", splitArgs("3 0 50 10 0 10"),
                    " 3\n"
                    "                0.00      0.00     50.00\n"
                    "               10.00      0.00     50.00\n"
                    "                0.00      0.00     50.00\n",
                    0},
        ProgramCase{"WideValues", splitArgs("2 123456.789 -99999.999 1 0 0"),
                    " 2\n"
                    "                0.00 123456.79 -100000.00\n"
                    "                0.00 123457.79 -100000.00\n",
                    0},
        // Empty text reads as 0 and leading white space is skipped.
        ProgramCase{"EmptyAndSpacedArguments", {" 2", "", "  7", "\t1.5", "", "x"},
                    " 2\n"
                    "                0.00      0.00      7.00\n"
                    "                0.00      1.50      7.00\n",
                    0},
        // The first element's coordinates are exact zeros with signs: its
        // along is 0 * dr, -0 for a negative dr, kept by Y0 -0, and its
        // offset +0. At bearing 180 cos is -1 and sin 1.2e-16, so x is
        // -1 * +0 - 1.2e-16 * -0 = -0 - -0 = +0 and y is +0 + +0: both print
        // 0.00. Were along +0, x would be -0 - +0 = -0 and print -0.00.
        ProgramCase{"OneElementNegativeSpacingTurnedHalfway", splitArgs("1 -0 50 -10 180 0"),
                    " 1\n"
                    "                0.00      0.00     50.00\n",
                    0},
        // The same first element in a bowed array: along -0 shrunk by the
        // positive ratio 0.98 stays -0, and u = -0 / -19.6 = +0 gives offset
        // +0. The others: x = -offset + 1.2e-16 * along, y = -along.
        ProgramCase{"ThreeElementsNegativeSpacingTurnedHalfway", splitArgs("3 -0 50 -10 180 2"),
                    " 3\n"
                    "                0.00      0.00     50.00\n"
                    "               -2.00      9.80     50.00\n"
                    "                0.00     19.60     50.00\n",
                    0},
        // A spacing of -0 keeps every element at its nominal along e * -0 = -0.
        ProgramCase{"AtTheLimitNegativeZeroSpacing", splitArgs(atTheLimit + " -0 5 -0 180 0"),
                    rightAligned(atTheLimit, 2) + "\n" +
                        repeated("                0.00      0.00      5.00\n", maxElem),
                    0},
        // Two elements: a bow below |dr| / sqrt(2) = 7.0711 leaves a chord, of
        // 10 - 2 * 7.07^2 / 10 = 0.00302, whose ends have offset 0 (-0 for a
        // negative bow); the respacing puts the second element |dr| from the
        // first, so the array lies straight. A bow of 7.08 leaves a chord of
        // -0.0253, the other way from the span: no layout, for either sign.
        ProgramCase{"TwoElementsBowWithinTheBound", splitArgs("2 0 50 10 0 7.07"),
                    " 2\n"
                    "                0.00      0.00     50.00\n"
                    "                0.00     10.00     50.00\n",
                    0},
        ProgramCase{"TwoElementsNegativeBowWithinTheBound", splitArgs("2 0 50 10 0 -7.07"),
                    " 2\n"
                    "               -0.00      0.00     50.00\n"
                    "               -0.00     10.00     50.00\n",
                    0},
        // x = offset - 0 * along: -0 - +0 is -0, -0 - -0 is +0.
        ProgramCase{"TwoElementsNegativeSpacingWithinTheBound", splitArgs("2 0 50 -10 0 7.07"),
                    " 2\n"
                    "                0.00      0.00     50.00\n"
                    "                0.00    -10.00     50.00\n",
                    0},
        ProgramCase{"TwoElementsBothNegativeWithinTheBound", splitArgs("2 0 50 -10 0 -7.07"),
                    " 2\n"
                    "               -0.00      0.00     50.00\n"
                    "                0.00    -10.00     50.00\n",
                    0},
        ProgramCase{"TwoElementsBowBeyondTheBound", splitArgs("2 0 50 10 0 7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeBowBeyondTheBound", splitArgs("2 0 50 10 0 -7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeSpacingBeyondTheBound", splitArgs("2 0 50 -10 0 7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsBothNegativeBeyondTheBound", splitArgs("2 0 50 -10 0 -7.08"), tooLarge, 1},
        ProgramCase{"TwoElementsZeroChord", splitArgs("2 0 50 3.181980515339464 0 2.25"), tooLarge, 1},
        ProgramCase{"TwoElementsFarBeyondTheBound", splitArgs("2 0 50 1 0 1000"), tooLarge, 1},
        // The chord -7.1e231 is finite, its ratio to the span 2.8e-246 not.
        ProgramCase{"ChordRatioOverflows", splitArgs("29 0 0 1e-247 0 1e-7"), tooLarge, 1},
        // The bow's square overflows: the chord is infinite, out of range.
        ProgramCase{"BowSquareOverflows", splitArgs("2 0 50 1e300 0 1e200"), outOfRange, 1},
        // A bow 10^130 times a tiny spacing: its square underflows to 0 and
        // leaves the chord equal to the span, yet the bow is far beyond
        // |dr| / sqrt(2).
        ProgramCase{"TwoElementsBowSquareUnderflows", splitArgs("2 0 0 1e-300 0 1e-170"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeBowSquareUnderflows", splitArgs("2 0 0 1e-300 0 -1e-170"), tooLarge,
                    1},
        // The bow's square, 1e100, is finite, but 2 bow^2 / dr overflows:
        // the bow is too large, no square out of range.
        ProgramCase{"TwoElementsShorteningOverflows", splitArgs("2 0 0 1e-260 0 1e50"), tooLarge, 1},
        ProgramCase{"TwoElementsNegativeShorteningOverflows", splitArgs("2 0 0 1e-260 0 -1e50"), tooLarge, 1},
        // A bow a tenth of a tiny spacing fits: its square underflows to 0,
        // the chord is the span, both offsets are 0 (-0 for a negative bow,
        // which x = cos 0 * offset - sin 0 * along keeps), and the second
        // element sits |dr| from the first, at y 1e-300, which prints 0.00.
        ProgramCase{"TwoElementsTinySpacingSmallerBow", splitArgs("2 0 0 1e-300 0 1e-301"),
                    " 2\n"
                    "                0.00      0.00      0.00\n"
                    "                0.00      0.00      0.00\n",
                    0},
        ProgramCase{"TwoElementsTinySpacingSmallerNegativeBow", splitArgs("2 0 0 1e-300 0 -1e-301"),
                    " 2\n"
                    "               -0.00      0.00      0.00\n"
                    "               -0.00      0.00      0.00\n",
                    0},
        // Two elements with a bow of 0.533 |dr|, inside the bound: bow^2
        // rounds up to the least subnormal, and the chord that leaves runs
        // the other way, yet the bow's size decides. The elements lie
        // straight, at along 0 and dr (3e-162, which prints 0.00, or -0.00
        // for a negative dr), offsets 0 with the bow's sign. At bearing 0,
        // x = 1 * offset - +0 * along and y = 1 * along + +0 * offset, with
        // along + Y0 = +0 for the first element (-0 + +0 for a negative dr)
        // and the second's along for the second. x is the offset's zero,
        // but for the second element at a negative dr, where +0 * along is
        // -0 and -0 - -0 = +0. The first y is +0, the second along's sign.
        ProgramCase{"TwoElementsChordRunsTheOtherWay", splitArgs("2 0 0 3e-162 0 1.6e-162"),
                    " 2\n"
                    "                0.00      0.00      0.00\n"
                    "                0.00      0.00      0.00\n",
                    0},
        ProgramCase{"TwoElementsChordRunsTheOtherWayNegativeBow", splitArgs("2 0 0 3e-162 0 -1.6e-162"),
                    " 2\n"
                    "               -0.00      0.00      0.00\n"
                    "               -0.00      0.00      0.00\n",
                    0},
        ProgramCase{"TwoElementsChordRunsTheOtherWayNegativeSpacing", splitArgs("2 0 0 -3e-162 0 1.6e-162"),
                    " 2\n"
                    "                0.00      0.00      0.00\n"
                    "                0.00     -0.00      0.00\n",
                    0},
        ProgramCase{"TwoElementsChordRunsTheOtherWayBothNegative", splitArgs("2 0 0 -3e-162 0 -1.6e-162"),
                    " 2\n"
                    "               -0.00      0.00      0.00\n"
                    "                0.00     -0.00      0.00\n",
                    0},
        // dr 2^-536 and bow 1.3 * 2^-537, 0.65 |dr|: the rounded bow^2 leaves
        // a chord of exactly 0. Turned a quarter turn from Y0 5, both
        // elements sit at x = cos θ * 0 - 1 * (5 + along) = -5, y = 6.1e-17
        // * 5 + 1 * 0, a rounding from 0.
        ProgramCase{"TwoElementsChordOfZeroTurned",
                    splitArgs("2 5 50 4.445517498970155e-162 90 2.889586374330601e-162"),
                    " 2\n"
                    "               -5.00      0.00     50.00\n"
                    "               -5.00      0.00     50.00\n",
                    0},
        // Beyond the bound at that scale: 0.733 |dr|.
        ProgramCase{"TwoElementsTinyBowBeyondTheBound", splitArgs("2 0 0 3e-162 0 2.2e-162"), tooLarge, 1},
        // dr 0.875 * 2^-537 and bow 0x1.3cc8a99af5453p-538, whose squares,
        // once the power of two is taken out, are 49/64 and 49/128 to the
        // bit (see the model's tests): on the bound, no chord. One step
        // below it, the elements lie straight.
        ProgramCase{"TwoElementsScaledSquareOnTheBound",
                    splitArgs("2 0 0 1.9449139057994428e-162 0 1.3752618116148e-162"), tooLarge, 1},
        ProgramCase{"TwoElementsOneStepBelowTheScaledBound",
                    splitArgs("2 0 0 1.9449139057994428e-162 0 -1.3752618116147999e-162"),
                    " 2\n"
                    "               -0.00      0.00      0.00\n"
                    "               -0.00      0.00      0.00\n",
                    0},
        // A bow whose square overflows, beyond the bound: the chord is
        // infinite, not judged, and the coordinates are not numbers.
        ProgramCase{"ThreeElementsBowSquareOverflows", splitArgs("3 0 0 1 0 1e200"), outOfRange, 1},
        // A tiny spacing and a bow of 1.2 |dr|, within the chord's bound of
        // sqrt(2) |dr| but not the rises' of |dr|: the rise 1.2e-170 is
        // larger than dr, though both squares underflow to 0.
        ProgramCase{"TinySpacingBowBetweenTheBounds", splitArgs("3 0 0 1e-170 0 1.2e-170"), tooLarge, 1},
        ProgramCase{"ZeroCount", splitArgs("0 5 50 10 0 2"), " 0\n", 0},
        // A count of 0 lays nothing out, so nothing is too large for it.
        ProgramCase{"ZeroCountWhereTheChordWouldBeZero", splitArgs("0 0 50 -3.181980515339464 0 2.25"),
                    " 0\n", 0},
        ProgramCase{"NegativeCount", splitArgs("-3 5 50 10 0 2"), "-3\n", 0},
        ProgramCase{"CountWithoutDigits", splitArgs("many 5 50 10 0 2"), " 0\n", 0},
        ProgramCase{"AboveLimit", splitArgs(aboveTheLimit + " 0 10 1 0 0"), limit, 1},
        // atoi would wrap these counts to 1 and to -1.
        ProgramCase{"CountAbove32Bits", splitArgs("4294967297 0 0 1 0 0"), limit, 1},
        ProgramCase{"CountFarAbove", splitArgs("99999999999999999999999 0 0 1 0 0"), limit, 1},
        ProgramCase{"CountBelow32Bits", splitArgs("-4294967297 0 0 1 0 0"), "-2147483648\n", 0},
        ProgramCase{"ZeroSpacingWithBow", splitArgs("3 0 50 0 0 1"), tooLarge, 1},
        // A bow 100,000 times a tiny spacing is refused, though both squares
        // underflow to 0; a bow within it still gives a list.
        ProgramCase{"TinySpacingFarLargerBow", splitArgs("3 0 0 1e-170 0 1e-165"), tooLarge, 1},
        ProgramCase{"TinySpacingSmallerBow", splitArgs("3 0 0 1e-170 0 1e-171"),
                    " 3\n"
                    "                0.00      0.00      0.00\n"
                    "                0.00      0.00      0.00\n"
                    "                0.00      0.00      0.00\n",
                    0},
        ProgramCase{"RiseAboveSpacing", splitArgs("3 0 50 10 0 10.01"), tooLarge, 1},
        // Five elements take a bow up to 10 * 4^2 / (4 * 3) = 13.33. At 13.32
        // the offsets are 0, 9.99, 13.32, 9.99, 0, and the steps
        // sqrt(100 - 9.99^2) = 0.4471 and sqrt(100 - 3.33^2) = 9.4293.
        ProgramCase{"FiveElementsBowWithinTheBound", splitArgs("5 0 50 10 0 13.32"),
                    " 5\n"
                    "                0.00      0.00     50.00\n"
                    "                9.99      0.45     50.00\n"
                    "               13.32      9.88     50.00\n"
                    "                9.99     19.31     50.00\n"
                    "                0.00     19.75     50.00\n",
                    0},
        ProgramCase{"FiveElementsBowBeyondTheBound", splitArgs("5 0 50 10 0 13.34"), tooLarge, 1},
        // At the bound rounding decides, as the README says. At dr 1 five
        // elements take up to 4/3, and one step above it they are laid out:
        // offsets 0, 1, 4/3, 1, 0, steps sqrt(1 - 1) = 0, sqrt(1 - 1/9) =
        // 0.9428 twice, then 0.
        ProgramCase{"FiveElementsBowOneStepAboveTheBound", splitArgs("5 0 0 1 0 1.3333333333333335"),
                    " 5\n"
                    "                0.00      0.00      0.00\n"
                    "                1.00      0.00      0.00\n"
                    "                1.33      0.94      0.00\n"
                    "                1.00      1.89      0.00\n"
                    "                0.00      1.89      0.00\n",
                    0},
        // 27 elements at dr 1 with the bound itself, 26^2 / (4 * 25) = 6.76,
        // are refused.
        ProgramCase{"UsageCountBowOnTheBound", splitArgs("27 0 0 1 0 6.76"), tooLarge, 1},
        // 27 elements take up to 10 * 26^2 / (4 * 25) = 67.6.
        ProgramCase{"UsageCountBowBeyondTheBound", splitArgs("27 0 50 10 0 -67.61"), tooLarge, 1},
        ProgramCase{"ZeroChord", splitArgs("3 0 50 1.590990257669732 0 2.25"), tooLarge, 1},
        ProgramCase{"NanY0", splitArgs("3 nan 50 10 0 2"), outOfRange, 1},
        ProgramCase{"InfDepth", splitArgs("3 0 inf 10 0 2"), outOfRange, 1},
        ProgramCase{"HugeSpacing", splitArgs("3 0 50 1e999 0 2"), outOfRange, 1},
        ProgramCase{"MinusInfBearing", splitArgs("3 0 50 10 -inf 2"), outOfRange, 1},
        ProgramCase{"NanBow", splitArgs("3 0 50 10 0 NAN"), outOfRange, 1},
        ProgramCase{"NonFiniteWithZeroCount", splitArgs("0 0 50 10 0 inf"), outOfRange, 1},
        ProgramCase{"LimitBeforeNonFinite", splitArgs(aboveTheLimit + " nan 50 10 0 2"), limit, 1},
        // dr^2 overflows, and so does bearing * pi.
        ProgramCase{"SquareOverflows", splitArgs("2 0 0 1e200 0 0"), outOfRange, 1},
        ProgramCase{"BearingOverflows", splitArgs("2 0 0 1 1e308 0"), outOfRange, 1}),
    caseName);

// The README's table of the largest bows at dr 1 holds on both sides.
TEST(FlatsagLargestBow, ReadmeTableHoldsOnBothSides)
{
    expectLargestBowTable(README_PATH, FLATSAG_PATH, tooLarge,
                          [](const std::string& n, const std::string& bow) { return n + " 0 0 1 0 " + bow; });
}

// A straight array of maxElem elements, the most there can be, at bearing 0
// and Y0 0 lies on the y axis at y = e * dr.
TEST(FlatsagLimit, AtTheLimitAccepted)
{
    std::string expected = rightAligned(atTheLimit, 2) + "\n";
    for (int e = 0; e < maxElem; ++e) {
        expected += "                0.00 " + rightAligned(std::to_string(e) + ".00", 9) + "     10.00\n";
    }
    expectRun(FLATSAG_PATH, {"AtTheLimit", splitArgs(atTheLimit + " 0 10 1 0 0"), expected, 0});
}

// The widest list there can be, written whole: maxElem lines whose y and z
// are the largest negative double. With dr 0 and no bow every element sits
// at Y0.
TEST(FlatsagLimit, WidestListWrittenWhole)
{
    const std::string huge = std::string("-") + largestDouble + ".00";
    std::string expected = rightAligned(atTheLimit, 2) + "\n";
    for (int e = 0; e < maxElem; ++e) {
        expected += "                0.00 " + huge + " " + huge + "\n";
    }
    expectRun(FLATSAG_PATH,
              {"Widest", splitArgs(atTheLimit + " -1.7976931348623157e308 -1.7976931348623157e308 0 0 0"),
               expected, 0});
}

// A program that cannot be started is reported with the reason, not only
// as a status of -1.
TEST(RunProgram, SaysWhyAProgramDidNotStart)
{
    EXPECT_NONFATAL_FAILURE(runProgram("/nonexistent/flatsag", {}),
                            "cannot start /nonexistent/flatsag: No such file or directory");
}

}  // namespace
