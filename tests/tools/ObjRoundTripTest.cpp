// Round trips through other forms: OBJ export and import, and compound and split.
#include "ToolTestSupport.h"

#include <filesystem>

namespace {

// One parameter set. `name` becomes the test's suffix, and the extension of `fileName` (.3d2 or
// .3ds) decides whether the object is simple or compound.
struct ObjectCase {
    const char* name;
    const char* fileName;
    std::string text;     // for build
    bool inFirstUseOrder; // points numbered as an OBJ import numbers them
};

class ObjRoundTripTest : public ToolTest, public testing::WithParamInterface<ObjectCase> {
  protected:
    // Exports the object in `from`, imports it in its own units into `to` and returns the OBJ.
    std::string exportAndImport(const std::string& from, const std::string& to) const {
        const std::string name = GetParam().fileName;
        // The stem names the OBJ, so "segment.3d2" in folder a exports to a/segment.obj.
        const std::string stem = std::filesystem::path(name).stem().string();
        succeed({"export-obj", path(from + "/" + name), path(from + "/" + stem + ".obj")});
        // The test itself creates only folder "a"; each later target folder is created here before
        // import writes into it.
        std::filesystem::create_directories(path(to));
        succeed(
            {"import", path(from + "/" + stem + ".obj"), path(to + "/" + name), "--keep-units"});
        // Returns the OBJ exported from `from`, so it shows the object as it was before this
        // import.
        return read(from + "/" + stem + ".obj");
    }
    std::vector<Body> bodies(const std::string& folderName) const {
        // A .3ds name loads as a compound, one Body per child; any other name loads as a single
        // simple body.
        return loadBodies(path(folderName + "/" + GetParam().fileName),
                          std::string(GetParam().fileName).ends_with(".3ds"));
    }
};

// Chains a → b → c → d; each step exports the previous folder's object and imports it into the
// next folder.
TEST_P(ObjRoundTripTest, ExportImportExportKeepsTheWireFrame) {
    std::filesystem::create_directory(path("a"));
    succeed({"build", write("object.txt", GetParam().text), path("a/") + GetParam().fileName});
    const std::string first = exportAndImport("a", "b");
    const std::string second = exportAndImport("b", "c");
    const std::string third = exportAndImport("c", "d");
    // These compare the helpers' point set and multiset of drawn lines, not file bytes, so an
    // import that renumbers the points can still pass.
    EXPECT_EQ(drawnLines(bodies("b")), drawnLines(bodies("a")));
    EXPECT_EQ(pointSet(bodies("b")), pointSet(bodies("a")));
    EXPECT_EQ(bodies("b").size(), bodies("a").size()) << "children stay children";
    // The exports from b and c must be identical text: once an object has come through import,
    // another export and import changes nothing.
    EXPECT_EQ(third, second) << "after one pass the numbering is settled";
    // Only cases already numbered as import numbers them expect the first export to match as well.
    // In NumberedOutOfUseOrder the lines reach point 2, then 3, then 1, so the first export
    // differs from the second.
    if (GetParam().inFirstUseOrder) {
        EXPECT_EQ(second, first);
    }
}

// The lambda names each instance after its case, e.g.
// Objects/ObjRoundTripTest.ExportImportExportKeepsTheWireFrame/Segment.
INSTANTIATE_TEST_SUITE_P(
    Objects, ObjRoundTripTest,
    testing::Values(
        ObjectCase{"Segment", "segment.3d2", "simple\npoints 2\n0 0 0\n100 0 0\nlines 1\n1 2\n",
                   true},
        ObjectCase{"Fractions", "fractions.3d2",
                   "simple\npoints 3\n-0.5 0.25 0.0078125\n123.125 -7 0\n0 0 99\nlines 3\n1 2\n"
                   "2 3\n"
                   "3 1\n",
                   false},
        ObjectCase{"PointOnNoLine", "dots.3d2",
                   "simple\npoints 3\n0 0 0\n1 1 1\n5 5 5\nlines 1\n1 2\n", true},
        ObjectCase{"NumberedOutOfUseOrder", "shuffled.3d2",
                   "simple\npoints 3\n5 0 0\n0 0 0\n1 0 0\nlines 2\n2 3\n3 1\n", false},
        ObjectCase{"CompoundOfTwo", "pair.3ds",
                   "compound\nchild 1\npoints 2\n0 0 0\n0 50 0\nlines 1\n1 2\nchild 2\n"
                   "points 3\n0 0 0\n50 0 0\n0 0 50\nlines 3\n1 2\n2 3\n3 1\n",
                   true}),
    [](const testing::TestParamInfo<ObjectCase>& info) { return info.param.name; });

struct ExportCase {
    const char* name;
    const char* fileName;
    std::string text;
    // The exact text export-obj must write for the built object.
    std::string obj;
};

class ExportTest : public ToolTest, public testing::WithParamInterface<ExportCase> {};

TEST_P(ExportTest, WritesVerticesLinesAndLonePoints) {
    succeed({"build", write("object.txt", GetParam().text), path(GetParam().fileName)});
    succeed({"export-obj", path(GetParam().fileName), path("out.obj")});
    // Compares whole files, so the comment line, object names, number formatting and element order
    // are all fixed by the expected text.
    EXPECT_EQ(read("out.obj"), GetParam().obj);
}

// In the first case point 3 lies on no line and is written as the point element "p 3" after the
// lines. In the second, child 2's line "2 1" becomes "l 4 3" because child 1's two vertices come
// first: 2 + 2 and 1 + 2.
INSTANTIATE_TEST_SUITE_P(
    Objects, ExportTest,
    testing::Values(
        ExportCase{"PointOnNoLineAsPointElement", "dots.3d2",
                   "simple\npoints 3\n0 0 0\n100 0 0.5\n-3 4 5\nlines 1\n1 2\n",
                   "# simple object dots.3d2\no dots\nv 0 0 0\nv 100 0 0.5\nv -3 4 5\nl 1 2\n"
                   "p 3\n"},
        // OBJ numbers vertices across the whole file.
        ExportCase{"ChildrenAsObjects", "pair.3ds",
                   "compound\nchild 1\npoints 2\n0 0 0\n1 0 0\nlines 1\n1 2\nchild 2\n"
                   "points 2\n0 1 0\n0 2 0\nlines 1\n2 1\n",
                   "# compound object pair.3ds\no pair-1\nv 0 0 0\nv 1 0 0\nl 1 2\no pair-2\n"
                   "v 0 1 0\nv 0 2 0\nl 4 3\n"}),
    [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

struct ChildrenCase {
    const char* name;
    // Each text is built into its own child file, in order.
    std::vector<std::string> texts; // one simple object each
};

// One segment from the origin to (k, 0, 0). Different k give child files with different bytes, so
// a wrong order from split would show.
std::string segmentAlong(int k) {
    return "simple\npoints 2\n0 0 0\n" + std::to_string(k) + " 0 0\nlines 1\n1 2\n";
}

class CompoundSplitTest : public ToolTest, public testing::WithParamInterface<ChildrenCase> {};

TEST_P(CompoundSplitTest, SplitGivesTheChildrenBackAndCompoundTheSameFile) {
    std::vector<std::string> arguments{"compound", path("whole.3ds")};
    // Every child is built through the same child.txt, overwritten each round, into child0.3d2,
    // child1.3d2 and so on. The children are appended after the compound's own path.
    for (std::size_t i = 0; i < GetParam().texts.size(); ++i) {
        const std::string child = path("child" + std::to_string(i) + ".3d2");
        succeed({"build", write("child.txt", GetParam().texts[i]), child});
        arguments.push_back(child);
    }
    succeed(arguments);
    // split writes its pieces into folder "parts" and prints each path it writes.
    const ToolRun split = succeed({"split", path("whole.3ds"), path("parts")});

    std::vector<std::string> again{"compound", path("again.3ds")};
    std::string listed;
    for (std::size_t i = 0; i < GetParam().texts.size(); ++i) {
        char name[64];
        // Piece names count from 01 in two digits: child index 0 gives whole-01.3d2, index 14
        // gives whole-15.3d2.
        std::snprintf(name, sizeof name, "parts/whole-%02zu.3d2", i + 1);
        // Each piece must be byte for byte the file its child was built into.
        EXPECT_EQ(read(name), read("child" + std::to_string(i) + ".3d2")) << name;
        again.push_back(path(name));
        listed += path(name) + "\n";
    }
    // The output must be exactly the piece paths, one per line, in child order.
    EXPECT_EQ(split.output, listed);
    succeed(again);
    // Compounding the pieces again must reproduce the original compound file byte for byte.
    EXPECT_EQ(read("again.3ds"), read("whole.3ds"));
}

// The empty child sits between two segments, so its place and its piece file are both checked.
// Fifteen matches the most children the text form allows, as the build refusal for sixteen states.
INSTANTIATE_TEST_SUITE_P(
    Children, CompoundSplitTest,
    testing::Values(ChildrenCase{"One", {segmentAlong(100)}},
                    ChildrenCase{"WithAnEmptyChild",
                                 {segmentAlong(1), "simple\npoints 0\nlines 0\n", segmentAlong(3)}},
                    ChildrenCase{"Fifteen",
                                 [] {
                                     std::vector<std::string> texts;
                                     for (int k = 1; k <= 15; ++k) {
                                         texts.push_back(segmentAlong(k));
                                     }
                                     return texts;
                                 }()}),
    [](const testing::TestParamInfo<ChildrenCase>& info) { return info.param.name; });

TEST_F(ToolTest, CompoundAndSplitRefuseTheOtherKind) {
    // Kind follows the extension: the same cube is written as a simple .3d2 and as a compound
    // .3ds.
    succeed({"make", "cube", path("cube.3d2")});
    succeed({"make", "cube", path("cube.3ds")});
    // Splitting a simple file fails with exit 1, naming it as simple and asking for a compound
    // one.
    expectRefusal({"split", path("cube.3d2"), path("parts")}, 1,
                  {path("cube.3d2") + ": the name says simple object file", "compound one"});
    // A compound file given as a child is refused and named by its own path.
    expectRefusal({"compound", path("two.3ds"), path("cube.3d2"), path("cube.3ds")}, 1,
                  {path("cube.3ds") + ": the name says compound object file"});
    // A .3d2 target for compound is refused because its name says simple.
    expectRefusal({"compound", path("two.3d2"), path("cube.3d2")}, 1,
                  {path("two.3d2") + ": the name says simple object file"});
    // None of the refusals leaves a folder or file behind.
    EXPECT_FALSE(std::filesystem::exists(path("parts")));
    EXPECT_FALSE(std::filesystem::exists(path("two.3ds")));
}

} // namespace
