// Loops and conditions: they only move the cursor, so the trace's steps show what they do.
#include "support/MacroRun.h"
#include "support/ObjectFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

constexpr int enoughTicks = 400;

struct FirstPass {
    std::string commands;            // the non-blank characters the steps executed, in order
    std::vector<std::string> errors; // the error lines
    int paints = 0;                  // the pens created
};

// Runs the macro in a folder holding seg.3d2 and reads its first pass.
FirstPass firstPass(const std::string& macro) {
    MacroRun windows;
    writeSegment(windows.folder().file("seg.3d2"), {0, 0, 0}, {100, 0, 0});
    const ProgramRun run = windows.run(macro, enoughTicks);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    FirstPass pass;
    for (const std::string& line : run.trace) {
        if (line == "restart") {
            break;
        }
        if (line.rfind("step ", 0) == 0) {
            const std::string character = line.substr(line.find('\'') + 1);
            if (character[0] != ' ') {
                pass.commands += character[0];
            }
        } else if (line.rfind("error ", 0) == 0) {
            pass.errors.push_back(line.substr(6));
        } else if (line.rfind("CreatePen", 0) == 0) {
            ++pass.paints;
        }
    }
    return pass;
}

struct ControlCase {
    const char* name;
    std::string macro;
    std::string commands;
    std::vector<std::string> errors;
};

void PrintTo(const ControlCase& control, std::ostream* out) {
    *out << control.name;
}

class ControlTest : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlTest, ExecutesTheExpectedCommands) {
    const FirstPass pass = firstPass(GetParam().macro);
    EXPECT_EQ(pass.commands, GetParam().commands);
    EXPECT_THAT(pass.errors, ElementsAreArray(GetParam().errors));
}

const std::string unmarched = "\"Unmarched loop encountered\"";
const std::string noTerminator = "\"No Terminator Found\"";
const std::string bracketExpected = "\"[ expected\"";
const std::string unknownOperator = "\"Unknown condition operator\"";

INSTANTIATE_TEST_SUITE_P(
    Loops, ControlTest,
    testing::Values(
        // The body runs count + 1 times; the step after '<' jumps back to the body's start.
        ControlCase{"CountThree", ">3 W <", ">W<W<W<W<", {}},
        ControlCase{"CountZero", ">0 W <", ">W<", {}},
        ControlCase{"CountNegative", ">-2 W <", ">W<", {}},
        ControlCase{"CountFromAnExpression", "V1=1 >V1+0.9 W <", "V>W<W<", {}},
        ControlCase{"BodyAcrossLines", ">2\nW\n<", ">W<W<W<", {}},
        ControlCase{"Nested", ">1 >1 W < B <", ">>W<W<B<>W<W<B<", {}},
        ControlCase{"CloseWithoutLoop", "< W", "<W", {unmarched}},
        // The eleventh '>' is not opened: its count is ordinary characters, and its '<' is
        // the eleventh close, which finds no loop open.
        ControlCase{"ElevenNested",
                    ">0 >0 >0 >0 >0 >0 >0 >0 >0 >0 >3 W < < < < < < < < < < <",
                    ">>>>>>>>>>>3W<<<<<<<<<<<",
                    {unmarched}}),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Conditions, ControlTest,
    testing::Values(
        ControlCase{"TrueRunsTheBranch", "?1 = 1 [ W ]", "?W]", {}},
        ControlCase{"FalseSkipsTheBranch", "?1 = 2 [ W ] B", "?B", {}},
        ControlCase{"FalseResumesAfterTheBar", "?1 = 2 [ W | B ]", "?B]", {}},
        ControlCase{"TrueRunsBothSidesOfTheBar", "?1 = 1 [ W | B ]", "?W|B]", {}},
        ControlCase{"NestedBracketsAreSkippedAsPairs", "?2 < 1 [ [ W | B ] w ] b", "?b", {}},
        ControlCase{"NotEqual", "?1 <> 2 [ W ]", "?W]", {}},
        ControlCase{"NotEqualWithBang", "?1 != 1 [ W ] B", "?B", {}},
        ControlCase{"AtLeast", "?2 >= 2 [ W ]", "?W]", {}},
        ControlCase{"AtMost", "?3 <= 2 [ W ] B", "?B", {}},
        ControlCase{"Greater", "?V1+3 > 2 [ W ]", "?W]", {}},
        ControlCase{"ArgumentOnTheNextLine", "?\n1 = 1 [ W ]", "?W]", {}},
        // The character right after '[' is passed over when the branch runs.
        ControlCase{"BranchWithoutBlank", "?1 = 1 [W]", "?]", {}},
        ControlCase{"MissingTerminator", "?1 = 2 [ W\nB", "?", {noTerminator}},
        ControlCase{"DoubleEquals", "?1 == 1 [ W ]\nB", "?", {unknownOperator}},
        ControlCase{"ReversedOperator", "?1 => 1 [ W ]\nB", "?", {unknownOperator}},
        ControlCase{"MissingBlankBeforeBracket", "?V1 >5[ W ]\nB", "?", {bracketExpected}},
        // '?V1 = 5 [' assigns 5 to V1 and then finds '[' as its operator.
        ControlCase{"VariableFirstIsAnAssignment",
                    "?V1 = 5 [ W ]\nB",
                    "?",
                    {bracketExpected, unknownOperator}},
        ControlCase{"VariableSecondIsACompare", "V1=5 ?5 = V1 [ W ]", "V?W]", {}},
        // Executed on their own, the bar and ']' do nothing.
        ControlCase{"BarAndBracketAlone", "| W ] B", "|W]B", {}}),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

TEST(LoopTest, BodyPaintsOncePerRun) {
    EXPECT_EQ(firstPass("E1 lseg >3 P <").paints, 4);
    EXPECT_EQ(firstPass("E1 lseg >0 P <").paints, 1);
    EXPECT_EQ(firstPass("E1 lseg >-2 P <").paints, 1);
    EXPECT_EQ(firstPass("E1 lseg\n>2\nP\n<").paints, 3);
}

TEST(LoopTest, CountTakesTheLowSixteenBits) {
    EXPECT_EQ(firstPass("E1 lseg >65537 P <").paints, 2);
    EXPECT_EQ(firstPass("E1 lseg >1e12 P <").paints, 1); // saturated, low bits -1
}

// A loop left open at the end of a pass is abandoned: the next pass's '<' finds none.
TEST(LoopTest, OpenLoopIsAbandonedAtTheRestart) {
    MacroRun windows;
    const ProgramRun run = windows.run("<\n>5 W", 9);
    EXPECT_THAT(linesStartingWith(run.trace, "error"),
                ElementsAre("error " + unmarched, "error " + unmarched, "error " + unmarched));
}

TEST(ConditionTest, FalseConditionsEndingThePassLeaveLaterLinesUnrun) {
    const ProgramRun run = MacroRun().run("?1 = 2 [ W\nV1=1", 6);
    EXPECT_THAT(run.trace.at(run.trace.size() - 2), "vars 0 0 0 0 0 0 0 0 0 0");
}

TEST(ConditionTest, AssignmentInTheLeftOperandStands) {
    const ProgramRun run = MacroRun().run("?V1 = 5 [ W ]", 1);
    EXPECT_EQ(run.trace.at(run.trace.size() - 2), "vars 0 5 0 0 0 0 0 0 0 0");
}

TEST(ConditionTest, ConditionAtTheEndOfTheMacroDoesNothing) {
    const ProgramRun run = MacroRun().run("W ?", 3);
    EXPECT_THAT(linesStartingWith(run.trace, "error"), IsEmpty());
}

} // namespace
