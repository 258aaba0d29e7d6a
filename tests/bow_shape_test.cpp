#include "bow_shape.h"

#include <climits>
#include <cmath>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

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
    for (size_t e = 0; e < c.along.size(); ++e) {
        EXPECT_NEAR(shape.along[e], c.along[e], 1e-12) << "along " << e;
        EXPECT_NEAR(shape.offset[e], c.offset[e], 1e-12) << "offset " << e;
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
        ShapeCase{"TinySpacingSmallerBow", 3, 1e-170, 1e-171, {0, 0, 0}, {0, 1e-171, 0}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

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
        TooLargeCase{"FarTooLarge", 64, 1, 1000},
        // A bow 100,000 times a tiny spacing: dr^2 and the rise squared both
        // underflow to 0, so only the rise itself shows it does not fit.
        TooLargeCase{"TinySpacingFarLargerBow", 3, 1e-170, 1e-165},
        TooLargeCase{"TinyNegativeSpacingFarLargerBow", 5, -1e-170, -1e-165},
        TooLargeCase{"SubnormalSpacing", 3, 4.9e-324, 1e-320}),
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
