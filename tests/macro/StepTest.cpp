// The step machine: where the cursor goes through blanks, comments, line ends and arguments
// on later lines, and the restart at the end of a pass, as the trace shows them.
#include "support/MacroRun.h"
#include "support/ObjectFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// The step and restart lines of a run that ends normally, without vars and exit.
std::vector<std::string> stepsOf(const ProgramRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> steps;
    for (const std::string& line : run.trace) {
        if (line.rfind("step ", 0) == 0 || line == "restart") {
            steps.push_back(line);
        }
    }
    return steps;
}

struct StepCase {
    const char* name;
    std::string macro;
    std::vector<std::string> steps; // the trace of one pass and the first step of the next
};

void PrintTo(const StepCase& step, std::ostream* out) {
    *out << step.name;
}

class StepPositionTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepPositionTest, TraceShowsEachStep) {
    const StepCase& step = GetParam();
    const int ticks = static_cast<int>(linesStartingWith(step.steps, "step").size());
    EXPECT_THAT(stepsOf(MacroRun().run(step.macro, ticks)), ElementsAreArray(step.steps));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepPositionTest,
    testing::Values(
        // Each blank is a step of its own: two commands with two blanks between cost four.
        StepCase{"Blanks",
                 "W  W",
                 {"step 1 1:1 'W'", "step 2 1:2 ' '", "step 3 1:3 ' '", "step 4 1:4 'W'", "restart",
                  "step 5 1:1 'W'"}},
        // A comment line and an empty line cost one step each.
        StepCase{"CommentAndEmptyLine",
                 "W\n\\ a comment\n\nB",
                 {"step 1 1:1 'W'", "step 2 2:1 '\\\\'", "step 3 3:1 none", "step 4 4:1 'B'",
                  "restart", "step 5 1:1 'W'"}},
        // A backslash at a command position ends the line there.
        StepCase{"CommentBehindCommand",
                 "W \\ B B\nB",
                 {"step 1 1:1 'W'", "step 2 1:2 ' '", "step 3 1:3 '\\\\'", "step 4 2:1 'B'",
                  "restart", "step 5 1:1 'W'"}},
        // The word ends at the backslash, the step passes over it, and the comment's letters
        // run as commands: 'o' seeks 't', 'e' finds nothing before the macro ends.
        StepCase{"WordEndingAtBackslash",
                 "E1\\note",
                 {"step 1 1:1 'E'", "step 2 1:4 'n'", "step 3 1:5 'o'", "step 4 1:7 'e'", "restart",
                  "step 5 1:1 'E'"}},
        // The pass ends in the step of its last command, which also starts the next pass.
        StepCase{
            "RestartInTheStepOfTheLastCommand",
            "W B",
            {"step 1 1:1 'W'", "step 2 1:2 ' '", "step 3 1:3 'B'", "restart", "step 4 1:1 'W'"}},
        // An argument sought across a comment line and an empty line is found in column 1.
        StepCase{"ArgumentOnALaterLine",
                 "#\n\\ colour\n\n12 W",
                 {"step 1 1:1 '#'", "step 2 4:4 'W'", "restart", "step 3 1:1 '#'"}},
        // No argument before the macro ends: the command does nothing and the step restarts.
        StepCase{
            "NoArgumentBeforeTheEnd",
            "W #\n\\ nothing follows\n",
            {"step 1 1:1 'W'", "step 2 1:2 ' '", "step 3 1:3 '#'", "restart", "step 4 1:1 'W'"}},
        // Characters without a command, the bytes beyond ASCII included, are single steps.
        StepCase{"OrdinaryCharacters",
                 std::string("a\t\x80\x00", 4),
                 {"step 1 1:1 'a'", "step 2 1:2 '\\x09'", "step 3 1:3 '\\x80'",
                  "step 4 1:4 '\\x00'", "restart", "step 5 1:1 'a'"}},
        StepCase{"QuoteAndBackslashEscapes",
                 "'\\",
                 {"step 1 1:1 '\\''", "step 2 1:2 '\\\\'", "restart", "step 3 1:1 '\\''"}}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

const std::vector<std::string> twoLines{"step 1 1:1 'W'", "step 2 2:1 'B'", "restart",
                                        "step 3 1:1 'W'"};

INSTANTIATE_TEST_SUITE_P(
    LineEnds, StepPositionTest,
    testing::Values(StepCase{"CarriageReturn", "W\rB\r", twoLines},
                    StepCase{"CarriageReturnLineFeed", "W\r\nB\r\n", twoLines},
                    StepCase{"LineFeed", "W\nB\n", twoLines},
                    StepCase{"LastLineWithoutEnd", "W\nB", twoLines},
                    // LF CR is two line ends, with an empty line between them.
                    StepCase{"LineFeedCarriageReturn",
                             "W\n\rB",
                             {"step 1 1:1 'W'", "step 2 2:1 none", "step 3 3:1 'B'", "restart",
                              "step 4 1:1 'W'"}},
                    StepCase{"CtrlZEndsTheFile", "W\nB\x1a\nV1=1\n", twoLines},
                    StepCase{"CtrlZInsideALine", "W\nB\x1aV1=1", twoLines},
                    StepCase{"EmptyLinesCount",
                             "W\n\n\nB",
                             {"step 1 1:1 'W'", "step 2 2:1 none", "step 3 3:1 none",
                              "step 4 4:1 'B'", "restart", "step 5 1:1 'W'"}}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// Only the first 150 characters of a longer line are executed; the next line is still line 2.
TEST(StepTest, LongLineIsCutAt150Characters) {
    const std::string longLine = std::string(150, 'W') + std::string(50, 'B');
    const ProgramRun run = MacroRun().run(longLine + "\nV1=1\n", 152);
    const std::vector<std::string> steps = stepsOf(run);
    ASSERT_EQ(steps.size(), 153u);
    EXPECT_EQ(steps[149], "step 150 1:150 'W'");
    EXPECT_EQ(steps[150], "step 151 2:1 'V'");
    EXPECT_EQ(steps[151], "restart");
    EXPECT_EQ(steps[152], "step 152 1:1 'W'");
}

TEST(StepTest, RestartLineFollowsOnlyTheStepThatEndedThePass) {
    const ProgramRun run = MacroRun().run("W\nB", 5);
    EXPECT_THAT(run.trace, ElementsAre("step 1 1:1 'W'", "step 2 2:1 'B'", "restart",
                                       "step 3 1:1 'W'", "step 4 2:1 'B'", "restart",
                                       "step 5 1:1 'W'", "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
}

// The expression statement evaluates from its V; the variables persist across passes.
TEST(StepTest, StatementsAssignVariables) {
    const ProgramRun run = MacroRun().run("V1=2*3 V2=V1+1 V3=@SQR(3)", 3);
    EXPECT_THAT(run.trace, ElementsAre("step 1 1:1 'V'", "step 2 1:8 'V'", "step 3 1:16 'V'",
                                       "restart", "vars 0 6 7 9 0 0 0 0 0 0", "exit 0"));
}

TEST(StepTest, VariablesPersistAcrossPasses) {
    const ProgramRun run = MacroRun().run("V1=V1+1", 5);
    EXPECT_EQ(run.trace.at(run.trace.size() - 2), "vars 0 5 0 0 0 0 0 0 0 0");
}

TEST(StepTest, VarsLineWritesSpecialValues) {
    const ProgramRun run = MacroRun().run(
        "V1=@EXP(1000) V2=0-@EXP(1000) V3=0*-1 V4=0.1 V5=@EXP(1000)-@EXP(1000) V6=0-V5", 6);
    EXPECT_EQ(run.trace.at(run.trace.size() - 2),
              "vars 0 inf -inf 0 0.10000000000000001 nan nan 0 0 0");
}

// A rotation whose axis letter stands on a later line, past a comment and an empty line,
// turns the object exactly like the same command written on one line.
TEST(StepTest, ArgumentOnALaterLineActsLikeOneLine) {
    const MacroRun folder;
    writeCube(folder.folder().file("cube.3d2"), 50);
    const ProgramRun split = folder.run("E1 lcube r\n\\ the axis follows\n\nx30 P", 4);
    const ProgramRun oneLine = folder.run("E1 lcube rx30 P", 4);
    EXPECT_EQ(linesStartingWith(split.trace, "step 4"), std::vector<std::string>{"step 4 4:5 'P'"});
    EXPECT_FALSE(events(oneLine.trace).empty());
    EXPECT_EQ(events(split.trace), events(oneLine.trace));
}

TEST(StepTest, CommandAtTheEndOfTheMacroFindsNoArgument) {
    const MacroRun folder;
    writeCube(folder.folder().file("cube.3d2"), 50);
    const ProgramRun run = folder.run("E1 lcube P r", 6);
    EXPECT_THAT(stepsOf(run),
                ElementsAre("step 1 1:1 'E'", "step 2 1:4 'l'", "step 3 1:10 'P'",
                            "step 4 1:11 ' '", "step 5 1:12 'r'", "restart", "step 6 1:1 'E'"));
    EXPECT_THAT(linesStartingWith(run.trace, "error"), IsEmpty());
}

} // namespace
