// The call command '!' and the five built-in drawing functions.
#include "InProcessInterpreter.h"
#include "support/MacroRun.h"
#include "support/ObjectFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The trace prints the escaped quotes of each message, and raw strings keep those backslashes as
// they are.
const std::string commaExpected = R"(error "Expecting \",\"")";
const std::string openExpected = R"(error "Expecting \"(\"")";
const std::string closeExpected = R"(error "Expecting \")\"")";

TEST(HostCallTest, TextGoesWhereGotoxyPutIt) {
    // Each call runs in one step: "!GOTOXY(100,50)" fills columns 1 to 15, the blank is column 16,
    // and the second '!' follows at 17; two ticks then leave room for the restart.
    const ProgramRun run = MacroRun().run(R"(!GOTOXY(100,50) !TEXTOUT("Hi"))", 2);
    EXPECT_THAT(run.trace, ElementsAre("step 1 1:1 '!'", "step 2 1:17 '!'", "TextOut 100 50 \"Hi\"",
                                       "restart", "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
}

TEST(HostCallTest, UnknownNameSaysSoAndTheRestRunsAsCharacters) {
    // Stepping resumes at column 6 on '1': "!FOO(" covers columns 1 to 5, and each remaining
    // character is then executed on its own, giving five steps in all.
    const ProgramRun run = MacroRun().run("!FOO(1,2)", 5);
    EXPECT_THAT(run.trace,
                ElementsAre("step 1 1:1 '!'", "error \"Unknow Macro FOO\"", "step 2 1:6 '1'",
                            "step 3 1:7 ','", "step 4 1:8 '2'", "step 5 1:9 ')'", "restart",
                            "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
}

// The 'H' stands where the quote belongs and is consumed; the ')' check then consumes 'i'.
TEST(HostCallTest, TextWithoutQuotes) {
    // With no GOTOXY in this run, the text goes to 0 0, and a single tick shows only the call.
    const ProgramRun run = MacroRun().run("!TEXTOUT(Hi)", 1);
    EXPECT_THAT(run.trace, ElementsAre("step 1 1:1 '!'", "error \"String Delimiter Expected\"",
                                       "TextOut 0 0 \"\"", closeExpected, "restart",
                                       "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
}

// name becomes the test's suffix, macro is the source to run, and events are the drawing and error
// lines expected in the first pass.
struct CallCase {
    const char* name;
    std::string macro;
    std::vector<std::string> events;
};

// Failure messages show the macro source instead of the case name.
void PrintTo(const CallCase& call, std::ostream* out) {
    *out << call.macro;
}

class HostCallEventTest : public testing::TestWithParam<CallCase> {};

TEST_P(HostCallEventTest, DrawsAndReports) {
    const ProgramRun run = MacroRun().run(GetParam().macro, 12);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Only the first pass is compared, so repeats within the 12 ticks do not matter.
    EXPECT_THAT(events(passesOf(run.trace).at(0)), ElementsAreArray(GetParam().events));
}

// Worked numbers: ellipse(100,100,50,25) makes the box 100-50, 100-25, 100+50, 100+25 = 50 75 150
// 125, and with V1=40 the box is 320±40, 240±20. 65546 is 65536+10, so the text goes to x 10;
// 65539 keeps 3, -65537 keeps -1, and 1e12 gives -1. For ELLIPSE(32767,0,1,0) the left edge is
// 32766, while 32767+1 wraps to -32768.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostCallEventTest,
    testing::Values(
        CallCase{"TextBeforeAnyGotoxy", "!TEXTOUT('Hi')", {"TextOut 0 0 \"Hi\""}},
        CallCase{"EllipseAroundItsCentre", "!ellipse(100,100,50,25)", {"Ellipse 50 75 150 125"}},
        CallCase{"Line", "!LINE(0,0,100,100)", {"MoveTo 0 0", "LineTo 100 100"}},
        CallCase{"Rectangle", "!RECTANGLE(10, 10 ,20 , 20)", {"Rectangle 10 10 20 20"}},
        CallCase{"ArgumentsAreExpressions",
                 "V1=40 !ellipse(320, 240, V1, V1/2)",
                 {"Ellipse 280 220 360 260"}},
        // Three commas missing: each check consumes the character standing in its place.
        CallCase{"LineWithoutCommas",
                 "!LINE(1 2 3 4)",
                 {commaExpected, commaExpected, commaExpected, "MoveTo 1 3", "LineTo 0 0"}},
        CallCase{"MissingOpeningParenthesis",
                 "!LINE 1,2,3,4)",
                 {openExpected, "MoveTo 0 2", "LineTo 3 4"}},
        CallCase{"MissingClosingQuote",
                 "!TEXTOUT(\"Hi there",
                 {"TextOut 0 0 \"Hi there\"", closeExpected}},
        // x is kept whole and TEXTOUT takes its low 16 bits.
        CallCase{"TextPositionTakesItsLowBits",
                 "!GOTOXY(65546,7) !TEXTOUT('x')",
                 {"TextOut 10 7 \"x\""}},
        CallCase{"IntegerArgumentsTakeTheirLowBits",
                 "!LINE(65539,-65537,1e12,0)",
                 {"MoveTo 3 -1", "LineTo -1 0"}},
        CallCase{"EllipseBoxInSixteenBits", "!ELLIPSE(32767,0,1,0)", {"Ellipse 32766 0 -32768 0"}},
        // The backslash that ends the name stands where '(' belongs; the comment is read as
        // the arguments.
        CallCase{"BackslashEndingTheName",
                 "!LINE\\ 1,2,3,4",
                 {openExpected, "MoveTo 1 2", "LineTo 3 4", closeExpected}},
        CallCase{"EmptyName", "!", {"error \"Unknow Macro \""}},
        CallCase{"BlankBeforeTheName", "! foo", {"error \"Unknow Macro FOO\""}}),
    [](const testing::TestParamInfo<CallCase>& info) { return info.param.name; });

// The text position is never reset: the next pass writes where the last one left it.
TEST(HostCallTest, TextPositionSurvivesTheRestart) {
    const ProgramRun run = MacroRun().run("!TEXTOUT('a') !GOTOXY(5,6)", 4);
    // Four ticks cover two passes of two steps each. The first TEXTOUT runs before any GOTOXY, and
    // the second writes at the 5 6 set in the pass before.
    EXPECT_THAT(events(run.trace), ElementsAre("TextOut 0 0 \"a\"", "TextOut 5 6 \"a\""));
}

TEST(HostCallTest, CommandAfterTheCallNeedsABlank) {
    const MacroRun windows;
    writeSegment(windows.folder().file("seg.3d2"), {0, 0, 0}, {100, 0, 0});
    // With a blank after ')', 'P' at column 33 runs as its own step and draws the segment.
    const ProgramRun spaced = windows.run("E1 lseg !RECTANGLE(10,10,20,20) P", 4);
    EXPECT_THAT(spaced.trace, ElementsAre("step 1 1:1 'E'", "step 2 1:4 'l'", "step 3 1:9 '!'",
                                          "Rectangle 10 10 20 20", "step 4 1:33 'P'",
                                          "CreatePen 0 0 0", "MoveTo 320 240", "LineTo 365 274",
                                          "restart", "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
    // With 'P' right after ')', the P is passed over: only the line is drawn, no pen is created,
    // and the pass ends after three steps with one restart.
    const ProgramRun glued = windows.run("E1 lseg !LINE(0,0,9,9)P", 3);
    EXPECT_THAT(events(glued.trace), ElementsAre("MoveTo 0 0", "LineTo 9 9"));
    EXPECT_THAT(linesStartingWith(glued.trace, "restart"), ElementsAre("restart"));
}

// In the program's own process: a function described with more parameters than a call takes,
// registered beside the built-in ones.
using HostCallInProcessTest = InProcessInterpreter;

TEST_F(HostCallInProcessTest, FunctionWithMoreThanTenParametersIsRefused) {
    // start loads the macro first; the function is registered and described before step() reaches
    // the call, so the name is found.
    start("!MANY(1,2,3,4,5,6,7,8,9,10,11)");
    bool called = false;
    HostFunctions& functions = animation->hostFunctions();
    ASSERT_TRUE(
        functions.registerFunction("MANY", ValueType::none, [&](std::span<const HostValue>) {
            called = true;
            return true;
        }));
    // maxArguments + 1 parameters are stored without complaint; the call command refuses them
    // before the routine runs.
    for (int i = 0; i < maxArguments + 1; ++i) {
        ASSERT_TRUE(functions.addParameter("MANY", ValueType::integer, Access::none));
    }
    step();
    EXPECT_FALSE(called);
    EXPECT_THAT(errors, ElementsAre("Too many parameters for MANY"));
}

TEST_F(HostCallInProcessTest, RoutineReceivesTheArgumentsInOrder) {
    start("!PAIR(3+4, 'seven')");
    std::vector<std::string> received;
    HostFunctions& functions = animation->hostFunctions();
    ASSERT_TRUE(functions.registerFunction(
        "PAIR", ValueType::none, [&](std::span<const HostValue> arguments) {
            for (const HostValue& argument : arguments) {
                // The type field tells text apart from numbers: 3+4 is evaluated to 7, and 'seven'
                // arrives as text, in the order written.
                received.push_back(argument.type == ValueType::text
                                       ? argument.str
                                       : std::to_string(argument.longValue));
            }
            return true;
        }));
    functions.addParameter("PAIR", ValueType::longInteger, Access::none);
    functions.addParameter("PAIR", ValueType::text, Access::none);
    step();
    EXPECT_TRUE(errors.empty());
    EXPECT_THAT(received, ElementsAre("7", "seven"));
}

// A name registered in lower case is never reached from a macro, which upper-cases names.
TEST_F(HostCallInProcessTest, LowerCaseNameIsNotCallableFromAMacro) {
    start("!quiet");
    bool called = false;
    ASSERT_TRUE(animation->hostFunctions().registerFunction(
        "quiet", ValueType::none, [&](std::span<const HostValue>) { return called = true; }));
    step();
    EXPECT_FALSE(called);
    EXPECT_THAT(errors, ElementsAre("Unknow Macro QUIET"));
}

} // namespace
