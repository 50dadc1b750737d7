// import: models the tests write in several formats become points and the edges of their
// polygons and lines; large models split into children or simplify within the file's limits.
#include "ToolTestSupport.h"

#include <algorithm>

namespace {

struct Segment {
    Point3d from;
    Point3d to;
};

std::multiset<std::string> drawnLines(const std::vector<Segment>& segments) {
    std::multiset<std::string> lines;
    for (const Segment& segment : segments) {
        lines.insert(drawnLine(segment.from, segment.to));
    }
    return lines;
}

const std::string quadObj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";

const std::vector<Segment> unitSquare = {
    {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}};

std::vector<Segment> plus(std::vector<Segment> segments, const std::vector<Segment>& more) {
    segments.insert(segments.end(), more.begin(), more.end());
    return segments;
}

// A flat grid of cells x cells unit quads, as one OBJ object per copy, each copy raised along z.
std::string gridObj(int cells, int copies = 1) {
    std::string text;
    int firstVertex = 1;
    for (int copy = 0; copy < copies; ++copy) {
        text += "o copy" + std::to_string(copy) + "\n";
        for (int j = 0; j <= cells; ++j) {
            for (int i = 0; i <= cells; ++i) {
                text += "v " + std::to_string(i) + " " + std::to_string(j) + " " +
                        std::to_string(copy * 10) + "\n";
            }
        }
        for (int j = 0; j < cells; ++j) {
            for (int i = 0; i < cells; ++i) {
                const int a = firstVertex + j * (cells + 1) + i;
                text += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                        std::to_string(a + cells + 2) + " " + std::to_string(a + cells + 1) + "\n";
            }
        }
        firstVertex += (cells + 1) * (cells + 1);
    }
    return text;
}

std::vector<Segment> gridSegments(int cells, int copies = 1) {
    std::vector<Segment> segments;
    for (int copy = 0; copy < copies; ++copy) {
        const Real z = copy * 10;
        for (int j = 0; j <= cells; ++j) {
            for (int i = 0; i <= cells; ++i) {
                if (i < cells) {
                    segments.push_back({{Real(i), Real(j), z}, {Real(i + 1), Real(j), z}});
                }
                if (j < cells) {
                    segments.push_back({{Real(i), Real(j), z}, {Real(i), Real(j + 1), z}});
                }
            }
        }
    }
    return segments;
}

void expectWithinLimits(const std::vector<Body>& bodies) {
    EXPECT_LE(bodies.size(), 15u);
    for (const Body& body : bodies) {
        EXPECT_LE(body.points.size(), 255u);
        EXPECT_LE(body.lines.size(), 255u);
    }
}

struct ModelCase {
    const char* name;
    const char* fileName;
    std::string content;
    std::vector<Segment> lines;
    std::size_t points;
};

class SmallModelTest : public ToolTest, public testing::WithParamInterface<ModelCase> {};

TEST_P(SmallModelTest, GivesItsPointsAndTheEdgesOfItsPolygonsAndLines) {
    const std::string model = write(GetParam().fileName, GetParam().content);
    succeed({"import", model, path("model.3d2"), "--keep-units"});
    const std::vector<Body> bodies = loadBodies(path("model.3d2"), false);
    EXPECT_EQ(bodies.at(0).points.size(), GetParam().points);
    EXPECT_EQ(drawnLines(bodies), drawnLines(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SmallModelTest,
    testing::Values(
        ModelCase{"ObjQuadGivesFourEdges", "quad.obj", quadObj, unitSquare, 4},
        ModelCase{"ObjPentagon",
                  "pentagon.obj",
                  "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0.5 1.5 0\nv 0 1 0\nf 1 2 3 4 5\n",
                  {{{0, 0, 0}, {1, 0, 0}},
                   {{1, 0, 0}, {1, 1, 0}},
                   {{1, 1, 0}, {0.5, 1.5, 0}},
                   {{0.5, 1.5, 0}, {0, 1, 0}},
                   {{0, 1, 0}, {0, 0, 0}}},
                  5},
        ModelCase{"ObjSharedEdgeOnce", "two.obj", quadObj + "v 2 0 0\nv 2 1 0\nf 2 5 6 3\n",
                  plus(unitSquare,
                       {{{1, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 1, 0}}, {{2, 1, 0}, {1, 1, 0}}}),
                  6},
        ModelCase{"ObjLinesKept",
                  "lines.obj",
                  "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nl 1 2 3\nl 3 4\nf 1 2 3\n",
                  {{{0, 0, 0}, {1, 0, 0}},
                   {{1, 0, 0}, {1, 1, 0}},
                   {{1, 1, 0}, {0, 1, 0}},
                   {{1, 1, 0}, {0, 0, 0}}},
                  4},
        ModelCase{"ObjPointOnNoLineKept",
                  "dots.obj",
                  "v 0 0 0\nv 1 0 0\nv 5 5 5\nl 1 2\np 3\n",
                  {{{0, 0, 0}, {1, 0, 0}}},
                  3},
        ModelCase{"AsciiStl", "square.stl",
                  "solid square\n"
                  "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                  "endloop\nendfacet\n"
                  "facet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\n"
                  "endloop\nendfacet\nendsolid square\n",
                  plus(unitSquare, {{{1, 0, 0}, {0, 1, 0}}}), 4},
        ModelCase{"Ply", "house.ply",
                  "ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\nproperty float y\n"
                  "property float z\nelement face 2\nproperty list uchar int vertex_indices\n"
                  "end_header\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0.5 1.5 0\n4 0 1 2 3\n3 3 2 4\n",
                  plus(unitSquare, {{{1, 1, 0}, {0.5, 1.5, 0}}, {{0.5, 1.5, 0}, {0, 1, 0}}}), 5}),
    [](const testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

struct SizeCase {
    const char* name;
    std::vector<std::string> options;
    std::set<std::string> points;
};

class ImportSizeTest : public ToolTest, public testing::WithParamInterface<SizeCase> {};

// The model's box is centred on the origin and its largest extent scaled to the size.
TEST_P(ImportSizeTest, ScalesAndCentresTheModel) {
    const std::string model = write("wide.obj", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\n");
    std::vector<std::string> arguments{"import", model, path("wide.3d2")};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    succeed(arguments);
    EXPECT_EQ(pointSet(loadBodies(path("wide.3d2"), false)), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ImportSizeTest,
    testing::Values(SizeCase{"DefaultFillsTheVirtualScreen",
                             {},
                             {"-200,-100,0", "200,-100,0", "200,100,0", "-200,100,0"}},
                    SizeCase{"ChosenExtent",
                             {"--extent", "100"},
                             {"-50,-25,0", "50,-25,0", "50,25,0", "-50,25,0"}},
                    SizeCase{"ExtentByItsOldName",
                             {"--size", "100"},
                             {"-50,-25,0", "50,-25,0", "50,25,0", "-50,25,0"}},
                    SizeCase{"ChosenCentre",
                             {"--extent", "100", "--centre", "10,0,-5"},
                             {"-40,-25,-5", "60,-25,-5", "60,25,-5", "-40,25,-5"}},
                    SizeCase{"OwnUnits", {"--keep-units"}, {"0,0,0", "2,0,0", "2,1,0", "0,1,0"}}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST_F(ToolTest, ASmallModelIntoACompoundFileIsOneChildPerMesh) {
    const std::string model = write("three.obj", gridObj(2, 3));
    const ToolRun run = succeed({"import", model, path("three.3ds"), "--keep-units"});
    EXPECT_NE(run.output.find("3 children, one per mesh"), std::string::npos) << run.output;
    const std::vector<Body> children = loadBodies(path("three.3ds"), true);
    ASSERT_EQ(children.size(), 3u);
    const std::vector<Segment> all = gridSegments(2, 3);
    const std::vector<Segment> top(all.end() - 12, all.end());
    EXPECT_EQ(drawnLines(std::vector<Body>{children[2]}), drawnLines(top));
}

TEST_F(ToolTest, MoreThanFifteenSmallMeshesShareChildren) {
    std::string model;
    for (int copy = 0; copy < 20; ++copy) {
        model += "o quad" + std::to_string(copy) + "\n";
        for (const char* corner : {"0 0", "1 0", "1 1", "0 1"}) {
            model += "v " + std::string(corner) + " " + std::to_string(copy) + "\n";
        }
        const int first = 4 * copy + 1;
        model += "f " + std::to_string(first) + " " + std::to_string(first + 1) + " " +
                 std::to_string(first + 2) + " " + std::to_string(first + 3) + "\n";
    }
    succeed({"import", write("stack.obj", model), path("stack.3ds"), "--keep-units"});
    const std::vector<Body> children = loadBodies(path("stack.3ds"), true);
    expectWithinLimits(children);
    EXPECT_EQ(drawnLines(children).size(), 80u);
}

class LargeModelTest : public ToolTest {
  protected:
    // 961 points and 1860 lines: too many for one object, few enough for fifteen children.
    std::string model() const { return write("grid.obj", gridObj(30)); }
};

TEST_F(LargeModelTest, IntoASimpleFileIsRefusedNamingCountsAndWaysOut) {
    expectRefusal({"import", model(), path("grid.3d2")}, 1,
                  {model() + ": 961 points and 1860 lines do not fit in a simple object",
                   "add --simplify", "import into a .3ds file"});
    EXPECT_FALSE(std::filesystem::exists(path("grid.3d2")));
}

TEST_F(LargeModelTest, IntoACompoundFileIsCutIntoChildrenThatKeepEveryLine) {
    const ToolRun run = succeed({"import", model(), path("grid.3ds"), "--keep-units"});
    EXPECT_NE(run.output.find("cut by space"), std::string::npos) << run.output;
    const std::vector<Body> children = loadBodies(path("grid.3ds"), true);
    EXPECT_GT(children.size(), 1u);
    expectWithinLimits(children);
    EXPECT_EQ(drawnLines(children), drawnLines(gridSegments(30)));
}

TEST_F(LargeModelTest, SimplifiedIntoASimpleFileFitsOneObject) {
    const ToolRun run = succeed({"import", model(), path("grid.3d2"), "--simplify"});
    EXPECT_NE(run.output.find("simplified from 961 points, 1860 lines"), std::string::npos)
        << run.output;
    const std::vector<Body> bodies = loadBodies(path("grid.3d2"), false);
    expectWithinLimits(bodies);
    EXPECT_GT(bodies.at(0).lines.size(), 100u) << "merged no more than it needed";
}

TEST_F(ToolTest, AModelBeyondFifteenChildrenNeedsSimplify) {
    const std::string model = write("fine.obj", gridObj(100));
    expectRefusal({"import", model, path("fine.3ds")}, 1,
                  {model + ": 10201 points and 20200 lines do not fit in a compound object",
                   "add --simplify"});
    succeed({"import", model, path("fine.3ds"), "--simplify"});
    expectWithinLimits(loadBodies(path("fine.3ds"), true));
}

TEST_F(ToolTest, CoordinatesBeyondTheFileFormatAreRefused) {
    const std::string model = write("far.obj", "v 0 0 0\nv 3e38 0 0\nl 1 2\n");
    expectRefusal({"import", model, path("far.3d2"), "--keep-units"}, 1,
                  {path("far.3d2") + ": a coordinate is too large for an object file"});
    expectRefusal({"import", model, path("far.3d2"), "--extent", "1e39"}, 1,
                  {"a coordinate is too large"});
    EXPECT_FALSE(std::filesystem::exists(path("far.3d2")));
}

// The library's RAW reader gives each group a node, but fills in the last one only and leaves
// the others null.
TEST_F(ToolTest, ASceneWithMissingNodesGivesWhatItReaches) {
    const std::string model =
        write("groups.raw", "first\n0 0 0 1 0 0 0 1 0\n\nsecond\n0 0 1 1 0 1 0 1 1\n");
    succeed({"import", model, path("groups.3d2"), "--keep-units"});
    EXPECT_EQ(pointSet(loadBodies(path("groups.3d2"), false)),
              (std::set<std::string>{"0,0,1", "1,0,1", "0,1,1"}));
}

// The library's OpenGEX reader writes a line of its own on standard error for this file.
TEST_F(ToolTest, TheLibrarysOwnTalkIsNotShown) {
    const std::string model = write("talk.ogex", "GeometryNode {}\nOther $x {}\n");
    expectRefusal({"import", model, path("talk.3ds")}, 1, {model + ": the model holds no points"});
}

TEST_F(ToolTest, AModelThatCannotBeReadIsNamed) {
    expectRefusal({"import", path("missing.obj"), path("out.3d2")}, 1,
                  {path("missing.obj") + ": cannot import"});
    const std::string junk = write("junk.nothing", "nothing a 3D library would read\n");
    expectRefusal({"import", junk, path("out.3d2")}, 1, {junk + ": cannot import"});
    EXPECT_FALSE(std::filesystem::exists(path("out.3d2")));
}

} // namespace
