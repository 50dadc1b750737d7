// make: the ready-made shapes have their expected counts, stay within the file's limits, are
// clean wire frames and sit where --size and --centre put them.
#include "ToolTestSupport.h"

#include <algorithm>

namespace {

struct ShapeCase {
    const char* name;
    // The first entry is the shape name given to make; the rest are its options. `points` and
    // `lines` are the exact counts expected.
    std::vector<std::string> arguments; // the shape and its resolution options
    std::size_t points;
    std::size_t lines;
};

class ShapeTest : public ToolTest, public testing::WithParamInterface<ShapeCase> {
  protected:
    // Runs "make SHAPE shape.3d2 OPTIONS EXTRA" into a simple file and returns its single body;
    // at(0) throws if none was loaded.
    Body make(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> arguments{"make", GetParam().arguments.at(0), path("shape.3d2")};
        arguments.insert(arguments.end(), GetParam().arguments.begin() + 1,
                         GetParam().arguments.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        succeed(arguments);
        return loadBodies(path("shape.3d2"), false).at(0);
    }
};

// Picks the axis through a pointer to member and returns largest minus smallest coordinate, e.g.
// 200 − (−200) = 400 on x for the default cube.
Real extent(const Body& body, Real Point3d::*axis) {
    const auto [low, high] = std::minmax_element(
        body.points.begin(), body.points.end(),
        [axis](const Point3d& a, const Point3d& b) { return a.*axis < b.*axis; });
    return (*high).*axis - (*low).*axis;
}

// The midpoint of the bounding range on one axis, not the mean of the points, so unevenly spread
// points do not shift it.
Real middle(const Body& body, Real Point3d::*axis) {
    const auto [low, high] = std::minmax_element(
        body.points.begin(), body.points.end(),
        [axis](const Point3d& a, const Point3d& b) { return a.*axis < b.*axis; });
    return ((*low).*axis + (*high).*axis) / 2;
}

Real largestExtent(const Body& body) {
    return std::max(
        {extent(body, &Point3d::x), extent(body, &Point3d::y), extent(body, &Point3d::z)});
}

TEST_P(ShapeTest, HasItsCountsWithinTheLimits) {
    const Body body = make();
    EXPECT_EQ(body.points.size(), GetParam().points);
    EXPECT_EQ(body.lines.size(), GetParam().lines);
    // 255 is the most points or lines an object holds, as the refusals below state.
    EXPECT_LE(body.points.size(), 255u);
    EXPECT_LE(body.lines.size(), 255u);
}

TEST_P(ShapeTest, IsACleanWireFrame) {
    const Body body = make();
    // pointSet keeps points as text in a set, so equal sizes mean no two points share coordinates.
    EXPECT_EQ(pointSet({body}).size(), body.points.size()) << "no point twice";
    const std::multiset<std::string> lines = drawnLines({body});
    // Copying the multiset into a set drops repeats, so equal sizes mean no line appears twice.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size())
        << "no line twice";
    for (const auto& [from, to] : body.lines) {
        // A line from a point to itself would draw nothing.
        EXPECT_NE(from, to);
    }
}

TEST_P(ShapeTest, FillsTheExtentAroundTheCentre) {
    const Body body = make({"--extent", "100", "--centre", "10,-20,30"});
    const bool isAxes = GetParam().arguments.at(0) == "axes";
    // Every shape's widest axis must be exactly 100, except axes, which expects 105 (100 + 100 ×
    // 0.05).
    EXPECT_DOUBLE_EQ(largestExtent(body), isAxes ? 100 + 100 * 0.05 : 100);
    if (isAxes) {
        // For axes, the first point must print as the requested centre, and the midpoint checks
        // are skipped.
        EXPECT_EQ(pointText(body.points.at(0)), "10,-20,30") << "the origin of the axes";
        return;
    }
    // Each bounding-box midpoint may miss the centre by at most 1/512.
    EXPECT_NEAR(middle(body, &Point3d::x), 10, 1.0 / 512);
    EXPECT_NEAR(middle(body, &Point3d::y), -20, 1.0 / 512);
    EXPECT_NEAR(middle(body, &Point3d::z), 30, 1.0 / 512);
}

// FinestPrism's 85 sides give 170 points and 255 lines, twice and three times the sides, so its
// line count sits exactly at the limit. FinestGrid's 63 cells give 4 × 63 = 252 points and 128
// lines.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(
        ShapeCase{"Cube", {"cube"}, 8, 12}, ShapeCase{"Tetrahedron", {"tetrahedron"}, 4, 6},
        ShapeCase{"Octahedron", {"octahedron"}, 6, 12}, ShapeCase{"Pyramid", {"pyramid"}, 5, 8},
        ShapeCase{"TriangularPyramid", {"pyramid", "--sides", "3"}, 4, 6},
        ShapeCase{"Prism", {"prism"}, 12, 18},
        ShapeCase{"FinestPrism", {"prism", "--sides", "85"}, 170, 255},
        ShapeCase{"Sphere", {"sphere"}, 62, 132},
        ShapeCase{"CoarsestSphere", {"sphere", "--segments", "3", "--rings", "2"}, 5, 9},
        ShapeCase{"Torus", {"torus"}, 96, 192},
        ShapeCase{"FinerTorus", {"torus", "--segments", "15", "--sides", "8"}, 120, 240},
        ShapeCase{"Grid", {"grid"}, 40, 22},
        ShapeCase{"FinestGrid", {"grid", "--cells", "63"}, 252, 128},
        ShapeCase{"Axes", {"axes"}, 10, 9}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// With no --extent, the cube's corners sit at ±200 around the origin.
TEST_F(ToolTest, ACubeIsTheSizeAcrossByDefault) {
    succeed({"make", "cube", path("cube.3d2")});
    EXPECT_EQ(
        pointSet(loadBodies(path("cube.3d2"), false)),
        (std::set<std::string>{"-200,-200,-200", "-200,-200,200", "-200,200,-200", "-200,200,200",
                               "200,-200,-200", "200,-200,200", "200,200,-200", "200,200,200"}));
}

// A .3ds target wraps the shape as a compound with one child, keeping the octahedron's 12 lines.
TEST_F(ToolTest, AShapeIntoACompoundFileIsItsOnlyChild) {
    succeed({"make", "octahedron", path("octahedron.3ds")});
    const std::vector<Body> children = loadBodies(path("octahedron.3ds"), true);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].lines.size(), 12u);
}

struct TooFineCase {
    const char* name;
    std::vector<std::string> arguments;
};

class TooFineShapeTest : public ToolTest, public testing::WithParamInterface<TooFineCase> {};

TEST_P(TooFineShapeTest, IsRefusedNamingTheLimit) {
    std::vector<std::string> arguments{"make", GetParam().arguments.at(0), path("shape.3d2")};
    arguments.insert(arguments.end(), GetParam().arguments.begin() + 1, GetParam().arguments.end());
    // Exit code 2 here, not the 1 of file errors; the message must name the 255 limit, and no file
    // is written.
    expectRefusal(arguments, 2, {"an object holds at most 255 of each"});
    EXPECT_FALSE(std::filesystem::exists(path("shape.3d2")));
}

// Each case asks one step past a finest accepted case above: 86 prism sides against 85, 64 grid
// cells against 63, and a torus of 16 × 8 = 128 points against 15 × 8.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TooFineShapeTest,
    testing::Values(TooFineCase{"Prism", {"prism", "--sides", "86"}},
                    TooFineCase{"Pyramid", {"pyramid", "--sides", "128"}},
                    TooFineCase{"Sphere", {"sphere", "--segments", "13", "--rings", "11"}},
                    TooFineCase{"Torus", {"torus", "--segments", "16", "--sides", "8"}},
                    TooFineCase{"Grid", {"grid", "--cells", "64"}}),
    [](const testing::TestParamInfo<TooFineCase>& info) { return info.param.name; });

} // namespace
