// The object commands seen through the trace: selecting and loading, transforming objects
// and children, placing, painting with the current colour and the projection.
#include "support/MacroRun.h"
#include "support/ObjectFiles.h"
#include "support/TestNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int enoughTicks = 60;

// A Windows directory holding the objects the cases use.
class ObjectCommandTest : public testing::Test {
  protected:
    ObjectCommandTest() {
        writeSegment(windows.folder().file("seg.3d2"), {0, 0, 0}, {100, 0, 0});
        writeSegment(windows.folder().file("far.3d2"), {50, 0, 0}, {150, 0, 0});
        writeCube(windows.folder().file("cube.3d2"), 50);
        writeTwoChildCompound(windows.folder().file("pair.3ds"), 100);
    }

    // The events of the first pass of a macro.
    std::vector<std::string> firstPass(const std::string& macro) const {
        const ProgramRun run = windows.run(macro, enoughTicks);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return events(passesOf(run.trace).at(0));
    }

    std::string path(const std::string& name) const { return windows.folder().file(name); }

    MacroRun windows;
};

TEST_F(ObjectCommandTest, PaintDrawsTheSegmentWithTheBlackPen) {
    const ProgramRun run = windows.run("E1 lseg P", 3);
    EXPECT_THAT(run.trace, ElementsAre("step 1 1:1 'E'", "step 2 1:4 'l'", "step 3 1:9 'P'",
                                       "CreatePen 0 0 0", "MoveTo 320 240", "LineTo 365 274",
                                       "restart", "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
}

TEST_F(ObjectCommandTest, PaintBeforeAnyLoadEndsThePass) {
    const ProgramRun run = windows.run("E1 P W", 3);
    EXPECT_THAT(run.trace, ElementsAre("step 1 1:1 'E'", "step 2 1:4 'P'",
                                       "error \"Invalid object reference\"", "restart",
                                       "step 3 1:1 'E'", "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
}

class UnusableSlotTest : public ObjectCommandTest,
                         public testing::WithParamInterface<const char*> {};

TEST_P(UnusableSlotTest, CommandFailsItsCheckAndEndsThePass) {
    EXPECT_THAT(firstPass(GetParam()), ElementsAre("error \"Invalid object reference\""));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableSlotTest,
                         testing::Values("E0 P", "E10 P", "E-1 rx 5", "E0 lseg", "E10 Lpair",
                                         "Ex lseg", "E1 lseg R1 x30", "E1 lseg S1 x2",
                                         "E1 lseg M1 10", "E2 Z", "E1 lseg E2 G 1,2,3", "lseg"),
                         [](const auto& info) { return testNameOf(info.param); });

// Integer fields take the low bits: 65537 selects slot 1.
TEST_F(ObjectCommandTest, SlotNumberTakesItsLowBits) {
    EXPECT_EQ(firstPass("E1 lseg E65537 P"), firstPass("E1 lseg P"));
}

TEST_F(ObjectCommandTest, MissingObjectFileEndsThePassOnceAndLeavesAnEmptyObject) {
    const ProgramRun run = windows.run("E1 lnothing P", 9);
    const auto cut = passesOf(run.trace);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_THAT(events(cut[0]), ElementsAre("error \"Can not load " + path("nothing.3d2") + "\""));
    // Later passes keep the slot: nothing is read again, and the empty object draws nothing.
    EXPECT_THAT(events(cut[1]), ElementsAre("CreatePen 0 0 0"));
    EXPECT_THAT(events(cut[2]), ElementsAre("CreatePen 0 0 0"));
}

// The object loaded on the first pass keeps its transformations: each pass turns it further.
TEST_F(ObjectCommandTest, LaterPassesKeepTheLoadedObject) {
    const ProgramRun run = windows.run("E1 lseg rz 90 P", 12);
    const auto cut = passesOf(run.trace);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_NE(events(cut[0]), events(cut[1]));
    EXPECT_NE(events(cut[1]), events(cut[2]));
}

TEST_F(ObjectCommandTest, DefaultSuffixFollowsTheCommand) {
    EXPECT_EQ(firstPass("E1 lseg P"), firstPass("E1 lseg.3d2 P"));
    EXPECT_EQ(firstPass("E1 Lpair P"), firstPass("E1 Lpair.3ds P"));
    EXPECT_THAT(firstPass("E1 lpair P"),
                ElementsAre("error \"Can not load " + path("pair.3d2") + "\""));
}

// The kind of object follows the command letter, whatever the file's extension says.
TEST_F(ObjectCommandTest, CommandLetterDecidesTheKindOfObject) {
    windows.file("car.3ds", windows.folder().read("seg.3d2"));
    windows.file("box.3d2", windows.folder().read("pair.3ds"));
    EXPECT_EQ(firstPass("E1 lcar.3ds P"), firstPass("E1 lseg P"));
    EXPECT_THAT(firstPass("E1 lcar.3ds R1 x30"), ElementsAre("error \"Invalid object reference\""));
    EXPECT_EQ(firstPass("E1 Lbox.3d2 P"), firstPass("E1 Lpair P"));
    EXPECT_THAT(firstPass("E1 Lbox.3d2 R1 x30"), IsEmpty());
}

TEST_F(ObjectCommandTest, ObjectFileNameIgnoresLetterCase) {
    EXPECT_EQ(firstPass("E1 lSEG P"), firstPass("E1 lseg P"));
}

// During the first pass a second load replaces the slot's object.
TEST_F(ObjectCommandTest, SecondLoadOnTheFirstPassReplacesTheObject) {
    EXPECT_EQ(firstPass("E1 lcube lseg P"), firstPass("E1 lseg P"));
}

// 'R1x30' reads the child number word '1x30', which is no number: child 0, nothing turns,
// and at the line end no axis letter is left.
TEST_F(ObjectCommandTest, ChildNumberNeedsABlankBeforeTheAxis) {
    const std::vector<std::string> untouched = firstPass("E1 Lpair P");
    std::vector<std::string> glued = untouched;
    glued.insert(glued.begin(), "error \"Bad Axis found - \"");
    EXPECT_EQ(firstPass("E1 Lpair R1x30\nP"), glued);
    const std::vector<std::string> turned = firstPass("E1 Lpair R1 x30 P");
    EXPECT_NE(turned, untouched);
    EXPECT_EQ(turned.size(), untouched.size());
}

TEST_F(ObjectCommandTest, ChildNumberOutsideTheChildrenDoesNothing) {
    const std::vector<std::string> untouched = firstPass("E1 Lpair P");
    EXPECT_EQ(firstPass("E1 Lpair R3 x30 S0 y2 M-1 10 R99999 z5 P"), untouched);
}

// 'M' moves along the axis of the last r, s, m, R or S command of the pass: z after 'R1 z45'.
TEST_F(ObjectCommandTest, ChildMovesAlongTheCurrentAxis) {
    writeTwoChildCompound(path("alongz.3ds"), 100, {0, 0, 10});
    writeTwoChildCompound(path("alongx.3ds"), 100, {10, 0, 0});
    EXPECT_EQ(firstPass("E1 Lpair R1 z45 M1 10 P"), firstPass("E1 Lalongz R1 z45 P"));
    EXPECT_NE(firstPass("E1 Lpair R1 z45 M1 10 P"), firstPass("E1 Lalongx R1 z45 P"));
}

// The axis starts every pass as x, whatever the last pass left.
TEST_F(ObjectCommandTest, ChildMovesAlongXAtTheStartOfEachPass) {
    writeTwoChildCompound(path("twice.3ds"), 100, {20, 0, 0});
    const ProgramRun moved = windows.run("E1 Lpair M1 10 R1 z0 P", 32);
    const ProgramRun expected = windows.run("E1 Ltwice P", 32);
    const auto movedPasses = passesOf(moved.trace);
    ASSERT_GE(movedPasses.size(), 2u);
    EXPECT_EQ(events(movedPasses[1]), events(passesOf(expected.trace)[0]));
}

// The second paint of an unchanged object draws the same lines from the points it kept.
TEST_F(ObjectCommandTest, SecondPaintDrawsTheSameLines) {
    const std::vector<std::string> drawn = firstPass("E1 lcube ry 45 P P");
    ASSERT_EQ(drawn.size(), 2u * (1 + 2 * 12));
    const std::vector<std::string> first(drawn.begin(), drawn.begin() + 25);
    const std::vector<std::string> second(drawn.begin() + 25, drawn.end());
    EXPECT_EQ(first, second);
}

// Place: the commas are compulsory, blanks around them are free.
class PlaceSpellingTest : public ObjectCommandTest,
                          public testing::WithParamInterface<const char*> {};

TEST_P(PlaceSpellingTest, MovesTheObjectToThePoint) {
    EXPECT_EQ(firstPass(std::string("E1 lseg ") + GetParam() + " P"), firstPass("E1 lfar P"));
}

INSTANTIATE_TEST_SUITE_P(Spellings, PlaceSpellingTest,
                         testing::Values("G100,0,0", "G 100 , 0 , 0", "G100, 0,0", "g 50+50,0,0"),
                         [](const auto& info) { return testNameOf(info.param); });

// The distance to the point is whole units in 16 bits: 40000 units move by 40000 - 65536.
TEST_F(ObjectCommandTest, PlaceMovesByTheLowBitsOfTheDistance) {
    writeSegment(path("wrapped.3d2"), {-25536, 0, 0}, {-25436, 0, 0});
    EXPECT_EQ(firstPass("E1 lseg G 40050,0,0 P"), firstPass("E1 lwrapped P"));
}

TEST_F(ObjectCommandTest, PlaceWithoutCommasEndsTheProgram) {
    const ProgramRun run = windows.run("E1 lseg V1=4 G 1 2 3 P", 10);
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_THAT(run.trace,
                ElementsAre("step 1 1:1 'E'", "step 2 1:4 'l'", "step 3 1:9 'V'", "step 4 1:14 'G'",
                            "Error - , expected", "vars 0 4 0 0 0 0 0 0 0 0", "exit 100"));
}

TEST_F(ObjectCommandTest, PlaceWithCoordinatesOnTheNextLineEndsTheProgram) {
    EXPECT_EQ(windows.run("E1 lseg G 1\n,2,3", 10).exitCode, 100);
}

// No argument before the macro ends: the pass ends quietly, the program goes on.
TEST_F(ObjectCommandTest, PlaceAtTheEndOfTheMacroEndsThePassQuietly) {
    const ProgramRun run = windows.run("E1 lseg G\n\\ nothing more", 8);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(events(run.trace), IsEmpty());
}

TEST_F(ObjectCommandTest, OriginPlacesTheObjectAtTheOrigin) {
    writeSegment(path("centred.3d2"), {-50, 0, 0}, {50, 0, 0});
    EXPECT_EQ(firstPass("E1 lseg G 7,8,9 Z P"), firstPass("E1 lcentred P"));
}

TEST_F(ObjectCommandTest, PerspectiveSwitchesOnWithOneOnly) {
    const std::vector<std::string> parallel = firstPass("E1 lcube P");
    const std::vector<std::string> inPerspective = firstPass("E1 lcube O1 P");
    EXPECT_NE(inPerspective, parallel);
    EXPECT_EQ(firstPass("E1 lcube O2 P"), parallel);
    EXPECT_EQ(firstPass("E1 lcube O1 O0 P"), parallel);
    EXPECT_EQ(firstPass("E1 lcube o1 P"), inPerspective);
}

// Perspective and colour persist from pass to pass.
TEST_F(ObjectCommandTest, ProjectionAndColourPersistAcrossPasses) {
    const ProgramRun run = windows.run("E1 lcube P O1 #12 rx 0", 24);
    const auto cut = passesOf(run.trace);
    ASSERT_GE(cut.size(), 2u);
    std::vector<std::string> expected = firstPass("E1 lcube O1 P");
    expected.front() = "CreatePen 255 0 0";
    EXPECT_EQ(events(cut[1]), expected);
}

// Switching the projection leaves an unchanged object's screen points as they are: its next
// paint reuses them, and the new projection shows once the object changes.
TEST_F(ObjectCommandTest, ProjectionSwitchShowsWhenTheObjectChanges) {
    const std::vector<std::string> parallel = firstPass("E1 lcube P");
    const std::vector<std::string> twice = firstPass("E1 lcube P O1 P rx 0 P");
    ASSERT_EQ(twice.size(), 3 * parallel.size());
    const auto paint = [&](std::size_t i) {
        return std::vector<std::string>(twice.begin() + i * parallel.size(),
                                        twice.begin() + (i + 1) * parallel.size());
    };
    EXPECT_EQ(paint(0), parallel);
    EXPECT_EQ(paint(1), parallel);
    EXPECT_EQ(paint(2), firstPass("E1 lcube O1 P"));
}

struct ColourCase {
    const char* command;
    const char* pen;
};

void PrintTo(const ColourCase& colour, std::ostream* out) {
    *out << colour.command;
}

class ColourTest : public ObjectCommandTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, PenTakesTheRowOfTheColourIndex) {
    const std::vector<std::string> drawn =
        firstPass(std::string("E1 lseg ") + GetParam().command + " P");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), GetParam().pen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourTest,
    testing::Values(ColourCase{"W", "CreatePen 0 0 0"}, ColourCase{"B", "CreatePen 255 255 255"},
                    ColourCase{"b", "CreatePen 255 255 255"}, ColourCase{"B w", "CreatePen 0 0 0"},
                    ColourCase{"#15", "CreatePen 255 255 255"},
                    ColourCase{"#-1", "CreatePen 255 255 255"},
                    ColourCase{"#12", "CreatePen 255 0 0"}, ColourCase{"#1.9", "CreatePen 0 0 128"},
                    ColourCase{"#17", "CreatePen 0 0 128"}, ColourCase{"#8", "CreatePen 64 64 64"},
                    ColourCase{"#13", "CreatePen 192 192 192"},
                    ColourCase{"#1e12", "CreatePen 255 255 255"}),
    [](const auto& info) { return testNameOf(info.param.command); });

TEST_F(ObjectCommandTest, ArgumentIsAStatement) {
    EXPECT_EQ(firstPass("E1 lcube V1=5 rx V1 P"), firstPass("E1 lcube rx 5 P"));
    const ProgramRun run = windows.run("E1 lcube rx V1=V1+5 P", 8);
    EXPECT_EQ(run.trace.at(run.trace.size() - 2), "vars 0 10 0 0 0 0 0 0 0 0");
}

TEST_F(ObjectCommandTest, BadAxisKeepsTheCurrentAxis) {
    std::vector<std::string> expected = firstPass("E1 lcube rx 30 P");
    expected.insert(expected.begin(), "error \"Bad Axis found - q\"");
    EXPECT_EQ(firstPass("E1 lcube rq 30 P"), expected);
}

TEST_F(ObjectCommandTest, ScaleAndMoveChangeTheDrawing) {
    const std::vector<std::string> plain = firstPass("E1 lcube P");
    EXPECT_NE(firstPass("E1 lcube sy 2 P"), plain);
    EXPECT_NE(firstPass("E1 lcube mz 40 P"), plain);
    EXPECT_EQ(firstPass("E1 lcube sy 1 mz 0 P"), plain);
}

} // namespace
