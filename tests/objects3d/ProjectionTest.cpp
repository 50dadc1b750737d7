/*
 * Checks Projection in three ways. It checks where project puts single points for several surfaces
 * and both modes, including clamping to the 16-bit range and non-finite input. It checks that the
 * constructor turns axis angles given in degrees into cosines and sines. It checks how
 * setDefaultSuffix adds a suffix to file names. Cases are tables run through parameterised gtest
 * suites, each named after its case.
 */
#include "objects3d/Projection.h"

#include "ObjectTestSupport.h"
#include "support/TestNames.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

struct ProjectionCase {
    const char* name;
    uint16_t width;
    uint16_t height;
    bool usePerspective;
    Point3d point;
    int16_t x;
    int16_t y;
};

class CalcPointTest : public testing::TestWithParam<ProjectionCase> {};

TEST_P(CalcPointTest, ProjectsOntoTheSurface) {
    const ProjectionCase& c = GetParam();
    const Projection projection(c.width, c.height, c.usePerspective);
    // Starts off the surface so that a result project leaves untouched cannot pass as the expected
    // one, even for the cases expecting (0, 0).
    ScreenPoint result{-1, -1};
    projection.project(c.point, result);
    EXPECT_EQ(result.x, c.x);
    EXPECT_EQ(result.y, c.y);
}

constexpr Real huge = 1e30;
constexpr Real infinity = std::numeric_limits<Real>::infinity();
constexpr Real nan = std::numeric_limits<Real>::quiet_NaN();

// On 640 x 480 the origin lands on the centre (320, 240) in both modes. In perspective a point at
// z = 0 lands on the centre plus x times 640/1000 across and minus y times 480/1000 down: (200,
// 100, 0) gives 320 + 128 = 448 and 240 - 48 = 192. Points at z = -500 or beyond land on the
// centre. Results past the 16-bit range clamp to -32768 or 32767, and NaN gives (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Surface640x480, CalcPointTest,
    testing::Values(
        ProjectionCase{"ParallelOrigin", 640, 480, false, {0, 0, 0}, 320, 240},
        ProjectionCase{"PerspectiveOrigin", 640, 480, true, {0, 0, 0}, 320, 240},
        ProjectionCase{"ParallelX100", 640, 480, false, {100, 0, 0}, 365, 274},
        ProjectionCase{"ParallelMixed", 640, 480, false, {30, -40, 200}, 352, 141},
        ProjectionCase{"PerspectiveMagnified", 640, 480, true, {100, 50, 100}, 397, 211},
        ProjectionCase{"PerspectiveAtViewer", 640, 480, true, {100, 50, -500}, 320, 240},
        ProjectionCase{"PerspectiveBehindViewer", 640, 480, true, {-300, 70, -800}, 320, 240},
        ProjectionCase{"PerspectiveAtZeroIsFrontView", 640, 480, true, {200, 100, 0}, 448, 192},
        ProjectionCase{"ParallelHugeClampsHigh", 640, 480, false, {huge, 0, 0}, 32767, 32767},
        ProjectionCase{"ParallelHugeClampsLow", 640, 480, false, {-huge, 0, 0}, -32768, -32768},
        ProjectionCase{"ParallelHugeHeight", 640, 480, false, {0, 0, huge}, 320, -32768},
        ProjectionCase{"PerspectiveHuge", 640, 480, true, {huge, -huge, 0}, 32767, 32767},
        ProjectionCase{"BeyondInt32Clamps", 640, 480, false, {0, 5e9, 0}, -32768, 32767},
        ProjectionCase{"Infinite", 640, 480, false, {infinity, 0, 0}, 32767, 32767},
        ProjectionCase{"NotANumber", 640, 480, false, {nan, 0, 0}, 0, 0}),
    [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

// The same scaling holds on other sizes: on 2000 x 500, (100, 100, 0) gives 1000 + 200 = 1200 and
// 250 - 50 = 200. On 1000 x 1000, -1000.5 becomes -500.5, which rounds away from zero to -501. A
// surface of 0 x 0 gives (0, 0) in both modes.
INSTANTIATE_TEST_SUITE_P(
    OtherSurfaces, CalcPointTest,
    testing::Values(
        ProjectionCase{"UnmeasuredParallel", 0, 0, false, {100, 50, 200}, 0, 0},
        ProjectionCase{"UnmeasuredPerspective", 0, 0, true, {-70, 50, 20}, 0, 0},
        // 1000 x 1000: at z = 0 the perspective maps x to x + 500 exactly.
        ProjectionCase{"HalfRoundsAwayFromZero", 1000, 1000, true, {0.5, 0, 0}, 501, 500},
        ProjectionCase{
            "NegativeHalfRoundsAwayFromZero", 1000, 1000, true, {-1000.5, 0, 0}, -501, 500},
        ProjectionCase{"StretchedIndependently", 2000, 500, true, {100, 100, 0}, 1200, 200}),
    [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

// degreesPerRadian is a little off 180/pi in its last digits, hence the tolerance.
TEST(ProjectionAxesTest, FortyFiveDegreesGiveHalfRootTwo) {
    // Without angle arguments the constructor uses 45 degrees on both axes, where cosine and sine
    // are both the square root of 2 over 2.
    const Projection projection(640, 480);
    const Real halfRootTwo = std::sqrt(2.0) / 2;
    EXPECT_NEAR(projection.cosineX, halfRootTwo, 1e-12);
    EXPECT_NEAR(projection.sineX, halfRootTwo, 1e-12);
    EXPECT_NEAR(projection.cosineY, halfRootTwo, 1e-12);
    EXPECT_NEAR(projection.sineY, halfRootTwo, 1e-12);
}

TEST(ProjectionAxesTest, TakesTheAxisAnglesInDegrees) {
    // With 30 and -60 degrees, the cosine of -60 is 0.5 and its sine is -sqrt(3)/2, so a negative
    // angle carries its sign into the sine only.
    const Projection projection(640, 480, false, 30, -60);
    EXPECT_NEAR(projection.cosineX, std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(projection.sineX, 0.5, 1e-12);
    EXPECT_NEAR(projection.cosineY, 0.5, 1e-12);
    EXPECT_NEAR(projection.sineY, -std::sqrt(3.0) / 2, 1e-12);
}

struct SuffixCase {
    std::string name;
    std::string expected;
};

class SetDefaultSuffixTest : public testing::TestWithParam<SuffixCase> {};

// The suffix goes on only when the name has no dot anywhere, so a dot in a directory part, as in
// objects.new/cube, keeps it off too. A name ending in a dot stays as it is, and an empty name
// becomes just the dot and suffix.
TEST_P(SetDefaultSuffixTest, AddsTheSuffixOnlyWithoutAnyDot) {
    std::string fileName = GetParam().name;
    setDefaultSuffix(fileName, "3d2");
    EXPECT_EQ(fileName, GetParam().expected);
}

// gtest accepts only letters, digits and underscores in parameter names, which these file names
// break, so each name is passed through testNameOf.
INSTANTIATE_TEST_SUITE_P(
    Names, SetDefaultSuffixTest,
    testing::Values(SuffixCase{"cube", "cube.3d2"}, SuffixCase{"cube.obj", "cube.obj"},
                    SuffixCase{"c:\\objects.new\\cube", "c:\\objects.new\\cube"},
                    SuffixCase{"objects.new/cube", "objects.new/cube"},
                    SuffixCase{"cube.", "cube."}, SuffixCase{"", ".3d2"}),
    [](const auto& info) { return testNameOf(info.param.name); });

} // namespace
