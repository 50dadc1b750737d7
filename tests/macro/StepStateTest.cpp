// The interpreter's state around the end of a pass, read in the test's own process.
#include "InProcessInterpreter.h"
#include "expr/ParsUnit.h"
#include "objects3d/rtObj.h"

#include <gtest/gtest.h>

namespace {

using StepStateTest = InProcessInterpreter;

TEST_F(StepStateTest, IterEndIsTrueOnlyAfterTheStepThatEndedThePass) {
    storeLine(1, "W B");
    std::vector<bool> ended;
    for (int i = 0; i < 5; ++i) {
        step();
        ended.push_back(iterEnd);
    }
    EXPECT_EQ(ended, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(firstIter);
}

// The restart drops the selection, the axis and the open loops; the colour, the variables
// and the projection stay.
TEST_F(StepStateTest, RestartKeepsOnlyWhatOutlivesAPass) {
    macroObjects[3].obj = std::make_unique<Obj3d>("empty");
    macroObjects[3].occupied = true;
    storeLine(1, "#12 V1=5 O1 E3 >2 ry 5");
    perspective = false;
    while (!iterEnd) {
        step();
        ASSERT_TRUE(errors.empty());
    }
    EXPECT_EQ(processedLine, 1);
    EXPECT_EQ(processedCol, 1);
    EXPECT_EQ(activeMacroObject, 0);
    EXPECT_EQ(axis, axisType::x);
    EXPECT_EQ(loopPointer, 1);
    EXPECT_EQ(colorIndex, 12);
    EXPECT_EQ(V[1], 5);
    EXPECT_TRUE(perspective);
    perspective = false;
}

// Only rows written count; a restart that finds no line 1 leaves the line empty rather than
// running whatever text the table's current row held last.
TEST_F(StepStateTest, RestartWithoutLineOneLeavesTheLineEmpty) {
    storeLine(2, "V1=7");
    ASSERT_EQ(linesInMacro, 1);
    V.fill(0);
    for (int i = 0; i < 3; ++i) {
        step();
        EXPECT_TRUE(iterEnd);
        EXPECT_EQ(macro, "");
    }
    EXPECT_EQ(V[1], 0);
}

} // namespace

namespace {

class InitialisationTest : public InProcessInterpreter {};

TEST_F(InitialisationTest, ASecondInitialisationKeepsTheBuiltinsAsTheyWere) {
    init_3da(".", 64, 48);
    const std::pair<const char*, int16_t> builtins[] = {
        {"GOTOXY", 2}, {"TEXTOUT", 1}, {"ELLIPSE", 4}, {"LINE", 4}, {"RECTANGLE", 4}};
    for (const auto& [name, parameters] : builtins) {
        int16_t count = -1;
        EXPECT_TRUE(getFunctionNumOfParms(name, count));
        EXPECT_EQ(count, parameters) << name;
    }
}

} // namespace
