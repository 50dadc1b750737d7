// Reading a model apart, in a child process under bounds: files on which the model library's
// readers crash, never end or allocate what a header promises are refused with one line, and a
// model read apart is the model read in place.
#include "tools/IsolatedImport.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct HostileCase {
    const char* name;
    const char* fileName;
    std::string content;
    const char* refusal; // what the refusal says after the file's name
    bool needsAddressBound = false;
};

// Enough for any of these files to be read, and short enough for the one that never ends.
ImportBounds testBounds() {
    ImportBounds bounds;
    bounds.time = std::chrono::milliseconds(1500);
    return bounds;
}

class HostileModelTest : public testing::TestWithParam<HostileCase> {
  protected:
    const TempFolder folder;
};

TEST_P(HostileModelTest, IsRefusedWithOneLineThatNamesIt) {
    if (GetParam().needsAddressBound && addressSanitized) {
        GTEST_SKIP() << "an AddressSanitizer build reads without an address-space bound";
    }
    const std::string model = folder.write(GetParam().fileName, GetParam().content);
    try {
        layOutModelApart(model, ObjectKind::compound, ImportOptions{}, testBounds());
        ADD_FAILURE() << "not refused";
    } catch (const FileProblem& problem) {
        const std::string line = problem.what();
        EXPECT_EQ(line.rfind(model + ": " + GetParam().refusal, 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LibraryFaults, HostileModelTest,
    testing::Values(
        // More faces without corners than the header counts: the reader counts its faces down
        // past zero and the library walks four billion of them.
        HostileCase{"ReaderCrashes", "faces.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n0\n0\n",
                    "cannot import: reading it"},
        // A PLY header without its end line.
        HostileCase{"ReaderNeverEnds", "open.ply", "ply\nformat ascii 1.0\n",
                    "the model takes too long to import (over 1.5 seconds)"},
        // Four billion vertices of twelve bytes, allocated before any is read.
        HostileCase{"HeaderPromisesTooMuch", "huge.off", "OFF\n4000000000 1 0\n0 0 0\n",
                    "the model is too large for memory", true},
        // The reader writes a line of its own on standard error, which the user is spared.
        HostileCase{"ReaderTalksAndFindsNothing", "talk.ogex", "GeometryNode {}\nOther $x {}\n",
                    "the model holds no points"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A grid of 30 x 30 cells: too large for one body, so it is cut by space, and with --simplify
// merged; either way the child's answer holds many bodies and a note.
std::string gridObj() {
    std::string text;
    for (int j = 0; j <= 30; ++j) {
        for (int i = 0; i <= 30; ++i) {
            text += "v " + std::to_string(i) + " " + std::to_string(j) + " 0\n";
        }
    }
    for (int j = 0; j < 30; ++j) {
        for (int i = 0; i < 30; ++i) {
            const int a = 1 + j * 31 + i;
            text += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                    std::to_string(a + 32) + " " + std::to_string(a + 31) + "\n";
        }
    }
    return text;
}

void expectSame(const LaidOutModel& apart, const LaidOutModel& inPlace) {
    EXPECT_EQ(apart.arrangement.how, inPlace.arrangement.how);
    EXPECT_EQ(apart.note, inPlace.note);
    EXPECT_EQ(apart.arrangement.content.kind, inPlace.arrangement.content.kind);
    ASSERT_EQ(apart.arrangement.content.bodies.size(), inPlace.arrangement.content.bodies.size());
    for (std::size_t i = 0; i < apart.arrangement.content.bodies.size(); ++i) {
        const WireFrame& a = apart.arrangement.content.bodies[i];
        const WireFrame& b = inPlace.arrangement.content.bodies[i];
        ASSERT_EQ(a.points.size(), b.points.size());
        for (std::size_t p = 0; p < a.points.size(); ++p) {
            EXPECT_EQ(a.points[p].x, b.points[p].x);
            EXPECT_EQ(a.points[p].y, b.points[p].y);
            EXPECT_EQ(a.points[p].z, b.points[p].z);
        }
        ASSERT_EQ(a.lines.size(), b.lines.size());
        for (std::size_t l = 0; l < a.lines.size(); ++l) {
            EXPECT_EQ(a.lines[l].from, b.lines[l].from);
            EXPECT_EQ(a.lines[l].to, b.lines[l].to);
        }
    }
}

TEST(IsolatedImportTest, AModelReadApartIsTheModelReadInPlace) {
    const TempFolder folder;
    const std::string model = folder.write("grid.obj", gridObj());
    for (const bool simplify : {false, true}) {
        for (const ObjectKind kind : {ObjectKind::simple, ObjectKind::compound}) {
            if (kind == ObjectKind::simple && !simplify) {
                continue; // refused: too large for one body
            }
            ImportOptions options;
            options.simplify = simplify;
            SCOPED_TRACE(kindName(kind) + (simplify ? ", simplified" : ""));
            expectSame(layOutModelApart(model, kind, options, ImportBounds{}),
                       layOutModel(model, kind, options));
        }
    }
}

} // namespace
