// The interpreter's state around the end of a pass, read in the test's own process.
#include "InProcessInterpreter.h"

#include <gtest/gtest.h>

namespace {

using StepStateTest = InProcessInterpreter;
using Kind = StepResult::Kind;

TEST_F(StepStateTest, PassEndsOnlyWithTheStepThatEndedIt) {
    start("W B");
    EXPECT_TRUE(animation->onFirstPass());
    std::vector<Kind> kinds;
    for (int i = 0; i < 5; ++i) {
        kinds.push_back(step().kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::carryOn, Kind::carryOn, Kind::passEnded,
                                        Kind::carryOn, Kind::carryOn}));
    EXPECT_FALSE(animation->onFirstPass());
}

// The restart drops the selection, the axis and the open loops; the colour, the variables
// and the projection stay.
TEST_F(StepStateTest, RestartKeepsOnlyWhatOutlivesAPass) {
    files.add("/windows/empty.3d2", std::string(12, '\0')); // no points, no lines
    start("E3 lempty #12 V1=5 O1 >2 ry 5");
    while (step().kind != Kind::passEnded) {
        ASSERT_TRUE(errors.empty());
        ASSERT_FALSE(animation->line() == 1 && animation->column() == 1 && animation->openLoops());
    }
    EXPECT_EQ(animation->line(), 1);
    EXPECT_EQ(animation->column(), 1);
    EXPECT_EQ(animation->selectedSlot(), 0);
    EXPECT_EQ(animation->currentAxis(), Axis::x);
    EXPECT_EQ(animation->openLoops(), 0);
    EXPECT_EQ(animation->penColourIndex(), 12);
    EXPECT_EQ(animation->variables()[1], 5);
    EXPECT_TRUE(animation->projection().perspective);
}

// Before the restart the pass has selected, turned and opened a loop.
TEST_F(StepStateTest, APassChangesTheSelectionTheAxisAndTheLoops) {
    files.add("/windows/empty.3d2", std::string(12, '\0'));
    start({{1, "E3 lempty >2 ry 5"}, {2, "W"}});
    while (animation->line() == 1) {
        step();
    }
    EXPECT_EQ(animation->selectedSlot(), 3);
    EXPECT_EQ(animation->currentAxis(), Axis::y);
    EXPECT_EQ(animation->openLoops(), 1);
}

// Only rows written count; a restart that finds no line 1 leaves the line empty rather than
// running whatever text the table's current row held last.
TEST_F(StepStateTest, RestartWithoutLineOneLeavesTheLineEmpty) {
    start({{2, "V1=7"}});
    ASSERT_EQ(animation->lineCount(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(step().kind, Kind::passEnded);
        EXPECT_EQ(animation->currentLine(), "");
    }
    EXPECT_EQ(animation->variables()[1], 0);
}

// A missing comma of the place command ends the program: the step says so and stops there.
TEST_F(StepStateTest, MissingCommaOfThePlaceCommandEndsTheProgram) {
    files.add("/windows/empty.3d2", std::string(12, '\0'));
    start("E1 lempty G1 2,3 V1=1");
    StepResult result;
    for (int i = 0; i < 3; ++i) {
        result = step();
    }
    EXPECT_EQ(result.kind, Kind::exit);
    EXPECT_EQ(result.exitCode, 100);
    EXPECT_EQ(animation->exitMessage(), "Error - , expected");
    EXPECT_EQ(animation->variables()[1], 0);
}

} // namespace

namespace {

class InitialisationTest : public InProcessInterpreter {};

TEST_F(InitialisationTest, EveryAnimationHasTheBuiltinsWithTheirParameters) {
    start("W");
    const std::pair<const char*, int16_t> builtins[] = {
        {"GOTOXY", 2}, {"TEXTOUT", 1}, {"ELLIPSE", 4}, {"LINE", 4}, {"RECTANGLE", 4}};
    for (const auto& [name, parameters] : builtins) {
        int16_t count = -1;
        EXPECT_TRUE(animation->hostFunctions().numberOfParameters(name, count));
        EXPECT_EQ(count, parameters) << name;
    }
}

} // namespace
