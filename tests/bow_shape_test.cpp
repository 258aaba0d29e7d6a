// The bow shape model: known shapes worked out by hand, within a few units
// in the last place; the worked examples evaluated step by step in the
// order the algorithm gives, bit for bit; the largest bow that fits, on
// both sides, for several counts; the refusals; and a property test over
// random inputs that every shape laid out keeps its neighbours |dr| apart
// and that every refusal has its reason.
#include "bow_shape.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ios>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Within ulps units in the last place of the larger of the expected value
// and extent, the size of the array in that coordinate: a coordinate that
// should be 0 comes out as a rounding error of the array's own size.
void expectNear(double actual, double expected, double extent, int ulps, const std::string& what)
{
    const double scale = std::max(std::fabs(expected), std::fabs(extent));
    const double unit = std::nextafter(scale, INFINITY) - scale;
    EXPECT_LE(std::fabs(actual - expected), ulps * unit)
        << what << ": " << actual << " against " << expected << ", "
        << std::fabs(actual - expected) / unit << " units in the last place of " << scale;
}

const double root96 = std::sqrt(96.0);     // step of 10 over a rise of 2
const double root97_75 = std::sqrt(97.75); // step of 10 over a rise of 1.5
const double root99_75 = std::sqrt(99.75); // step of 10 over a rise of 0.5

struct ShapeCase {
    const char* name;
    int nElem;
    double dr;
    double bow;
    std::vector<double> along;
    std::vector<double> offset;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class BowShapeLayout : public testing::TestWithParam<ShapeCase> {};

TEST_P(BowShapeLayout, PlacesEveryElement)
{
    const ShapeCase& c = GetParam();
    const BowShape shape = computeBowShape(c.nElem, c.dr, c.bow);
    ASSERT_FALSE(shape.tooLarge);
    ASSERT_EQ(shape.nElem, c.nElem);
    // The hand-worked values round differently from the model's steps, by a
    // few units in the last place of the array's size.
    const double length = std::fabs(c.dr) * std::max(static_cast<double>(c.nElem) - 1, 1.0);
    for (size_t e = 0; e < c.along.size(); ++e) {
        expectNear(shape.along[e], c.along[e], length, 8, "along " + std::to_string(e));
        expectNear(shape.offset[e], c.offset[e], c.bow, 8, "offset " + std::to_string(e));
    }
    // Element 0's coordinates are exact zeros whose signs reach the output
    // (a turn by 180 degrees prints them): along is 0 * dr, -0 for a
    // negative dr, and the shrink by a positive ratio keeps its sign; the
    // offset is (u - u^2) * (bow * 4) with u = +0, so it takes bow's sign.
    if (!c.along.empty()) {
        EXPECT_EQ(std::signbit(shape.along[0]), std::signbit(c.along[0])) << "sign of along 0";
        EXPECT_EQ(std::signbit(shape.offset[0]), std::signbit(c.offset[0])) << "sign of offset 0";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BowShapeLayout,
    testing::Values(
        // Chord 20 - 8/20 = 19.6, offsets 0 2 0, both steps sqrt(100 - 4).
        ShapeCase{"WorkedExample", 3, 10, 2, {0, root96, 2 * root96}, {0, 2, 0}},
        ShapeCase{"NoBow", 4, 2.5, 0, {0, 2.5, 5, 7.5}, {0, 0, 0, 0}},
        ShapeCase{"NoBowNegativeSpacing", 3, -1.5, 0, {-0.0, -1.5, -3}, {0, 0, 0}},
        ShapeCase{"NegativeBowMirrors", 3, 10, -2, {0, root96, 2 * root96}, {-0.0, -2, 0}},
        ShapeCase{"NegativeSpacingRunsDown", 3, -10, 2, {-0.0, -root96, -2 * root96}, {0, 2, 0}},
        // u = 0, 1/4, 1/2, 3/4, 1 gives offsets 0, 1.5, 2, 1.5, 0.
        ShapeCase{"OddCountPeaksInTheMiddle", 5, 10, 2,
                  {0, root97_75, root97_75 + root99_75, root97_75 + 2 * root99_75,
                   2 * root97_75 + 2 * root99_75},
                  {0, 1.5, 2, 1.5, 0}},
        // Offsets 0 10 0 rise by exactly dr: both steps are 0.
        ShapeCase{"RiseEqualToSpacing", 3, 10, 10, {0, 0, 0}, {0, 10, 0}},
        // Two elements with a bow below |dr| / sqrt(2) = 7.0711: the chord is
        // 10 - 2 * 7.07^2 / 10 = 0.00302 long, both ends' offsets are 0, and
        // the respacing puts the second element |dr| from the first.
        ShapeCase{"TwoElementsBowWithinTheBound", 2, 10, 7.07, {0, 10}, {0, 0}},
        ShapeCase{"TwoElementsNegativeBowWithinTheBound", 2, 10, -7.07, {0, 10}, {-0.0, 0}},
        ShapeCase{"TwoElementsNegativeSpacingWithinTheBound", 2, -10, 7.07, {-0.0, -10}, {0, 0}},
        ShapeCase{"TwoElementsBothNegativeWithinTheBound", 2, -10, -7.07, {-0.0, -10}, {-0.0, 0}},
        ShapeCase{"SingleElement", 1, 10, 3, {0}, {0}},
        ShapeCase{"SingleElementNegativeSpacing", 1, -4, 100, {-0.0}, {0}},
        ShapeCase{"ZeroSpacingNoBow", 3, 0, 0, {0, 0, 0}, {0, 0, 0}},
        ShapeCase{"NegativeZeroSpacingNoBow", 3, -0.0, 0, {-0.0, -0.0, -0.0}, {0, 0, 0}},
        ShapeCase{"NoElements", 0, 10, 2, {}, {}},
        // No elements, whatever the spacing and the bow: with a count of 0
        // the span (0 - 1) * dr would leave a chord of exactly 0.
        ShapeCase{"NoElementsWhereTheChordWouldBeZero", 0, -3.181980515339464, 2.25, {}, {}},
        ShapeCase{"NegativeCount", -5, 10, 2, {}, {}},
        ShapeCase{"LowestCount", INT_MIN, 10, 2, {}, {}},
        // At tiny scales a bow within the spacing still fits: offsets 0,
        // bow, 0 and steps of about dr, whose squares underflow.
        ShapeCase{"TinySpacingSmallerBow", 3, 1e-170, 1e-171, {0, 0, 0}, {0, 1e-171, 0}},
        // Two elements, a bow a tenth of a tiny spacing: bow^2 underflows to
        // 0, the chord is the span, both offsets are 0, and the second
        // element sits |dr| from the first, though dr^2 underflows too.
        ShapeCase{"TwoElementsTinySpacingSmallerBow", 2, 1e-300, 1e-301, {0, 1e-300}, {0, 0}},
        ShapeCase{"TwoElementsTinyNegativeSpacingSmallerBow", 2, -1e-300, -2e-301, {-0.0, -1e-300},
                  {-0.0, -0.0}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Two elements where bow^2 falls below the normal range: the chord cannot
// judge the bow, and the bow's size against the span alone decides. A bow
// inside |span| / sqrt(2) is laid out as at ordinary scales, to the bit:
// along 0 * dr (-0 for a negative dr) and dr, |dr| apart; both offsets 0,
// with the bow's sign, as (u - u^2) * (bow * 4) gives them at the chord's
// ends u = 0 and 1; and no NaN, whatever the damaged square did to the
// chord or to the step, whose square is below the normal range too.
struct TinyPairCase {
    const char* name;
    double dr;
    double bow;
};

void PrintTo(const TinyPairCase& c, std::ostream* os) { *os << c.name; }

class BowShapeTinyPair : public testing::TestWithParam<TinyPairCase> {};

// The same double, its sign included: 0 and -0 differ here.
void expectSameDouble(double actual, double expected, const char* what)
{
    EXPECT_TRUE(actual == expected && std::signbit(actual) == std::signbit(expected))
        << what << ": " << std::hexfloat << actual << " against " << expected;
}

TEST_P(BowShapeTinyPair, LiesStraightAndSpacingApart)
{
    const TinyPairCase& c = GetParam();
    const BowShape shape = computeBowShape(2, c.dr, c.bow);
    ASSERT_FALSE(shape.tooLarge) << "a bow of " << c.bow / std::fabs(c.dr) << " |dr|";
    const double zero = 0.0;
    expectSameDouble(shape.along[0], std::signbit(c.dr) ? -zero : zero, "along 0");
    expectSameDouble(shape.along[1], c.dr, "along 1");
    expectSameDouble(shape.offset[0], std::signbit(c.bow) ? -zero : zero, "offset 0");
    expectSameDouble(shape.offset[1], std::signbit(c.bow) ? -zero : zero, "offset 1");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BowShapeTinyPair,
    testing::Values(
        // bow^2 = 2.56e-324 rounds up to the least subnormal, 4.94e-324, and
        // 2 * 4.94e-324 / 3e-162 = 3.29e-162 is longer than the span: the
        // chord, -2.9e-163, runs the other way. The bow is 0.533 |dr|.
        TinyPairCase{"ChordRunsTheOtherWay", 3e-162, 1.6e-162},
        TinyPairCase{"ChordRunsTheOtherWayNegativeBow", 3e-162, -1.6e-162},
        TinyPairCase{"ChordRunsTheOtherWayNegativeSpacing", -3e-162, 1.6e-162},
        TinyPairCase{"ChordRunsTheOtherWayBothNegative", -3e-162, -1.6e-162},
        // dr 2^-536 and bow 1.3 * 2^-537, 0.65 |dr|: bow^2 = 1.69 * 2^-1074
        // rounds to 2 * 2^-1074, and 2 * 2^-1073 / 2^-536 = 2^-536 is the
        // span: the chord is exactly 0, its ratio to the span 0, and u
        // would be 0 / 0.
        TinyPairCase{"ChordOfZero", 0x1p-536, 1.3 * 0x1p-537},
        TinyPairCase{"ChordOfZeroBothNegative", -0x1p-536, -1.3 * 0x1p-537},
        // bow^2 = 1.96e-308 is subnormal, the chord 0.02 of the span: u at
        // the far end comes out 1 + 2^-52, a rounding away from the chord's
        // end, which would leave an offset of -1.2e-169 there.
        TinyPairCase{"FarEndARoundingFromTheChordsEnd", 2e-154, 1.4e-154},
        // The chord is 0.98 of the span, but dr^2 = 1e-320 keeps only 11
        // bits: its square root is 5.6e-6 of dr short of it.
        TinyPairCase{"StepSquareSubnormal", 1e-160, 1e-161},
        TinyPairCase{"StepSquareSubnormalNegativeSpacing", -1e-160, -1e-161},
        // bow^2 and dr^2 both underflow to 0: the chord is the span, and the
        // step would be 0.
        TinyPairCase{"BothSquaresUnderflow", -1e-170, 7e-171},
        // An ordinary spacing: only bow^2 underflows, and nothing is lost.
        TinyPairCase{"OrdinarySpacing", 1, -1e-170},
        // One step below the bow that reaches the bound (see
        // BowShapeTooLarge/TwoElementsScaledSquareOnTheBound): the scaled
        // square, 0x1.87ffffffffffep-2, is two units in the last place below
        // 49/128, and twice it below 49/64. Were the second element placed
        // by the step, it would land at 2^-537, not at dr = 0.875 * 2^-537.
        TinyPairCase{"OneStepBelowTheScaledBound", 0x1.cp-538, 0x1.3cc8a99af5452p-538}),
    [](const testing::TestParamInfo<TinyPairCase>& info) { return std::string(info.param.name); });

// Two elements at the scales where bow^2 and dr^2 keep only a few digits,
// or none: rounding decides on which side of |span| / sqrt(2) a bow falls
// only within a few parts in 10^14 of it, as at ordinary scales. Spacings
// from 1e-163 to 1e-160 of both signs, each with a bow of either sign just
// inside and just beyond the bound and one at a fraction of it: every bow
// inside lies straight and |dr| apart, every bow beyond is refused.
TEST(BowShapeTinyPairBound, DecidedByTheBowsSizeAlone)
{
    int wronglyRefused = 0;
    int wronglyLaidOut = 0;
    int laidOutAskew = 0;  // laid out, but not straight and |dr| apart
    for (int i = 0; i < 3000; ++i) {
        const double dr = (i % 2 ? -1 : 1) * std::pow(10.0, -163 + 3.0 * i / 3000);
        const double largest = std::fabs(dr) / std::sqrt(2.0);
        const double bowSign = i % 3 ? 1 : -1;
        for (const double fraction : {1 - 1e-13, 1 + 1e-13, (i % 100 + 0.5) / 100}) {
            const double bow = bowSign * largest * fraction;
            const BowShape shape = computeBowShape(2, dr, bow);
            const bool inside = fraction < 1;
            const bool straight = shape.along[0] == 0.0 && shape.along[1] == dr &&
                                  shape.offset[0] == 0.0 && shape.offset[1] == 0.0;
            const bool wrong = shape.tooLarge == inside || (inside && !straight);
            wronglyRefused += inside && shape.tooLarge;
            wronglyLaidOut += !inside && !shape.tooLarge;
            laidOutAskew += inside && !shape.tooLarge && !straight;
            if (wrong && wronglyRefused + wronglyLaidOut + laidOutAskew <= 5) {
                ADD_FAILURE() << "dr " << dr << ", bow " << bow << " (" << fraction << " of the bound): "
                              << (shape.tooLarge ? "refused" : "laid out") << ", along " << shape.along[0]
                              << ", " << shape.along[1] << ", offsets " << shape.offset[0] << ", "
                              << shape.offset[1];
            }
        }
    }
    EXPECT_EQ(wronglyRefused, 0) << "of 6000 bows inside the bound";
    EXPECT_EQ(wronglyLaidOut, 0) << "of 3000 bows beyond the bound";
    EXPECT_EQ(laidOutAskew, 0) << "of the bows inside the bound laid out";
}

// The worked example of the algorithm, and the odd count of its edge
// cases, to the bit: the model must give exactly these doubles, so that
// every machine that rounds IEEE double the same gives the same layout. A
// step or a ratio one unit in the last place off, or taken in another
// order, shows here. The constants were worked out outside the code, in
// IEEE double (Python's floats, whose ** is the C library's pow), one step
// at a time in the order the algorithm states:
//
//   span = (n - 1) * dr; b2 = bow ** 2; chord = span - (b2 + b2) / span
//   ratio = chord / span; along = ratio * (e * dr); u = along / chord
//   offset = (u - u ** 2) * (bow * 4)
//   step = (dr ** 2 - (offset[e] - offset[e - 1]) ** 2) ** 0.5
struct Bits {
    int nElem;
    double dr;
    double bow;
    double along[5];
    double offset[5];
};

// nElem 3, dr 10, bow 2: chord 20 - 8 / 20 = 0x1.399999999999ap+4 (19.6
// rounded), ratio 0x1.f5c28f5c28f5dp-1, and ratio * 10 = 0x1.399999999999ap+3
// is exactly chord / 2: u is 0, 0.5 and 1 exactly, so the offsets are
// exactly 0, 2 and 0. Both steps are pow(100 - 4, 0.5) = 0x1.3988e1409212ep+3
// (9.797958971132712), and their sum is exactly twice that.
const Bits workedExample = {3, 10, 2,
                            {0, 0x1.3988e1409212ep+3, 0x1.3988e1409212ep+4},
                            {0, 0x1p+1, 0}};

// nElem 5, dr -10, bow -2: span -40, chord -40 - 8 / -40 =
// -0x1.3e66666666666p+5 (-39.8), ratio 0x1.fd70a3d70a3d6p-1; the shrunk
// along coordinates, 0, -0x1.3e66666666666p+3, -0x1.3e66666666666p+4,
// -0x1.dd99999999999p+4 and the chord, give u = 0, 0.25, 0.5, 0.75 and 1
// exactly, so the offsets are exactly 0, -1.5, -2, -1.5 and 0. (Shrunk as
// along * chord / span instead, element 3 would sit at -0x1.dd9999999999ap+4,
// u 0.7500000000000001, and its offset would be -0x1.7fffffffffffcp+0.) The
// steps are pow(100 - 2.25, 0.5) = 0x1.3c6128271b923p+3 and pow(100 - 0.25,
// 0.5) = 0x1.3f9989320b7f7p+3, subtracted one after the other.
const Bits oddCountRunningBack = {
    5, -10, -2,
    {0, -0x1.3c6128271b923p+3, -0x1.3dfd58ac9388dp+4, -0x1.ddca1d4599488p+4, -0x1.3dfd58ac9388dp+5},
    {0, -0x1.8p+0, -0x1p+1, -0x1.8p+0, 0}};

void expectBits(const Bits& expected)
{
    const BowShape shape = computeBowShape(expected.nElem, expected.dr, expected.bow);
    ASSERT_FALSE(shape.tooLarge);
    for (int e = 0; e < expected.nElem; ++e) {
        EXPECT_EQ(shape.along[e], expected.along[e]) << "along " << e << ": " << std::hexfloat
                                                     << shape.along[e] << " against " << expected.along[e];
        EXPECT_EQ(shape.offset[e], expected.offset[e]) << "offset " << e << ": " << std::hexfloat
                                                       << shape.offset[e] << " against " << expected.offset[e];
    }
}

TEST(BowShapeOrder, WorkedExampleBitForBit)
{
    expectBits(workedExample);
}

TEST(BowShapeOrder, OddCountRunningBackBitForBit)
{
    expectBits(oddCountRunningBack);
}

// The largest bow that fits. For three or more elements the first and last
// rises bind first: the offsets are 4 bow u (1 - u) at u = e / (nElem - 1),
// so the first rise is 4 |bow| (nElem - 2) / (nElem - 1)^2, and it must not
// exceed |dr|: |bow| at most |dr| (nElem - 1)^2 / (4 (nElem - 2)). For two
// elements the offsets are 0, and the bow must leave a chord: |bow| below
// |span| / sqrt(2). A bow a millionth inside the bound fits, a millionth
// beyond it does not, for either sign of dr and bow.
struct BoundCase {
    int nElem;
    double dr;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.nElem << " elements, dr " << c.dr; }

class BowShapeBound : public testing::TestWithParam<BoundCase> {};

TEST_P(BowShapeBound, FitsUpToTheLargestBowAndNoFurther)
{
    const BoundCase& c = GetParam();
    const double n = c.nElem;
    const double largest = c.nElem == 2 ? std::fabs(c.dr) / std::sqrt(2.0)
                                        : std::fabs(c.dr) * (n - 1) * (n - 1) / (4 * (n - 2));
    for (const double sign : {1.0, -1.0}) {
        EXPECT_FALSE(computeBowShape(c.nElem, c.dr, sign * largest * (1 - 1e-6)).tooLarge)
            << "a bow of " << sign * largest * (1 - 1e-6);
        EXPECT_TRUE(computeBowShape(c.nElem, c.dr, sign * largest * (1 + 1e-6)).tooLarge)
            << "a bow of " << sign * largest * (1 + 1e-6);
    }
}

// For dr 10: 7.071 for two elements, 10 for three, 13.33 for five, 67.6 for
// 27 and, at the limit, 10 (maxElem - 1)^2 / (4 (maxElem - 2)), 160.04 for 64.
INSTANTIATE_TEST_SUITE_P(Counts, BowShapeBound,
                         testing::Values(BoundCase{2, 10}, BoundCase{3, 10}, BoundCase{3, -10},
                                         BoundCase{4, 1}, BoundCase{5, 10}, BoundCase{27, 10},
                                         BoundCase{27, -7.89125}, BoundCase{maxElem, 10},
                                         BoundCase{maxElem, 1e-150},
                                         // bow^2 subnormal, with too few
                                         // digits left at 1e-160, then 0: the
                                         // chord cannot tell, the bow's size can.
                                         BoundCase{2, 1e-155}, BoundCase{2, 1e-160},
                                         BoundCase{2, -1e-300},
                                         // bow^2 0.91 subnormal units,
                                         // rounded up to 1, which leaves a
                                         // chord the other way; then 10.1.
                                         BoundCase{2, 3e-162}, BoundCase{2, -1e-161}));

// Rounding decides on which side of the largest bow a bow falls only very
// close to it, as the README says: "within a few parts in 10^14". A bow
// 10^-13 inside the bound fits and one 10^-13 beyond it does not, for every
// count and several spacings, of both signs.
TEST(BowShapeBoundEdge, RoundingDecidesOnlyWithinAFewPartsIn10To14)
{
    for (int nElem = 2; nElem <= maxElem; ++nElem) {
        for (const double dr : {1.0, -10.0, 7.89125, 0.018740887696419965, -1e-3, 1e3}) {
            const double n = nElem;
            const double largest = nElem == 2 ? std::fabs(dr) / std::sqrt(2.0)
                                              : std::fabs(dr) * (n - 1) * (n - 1) / (4 * (n - 2));
            for (const double sign : {1.0, -1.0}) {
                const double inside = sign * largest * (1 - 1e-13);
                const double beyond = sign * largest * (1 + 1e-13);
                EXPECT_FALSE(computeBowShape(nElem, dr, inside).tooLarge)
                    << nElem << " elements, dr " << dr << ", bow " << inside;
                EXPECT_TRUE(computeBowShape(nElem, dr, beyond).tooLarge)
                    << nElem << " elements, dr " << dr << ", bow " << beyond;
            }
        }
    }
}

struct TooLargeCase {
    const char* name;
    int nElem;
    double dr;
    double bow;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TooLargeCase& c, std::ostream* os) { *os << c.name; }

class BowShapeTooLarge : public testing::TestWithParam<TooLargeCase> {};

TEST_P(BowShapeTooLarge, IsReported)
{
    const TooLargeCase& c = GetParam();
    EXPECT_TRUE(computeBowShape(c.nElem, c.dr, c.bow).tooLarge);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BowShapeTooLarge,
    testing::Values(
        // All elements at one point cannot bow.
        TooLargeCase{"ZeroSpacing", 3, 0, 1},
        TooLargeCase{"NegativeZeroSpacing", 2, -0.0, -1},
        // Offsets 0 10.01 0 rise by more than the spacing.
        TooLargeCase{"RiseAboveSpacing", 3, 10, 10.01},
        TooLargeCase{"RiseAboveNegativeSpacing", 3, -10, -10.01},
        // The middle offset is bow itself, one rounding step above dr.
        TooLargeCase{"RiseJustAboveSpacing", 3, 10, 10.000000000000002},
        // 2 * 2.25^2 / L rounds to exactly L = 2 * 1.590990257669732.
        TooLargeCase{"ZeroChord", 3, 1.590990257669732, 2.25},
        // Two elements: a bow of |dr| / sqrt(2) = 7.0711 or more leaves no
        // chord. At 7.08 it is 10 - 2 * 7.08^2 / 10 = -0.0253, of the other
        // sign than the span, whatever the signs of dr and bow.
        TooLargeCase{"TwoElementsZeroChord", 2, 3.181980515339464, 2.25},
        TooLargeCase{"TwoElementsBowBeyondTheBound", 2, 10, 7.08},
        TooLargeCase{"TwoElementsNegativeBowBeyondTheBound", 2, 10, -7.08},
        TooLargeCase{"TwoElementsNegativeSpacingBeyondTheBound", 2, -10, 7.08},
        TooLargeCase{"TwoElementsBothNegativeBeyondTheBound", 2, -10, -7.08},
        TooLargeCase{"TwoElementsFarBeyondTheBound", 2, 1, 1000},
        // A bow vast against a tiny spacing: the chord, -7.1e231, is finite,
        // but its ratio to the span of 2.8e-246 overflows to -inf.
        TooLargeCase{"ChordRatioOverflows", 29, 1e-247, 1e-7},
        // The most elements at dr 1 take a bow of about maxElem / 4 (16 for
        // 64); a thousand times maxElem is far beyond it.
        TooLargeCase{"FarTooLargeAtTheLimit", maxElem, 1, 1000.0 * maxElem},
        // A bow 100,000 times a tiny spacing: dr^2 and the rise squared both
        // underflow to 0, so only the rise itself shows it does not fit.
        TooLargeCase{"TinySpacingFarLargerBow", 3, 1e-170, 1e-165},
        TooLargeCase{"TinyNegativeSpacingFarLargerBow", 5, -1e-170, -1e-165},
        TooLargeCase{"SubnormalSpacing", 3, 4.9e-324, 1e-320},
        // Two elements, a bow 10^130 times a tiny spacing: bow^2 underflows
        // to 0 and leaves the chord equal to the span, yet the bow is far
        // beyond |span| / sqrt(2).
        TooLargeCase{"TwoElementsBowSquareUnderflows", 2, 1e-300, 1e-170},
        TooLargeCase{"TwoElementsNegativeBowSquareUnderflows", 2, -1e-300, -1e-170},
        // bow^2 is 1e100, but 2 bow^2 / span overflows against the span of
        // 1e-260: no chord, not a square out of range.
        TooLargeCase{"TwoElementsShorteningOverflows", 2, 1e-260, 1e50},
        TooLargeCase{"TwoElementsNegativeShorteningOverflows", 2, 1e-260, -1e50},
        TooLargeCase{"ShorteningOverflows", 3, -1e-260, 1e50},
        // Two elements, a bow of 0.733 |dr|, beyond |dr| / sqrt(2) where
        // bow^2 = 4.8e-324 rounds to the least subnormal.
        TooLargeCase{"TwoElementsTinyBowBeyondTheBound", 2, 3e-162, 2.2e-162},
        TooLargeCase{"TwoElementsTinyNegativeBowBeyondTheBound", 2, -3e-162, -2.2e-162},
        // A bow on the bound exactly, as the scale-free test computes it.
        // dr = 0.875 * 2^-537 and bow = b * 2^-537, where b =
        // 0x1.3cc8a99af5453p-1 = 0.618718433538229085 is the double nearest
        // 7 / (8 sqrt(2)), 6.6e-19 above it. bow^2 underflows to 0 and the
        // chord is the span, so only the scale-free test can refuse. It
        // removes the power of two, exactly, and works on s = 0.875 and b:
        // s^2 = 49/64 exactly, and b^2 = 49/128 + 8.2e-19 rounds to 49/128
        // (half a unit in the last place there is 2.8e-17), so that b^2 +
        // b^2 is s^2 to the bit. A bow whose 2 bow^2 is span^2 leaves no
        // chord (and this one is 1e-18 beyond |span| / sqrt(2) anyway).
        TooLargeCase{"TwoElementsScaledSquareOnTheBound", 2, 0x1.cp-538, 0x1.3cc8a99af5453p-538},
        TooLargeCase{"TwoElementsScaledSquareOnTheBoundBothNegative", 2, -0x1.cp-538,
                     -0x1.3cc8a99af5453p-538},
        // A tiny spacing and a bow between the rises' bound and the chord's,
        // which the chord and the scale-free test both let through. Three
        // elements with a bow of 1.2 |dr|: the rises' bound is |dr|, the
        // chord's sqrt(2) |dr|, and the offsets 0, 1.2e-170, 0 rise by 1.2
        // |dr|. Five with a bow of 2 |dr|: the bounds are 16/12 |dr| and
        // 4 / sqrt(2) |dr|, the first rise 4 * 2 * 3/16 = 1.5 |dr|. dr^2 and
        // the rises squared underflow to 0, and their difference cannot
        // tell: only the rise itself does.
        TooLargeCase{"TinySpacingBowBetweenTheBounds", 3, 1e-170, 1.2e-170},
        TooLargeCase{"TinyNegativeSpacingBowBetweenTheBounds", 5, -1e-170, -2e-170}),
    [](const testing::TestParamInfo<TooLargeCase>& info) { return std::string(info.param.name); });

// A bow whose square overflows is not judged, beyond the bound or not: the
// chord is infinite, and the caller sees coordinates that are not finite
// (the programs say the arguments are out of range).
class BowShapeSquareOverflows : public testing::TestWithParam<TooLargeCase> {};

TEST_P(BowShapeSquareOverflows, LeavesCoordinatesThatAreNotFinite)
{
    const TooLargeCase& c = GetParam();
    const BowShape shape = computeBowShape(c.nElem, c.dr, c.bow);
    EXPECT_FALSE(shape.tooLarge);
    bool allFinite = true;
    for (int e = 0; e < c.nElem; ++e) {
        allFinite = allFinite && std::isfinite(shape.along[e]) && std::isfinite(shape.offset[e]);
    }
    EXPECT_FALSE(allFinite);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BowShapeSquareOverflows,
    testing::Values(
        // 1e200 squared is 1e400; 1e155 squared 1e310.
        TooLargeCase{"ThreeElements", 3, 1, 1e200},
        TooLargeCase{"ThreeElementsNegative", 3, -1, -1e200},
        TooLargeCase{"AtTheLimitTinySpacing", maxElem, 1e-300, 1e155},
        TooLargeCase{"TwoElements", 2, 1, 1e200},
        // A bow 1e-100 of the span, well within the bound.
        TooLargeCase{"TwoElementsWithinTheBound", 2, 1e300, 1e200}),
    [](const testing::TestParamInfo<TooLargeCase>& info) { return std::string(info.param.name); });

// A bow leaves a chord to lay the array on when 2 bow^2 < span^2: the chord
// span - 2 bow^2 / span then has the sign of the span.
bool leavesAChord(int nElem, double dr, double bow)
{
    const double span = (nElem - 1) * dr;
    return 2 * bow * bow < span * span;
}

// A refusal must have a reason: two or more elements and either dr 0 with a
// bow, a bow that leaves no chord, or two neighbours whose offsets (laid
// before the respacing that fails) differ by more than |dr|.
void expectRefusalJustified(const BowShape& shape, int nElem, double dr, double bow)
{
    ASSERT_GE(nElem, 2) << "fewer than two elements always fit";
    if (dr == 0.0) {
        EXPECT_NE(bow, 0.0) << "a straight array of zero spacing fits";
        return;
    }
    if (!leavesAChord(nElem, dr, bow)) {
        return;
    }
    ASSERT_GE(nElem, 3) << "two elements with a chord always fit";
    bool riseTooLarge = false;
    for (int e = 1; e < nElem; ++e) {
        riseTooLarge = riseTooLarge || std::fabs(shape.offset[e] - shape.offset[e - 1]) > std::fabs(dr);
    }
    EXPECT_TRUE(riseTooLarge) << "refused, yet every rise is within the spacing";
}

// Whatever the inputs, a shape is either refused with a reason or has a
// chord to lie on, keeps its neighbours |dr| apart, starts at the origin and
// lies on the sides dr and bow choose.
TEST(BowShapeProperty, NeighboursStaySpacingApart)
{
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> count(-2, maxElem);
    std::uniform_real_distribution<double> exponent(-3, 3);
    std::uniform_real_distribution<double> fraction(0, 1);
    std::bernoulli_distribution negative(0.5);
    int laidOut = 0;
    int refused = 0;
    int refusedForTheChordAlone = 0;  // two elements, where the neighbours always fit
    for (int i = 0; i < 20000; ++i) {
        const int nElem = count(rng);
        const double dr = (negative(rng) ? -1 : 1) * std::pow(10.0, exponent(rng));
        // Bows up to about the span, where the largest stop fitting.
        const double span = std::fabs(dr) * (nElem > 1 ? nElem - 1 : 1);
        const double bow = (negative(rng) ? -1 : 1) * span * std::pow(fraction(rng), 2);
        const BowShape shape = computeBowShape(nElem, dr, bow);
        SCOPED_TRACE(testing::Message() << "nElem " << nElem << " dr " << dr << " bow " << bow);
        ASSERT_EQ(shape.nElem, nElem);
        if (shape.tooLarge) {
            ++refused;
            refusedForTheChordAlone += nElem == 2;
            expectRefusalJustified(shape, nElem, dr, bow);
            continue;
        }
        ++laidOut;
        if (nElem <= 0) {
            continue;
        }
        if (nElem >= 2) {
            ASSERT_TRUE(leavesAChord(nElem, dr, bow)) << "laid out with no chord";
        }
        ASSERT_EQ(shape.along[0], 0.0);
        ASSERT_EQ(shape.offset[0], 0.0);
        for (int e = 1; e < nElem; ++e) {
            const double dAlong = shape.along[e] - shape.along[e - 1];
            const double dOffset = shape.offset[e] - shape.offset[e - 1];
            ASSERT_NEAR(std::hypot(dAlong, dOffset), std::fabs(dr), 1e-9 * std::fabs(dr)) << e;
            ASSERT_GE(shape.along[e] * dr, 0.0) << e;
            // The last element may land a rounding error past the chord's end.
            ASSERT_GE(shape.offset[e] * bow, -1e-12 * bow * bow) << e;
        }
    }
    // The draw must exercise both outcomes.
    EXPECT_GT(laidOut, 1000);
    EXPECT_GT(refused, 1000);
    EXPECT_GT(refusedForTheChordAlone, 20);
}

}  // namespace
