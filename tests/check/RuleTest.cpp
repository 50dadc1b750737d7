// Each rule of the checker: a short macro with the mistake, the diagnostics it gives, and the
// macro written as it was probably meant, which stays clean.
#include "CheckSupport.h"
#include "macro/CheckRules.h"

#include <gtest/gtest.h>

namespace {

// These short names let each table row read as line, column, severity, rule.
constexpr Severity error = Severity::error;
constexpr Severity warning = Severity::warning;

// In each case, the faulty macro must give exactly the expected findings, in that order, and the
// clean macro must give none at all, so the clean one has to avoid every other rule too.
struct RuleCase {
    const char* name;
    std::string faulty;
    std::vector<Finding> expected;
    std::string clean;
};

// This lets gtest print a case by its name instead of dumping its strings.
void PrintTo(const RuleCase& rule, std::ostream* out) {
    *out << rule.name;
}

// A selected, loaded and coloured object on line 1, so that line 2 shows one mistake alone.
const std::string cube = "E1 lcube #9\n";
const std::string orbit = "E1 Lorbit #9\n";

class Rule : public testing::TestWithParam<RuleCase> {
  protected:
    CheckFolder folder;
};

// Messages are left out of the comparison and shown only on failure. Order counts: in
// SignJoinsTheChildOfR, column 2 comes before column 1.
TEST_P(Rule, FindsTheMistake) {
    const std::vector<Diagnostic> found = folder.check(GetParam().faulty);
    EXPECT_EQ(findingsOf(found), GetParam().expected) << testing::PrintToString(found);
}

TEST_P(Rule, LeavesTheMeantMacroClean) {
    EXPECT_EQ(folder.check(GetParam().clean), std::vector<Diagnostic>{});
}

// Every rule name holds a hyphen, as the bracketed names printed by the check command do.
TEST_P(Rule, EachMessageNamesItsRule) {
    for (const Diagnostic& diagnostic : folder.check(GetParam().faulty)) {
        EXPECT_FALSE(diagnostic.message.empty());
        EXPECT_NE(diagnostic.rule.find('-'), std::string::npos) << diagnostic.rule;
    }
}

// The case name becomes the test name, so it has to stay letters and digits.
std::string name(const testing::TestParamInfo<RuleCase>& info) {
    return info.param.name;
}

// In TooDeep each '>1 ' takes three columns, so the eleventh starts at 10 × 3 + 1 = 31. Ten levels
// pass and the eleventh is refused, so its '1' at 32 becomes a stray character. With ten loops
// open, the eleventh '<', at 36 + 10 × 2 = 56, closes none. An unclosed loop is reported at its
// '>', and a count on the next line is no count. A variable such as V1 does serve as a count.
INSTANTIATE_TEST_SUITE_P(
    Loops, Rule,
    testing::Values(
        RuleCase{"CloseWithoutOpen",
                 cube + "P <",
                 {{2, 3, error, rules::loopCloseWithoutOpen}},
                 cube + ">3 P <"},
        RuleCase{
            "NeverClosed", cube + ">3 P", {{2, 1, error, rules::loopNeverClosed}}, cube + ">3 P <"},
        RuleCase{"TooDeep",
                 cube + ">1 >1 >1 >1 >1 >1 >1 >1 >1 >1 >1 P < < < < < < < < < < <",
                 {{2, 31, error, rules::loopTooDeep},
                  {2, 32, warning, rules::notACommand},
                  {2, 56, error, rules::loopCloseWithoutOpen}},
                 cube + ">1 >1 >1 >1 >1 >1 >1 >1 >1 >1 P < < < < < < < < < <"},
        RuleCase{"CountNotNumber",
                 cube + "> P <",
                 {{2, 1, error, rules::loopCountNotNumber}},
                 cube + ">2 P <"},
        RuleCase{"CountOnTheNextLine",
                 cube + ">\n2 P <",
                 {{2, 1, error, rules::loopCountNotNumber}, {3, 1, warning, rules::notACommand}},
                 cube + ">V1 P <"}),
    name);

// A '[' with no ']' is reported at the '?'. An '=' with a single variable on its left is taken as
// an assignment, even with no blanks; an expression such as V1+0 or 0+V2 on the left makes it a
// comparison. Written with no blanks, '?V1>5[' has its bracket missed. A lone ']' gets only a
// warning.
INSTANTIATE_TEST_SUITE_P(Conditions, Rule,
                         testing::Values(RuleCase{"WithoutTerminator",
                                                  cube + "?V1 > 5 [ P",
                                                  {{2, 1, error,
                                                    rules::conditionWithoutTerminator}},
                                                  cube + "?V1 > 5 [ P ]"},
                                         RuleCase{"BracketWithoutCondition",
                                                  cube + "P ]",
                                                  {{2, 3, warning, rules::bracketWithoutCondition}},
                                                  cube + "?V1 > 5 [ P ] P"},
                                         RuleCase{"UnknownOperator",
                                                  cube + "?V1+0 => 5 [ P ]",
                                                  {{2, 1, error, rules::conditionUnknownOperator}},
                                                  cube + "?V1+0 >= 5 [ P ]"},
                                         RuleCase{"AssignsWhereItCompares",
                                                  cube + "?V1 = 5 [ P ]",
                                                  {{2, 1, error, rules::conditionAssigns}},
                                                  cube + "?V1+0 = 5 [ P ]"},
                                         RuleCase{"AssignsWithoutBlanks",
                                                  cube + "?V2=V1 [ P ]",
                                                  {{2, 1, error, rules::conditionAssigns}},
                                                  cube + "?0+V2 = V1 [ P ]"},
                                         RuleCase{"MissingBracket",
                                                  cube + "?V1>5[ P ]",
                                                  {{2, 1, error, rules::conditionMissingBracket}},
                                                  cube + "?V1 > 5 [ P ]"}),
                         name);

// In 'P r' the 'r' at column 3 has nothing after it. In 'M2 -10' the error falls at column 7, on
// the child number that the sign joins. For 'R1 -15' the sign error at column 2 is listed before
// the missing axis at column 1. 'G' needs commas between its values, and a backslash directly
// after 'E1' gets a warning.
INSTANTIATE_TEST_SUITE_P(Arguments, Rule,
                         testing::Values(RuleCase{"MissingAtTheEnd",
                                                  cube + "P r",
                                                  {{2, 3, error, rules::argumentMissing}},
                                                  cube + "P rx 5"},
                                         RuleCase{"AxisUnknown",
                                                  cube + "rq 5 P",
                                                  {{2, 1, error, rules::axisUnknown}},
                                                  cube + "rz 5 P"},
                                         RuleCase{"ChildAxisAtTheLineEnd",
                                                  orbit + "R1 w 5 P",
                                                  {{2, 1, error, rules::axisUnknown}},
                                                  orbit + "R1 y 5 P"},
                                         RuleCase{"SignJoinsTheChildNumber",
                                                  orbit + "rz 4 M2 -10 P",
                                                  {{2, 7, error, rules::signJoinsArgument}},
                                                  orbit + "rz 4 M2 (-10) P"},
                                         RuleCase{"SignJoinsTheChildOfR",
                                                  orbit + "R1 -15 P",
                                                  {{2, 2, error, rules::signJoinsArgument},
                                                   {2, 1, error, rules::axisUnknown}},
                                                  orbit + "R1 z -15 P"},
                                         RuleCase{"PlaceWithoutCommas",
                                                  cube + "G 1 2 3 P",
                                                  {{2, 1, error, rules::placeWithoutCommas}},
                                                  cube + "G 1, 2, 3 P"},
                                         RuleCase{"CommentRuns",
                                                  cube + "E1\\ P",
                                                  {{2, 3, warning, rules::commentRuns}},
                                                  cube + "E1 \\ P"}),
                         name);

// 'E10' is beyond the slots, so the 'P' at column 5 finds no object either; a slot that was never
// loaded fails at its 'P'. With no 'E', both 'l' and 'P' are flagged, but '#9' is not. A missing
// file and a simple object loaded with L are both reported at column 4.
INSTANTIATE_TEST_SUITE_P(Objects, Rule,
                         testing::Values(RuleCase{"SlotOutOfRange",
                                                  cube + "E10 P",
                                                  {{2, 1, error, rules::slotOutOfRange},
                                                   {2, 5, error, rules::objectNotLoaded}},
                                                  cube + "E1 P"},
                                         RuleCase{"SlotNeverLoaded",
                                                  cube + "E2 P",
                                                  {{2, 4, error, rules::objectNotLoaded}},
                                                  cube + "E2 lcube P"},
                                         RuleCase{"NothingSelected",
                                                  "lcube #9 P",
                                                  {{1, 1, error, rules::objectNotLoaded},
                                                   {1, 10, error, rules::objectNotLoaded}},
                                                  "E1 lcube #9 P"},
                                         RuleCase{"ChildOfSimpleObject",
                                                  cube + "R1 x 5 P",
                                                  {{2, 1, error, rules::childOfSimpleObject}},
                                                  orbit + "R1 x 5 P"},
                                         RuleCase{"ChildOutOfRange",
                                                  orbit + "R3 x 5 P",
                                                  {{2, 2, error, rules::childOutOfRange}},
                                                  orbit + "R2 x 5 P"},
                                         RuleCase{"FileMissing",
                                                  "E1 lmissing #9 P",
                                                  {{1, 4, error, rules::objectFileUnreadable}},
                                                  "E1 lcube #9 P"},
                                         RuleCase{"FileOfTheOtherKind",
                                                  "E1 Lcube.3d2 #9 P",
                                                  {{1, 4, error, rules::objectFileUnreadable}},
                                                  "E1 lcube.3d2 #9 P"}),
                         name);

INSTANTIATE_TEST_SUITE_P(Colours, Rule,
                         testing::Values(RuleCase{"BeyondFifteen",
                                                  cube + "#20 P",
                                                  {{2, 1, warning, rules::colourOutOfRange}},
                                                  cube + "#4 P"},
                                         RuleCase{"PaintInTheBackground",
                                                  "E1 lcube\nP #9 P",
                                                  {{2, 1, warning, rules::paintInvisible}},
                                                  "E1 lcube\n#9 P W P"}),
                         name);

// LINE takes four arguments and GOTOXY two, and the lower-case 'gotoxy' is accepted. TEXTOUT needs
// quoted text. Each finding here sits at the '!'.
INSTANTIATE_TEST_SUITE_P(HostFunctions, Rule,
                         testing::Values(RuleCase{"UnknownName",
                                                  "!CIRCLE(10, 10, 5) ",
                                                  {{1, 1, error, rules::hostFunctionUnknown}},
                                                  "!ELLIPSE(10, 10, 5, 5) "},
                                         RuleCase{"TooFewArguments",
                                                  "!LINE(1, 2, 3) ",
                                                  {{1, 1, error, rules::hostCallArguments}},
                                                  "!LINE(1, 2, 3, 4) "},
                                         RuleCase{"TooManyArguments",
                                                  "!GOTOXY(1, 2, 3) ",
                                                  {{1, 1, error, rules::hostCallArguments}},
                                                  "!gotoxy(1, 2) "},
                                         RuleCase{"TextWithoutQuotes",
                                                  "!TEXTOUT(hello) ",
                                                  {{1, 1, error, rules::hostCallArguments}},
                                                  "!TEXTOUT('hello') "}),
                         name);

// A run of letters that is no command gives one warning at its first column, 3; after a backslash
// the same letters are a comment.
INSTANTIATE_TEST_SUITE_P(Characters, Rule,
                         testing::Values(RuleCase{"NoCommand",
                                                  cube + "P hi P",
                                                  {{2, 3, warning, rules::notACommand}},
                                                  cube + "P \\ hi"}),
                         name);

// Only the first diagnostic's message is read, or an empty string when there is none, so each
// macro below must report its main fault first.
TEST(RuleMessages, SayHowToWriteWhatWasMeant) {
    const CheckFolder folder;
    const auto message = [&folder](const std::string& macro) {
        const std::vector<Diagnostic> found = folder.check(macro);
        return found.empty() ? std::string() : found.front().message;
    };
    EXPECT_NE(message(orbit + "M2 -10 P").find("'M2 (-10)'"), std::string::npos);
    // The message shows the child number that the joined sign yields: 2 - 10 = -8.
    EXPECT_NE(message(orbit + "M2 -10 P").find("child number is -8"), std::string::npos);
    EXPECT_NE(message(cube + "?V1 = 5 [ P ]").find("'?V1+0 = ...'"), std::string::npos);
    // A place with no commas is described by what it does to a run, which ends with exit code 100
    // at that step.
    EXPECT_NE(message(cube + "G 1 2 3").find("exit code 100"), std::string::npos);
}

} // namespace
