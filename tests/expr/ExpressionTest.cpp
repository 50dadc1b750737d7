/*
 * Table-driven checks of evaluate: each case gives a text and a 1-based start, and expects a value
 * and the position left on return. The cases cover blanks, stop characters, precedence, division
 * and remainder by zero, number words, functions and their guards, the variables V0 to V9,
 * assignment and @RANDOM. The fixture presets the variables before each test and zeroes them
 * after, because one context is shared by all tests here. skipBlanks, skipChar and makeUpper are
 * checked on their own at the end.
 */
#include "expr/Expression.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// One context for every test here, so the fixture must reset its variables around each test.
ExpressionContext context; // the variables and generator every evaluation here uses

// The value @PI must produce; EXPECT_DOUBLE_EQ allows only a few units in the last place of
// difference.
constexpr Real pi = 3.1415926535883045;
const Real e = std::exp(1.0);
// What @EXP(1000) must give: the overflow is returned, not guarded to 0.
const Real infinity = std::numeric_limits<Real>::infinity();

// V0 to V9 hold 0, 10, 20, ... 90 in every test, so that reads and writes are visible.
class ExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override { presetVariables(); }
    // Zeroing in TearDown leaves the shared context as the plain TEST cases below expect it: all
    // variables at 0.
    void TearDown() override { context.variables.fill(0); }

    static void presetVariables() {
        for (std::size_t i = 0; i < context.variables.size(); ++i) {
            context.variables[i] = 10.0 * static_cast<Real>(i);
        }
    }

    // Hides the position when only the value matters; it calls ::evaluate because the unqualified
    // name would find this wrapper itself.
    static Real evaluate(const std::string& text, int16_t start = 1) {
        int16_t position = start;
        return ::evaluate(text, position, context);
    }
};

struct EvaluationCase {
    std::string text;
    int16_t start;
    Real value;
    int16_t end;        // the position on return
    // A tolerance above 0 switches the check from EXPECT_DOUBLE_EQ to EXPECT_NEAR with that bound.
    Real tolerance = 0; // 0: equal up to a few units in the last place
};

// Example: "10, 20" from 1 gives 10 and stops at 3, on the ','; from 4 it skips the blank and
// gives 20, ending at 7, one past the end.
TEST_F(ExpressionTest, EvaluatesToValueAndPosition) {
    const std::vector<EvaluationCase> cases{
        // Nothing to evaluate: the position stays past the end, on ';' or on ','.
        {"", 1, 0, 1},
        {"   ", 1, 0, 4},
        {"  7", 1, 7, 4},
        {";", 1, 0, 1},
        {",5", 1, 0, 1},
        {"12", 5, 0, 5},
        // Where evaluation stops.
        {"10, 20", 1, 10, 3},
        {"10, 20", 4, 20, 7},
        {"10 20", 1, 10, 3},
        {"10)", 1, 10, 2},
        {"10", 1, 10, 3},
        {"rx 30", 3, 30, 6},
        {"2+;", 1, 2, 3},
        {"5;", 1, 5, 1},
        {"x", 1, 0, 0},
        {"2 * ( 3 + 4 ) ", 1, 14, 15},
        // Operators, precedence and associativity.
        {"2+3*4", 1, 14, 6},
        {"(2+3)*4", 1, 20, 8},
        {"2-3-4", 1, -5, 6},
        {"24/4/2", 1, 3, 7},
        {"2*3%4", 1, 2, 6},
        {"1+2^3*2", 1, 17, 8, 1e-12},
        {"2^3^2", 1, 512, 6, 1e-9},
        {"4^0.5", 1, 2, 6, 1e-12},
        {"-2^2", 1, -2, 5},
        {"(-2)^2", 1, -2, 7},
        {"0^5", 1, 0, 4},
        {"--5", 1, -5, 4},
        {"+5", 1, 5, 3},
        {"-(2+3)", 1, -5, 7},
        // Division and remainder never fail.
        {"8/0", 1, 0, 4},
        {"7%0", 1, 0, 4},
        {"7%0.5", 1, 0, 6},
        {"-7%3", 1, -1, 5},
        {"7%-3", 1, 1, 5},
        {"7.9%2", 1, 1, 6},
        {"1E10%7", 1, 1, 7},   // saturated: 2147483647 % 7
        {"5%1E10", 1, 5, 7},   // 5 % 2147483647
        {"-1E10%-1", 1, 0, 9}, // the minimum 32-bit value modulo -1
        {"-2147483648%-1", 1, 0, 15},
        // Number words.
        {"1E3", 1, 1000, 4},
        {"1e3", 1, 1000, 4},
        {"1E-5", 1, -5, 5},
        {"1.5", 1, 1.5, 4},
        {"1.", 1, 1, 3},
        {"1.E2", 1, 100, 5},
        {"1E", 1, 0, 3},
        {"3|", 1, 0, 3},
        {"1.5.2", 1, 0, 6},
        {"1E400", 1, 0, 6},
        {"12ab", 1, 0, 5},
        // Parentheses: the closing character is skipped whatever it is.
        {"(1", 1, 1, 4},
        {"(", 1, 0, 3},
        {"((", 1, 0, 5},
        {"(2 ]*3", 1, 6, 7},
        {"(2]*3", 1, 0, 7}, // the bracket belongs to the word 2]
        // Variables.
        {"V1", 1, 10, 3},
        {"v1", 1, 10, 3},
        {"V 1", 1, 10, 4},
        {"V9/V2", 1, 4.5, 6},
        {"V", 1, 0, 2},
        {"Vx", 1, 0, 1},
        {"V1*2+@SIN(V2)", 1, 20 + std::sin(20.0), 14},
        // Functions, with their guards.
        {"@sin(0)", 1, 0, 8},
        {"@SIN(1+2)", 1, std::sin(3.0), 10},
        {"@COS(0)", 1, 1, 8},
        {"@SQR(3)", 1, 9, 8},
        {"@COTAN(1)", 1, std::cos(1.0) / std::sin(1.0), 10},
        {"@COTAN(0)", 1, 0, 10},
        {"@LN(0)", 1, 0, 7},
        {"@LN(-1)", 1, 0, 8},
        {"2*@LN(0)", 1, 0, 9},
        {"@LN(@E)", 1, 1, 8},
        {"@LOG10(1000)", 1, 3, 13, 1e-12},
        {"@LOG10(0)", 1, 0, 10},
        {"@LOG2(8)", 1, 3, 9, 1e-12},
        {"@LOG2(-8)", 1, 0, 10},
        {"@ABS(-3)", 1, 3, 9},
        {"@ARCTAN(1)", 1, std::atan(1.0), 11},
        {"@ARCCOS(0)", 1, 0, 11},
        {"@ARCCOS(0.5)", 1, 1.0471975511965979, 13, 1e-12},
        {"@ARCCOS(1)", 1, 0, 11},
        {"@ARCCOS(-0.5)", 1, -1.0471975511965979, 14, 1e-12},
        {"@ARCCOS(-1)", 1, 0, 12},
        {"@ARCCOS(-2)", 1, 0, 12},
        {"@EXP(1)", 1, e, 8},
        {"@EXP(1000)", 1, infinity, 11},
        {"@E", 1, e, 3},
        {"@e+1", 1, e + 1, 5},
        {"@TAN(0)", 1, 0, 8},
        {"@TAN(1)", 1, std::sin(1.0) / std::cos(1.0), 8},
        {"@PI", 1, pi, 4},
        {"@PI*2", 1, 2 * pi, 6},
        {"@SIN(@COS(0))", 1, std::sin(1.0), 14},
        {"@SIN( -1 )", 1, std::sin(-1.0), 11},
        // Unknown names and missing brackets.
        {"@FOO(3)", 1, 0, 4},
        {"@ SIN", 1, 0, 2},
        {"@COS(0 ]", 1, 1, 9},
        {"@SIN(1]", 1, 0, 9},
        {"@SIN", 1, 0, 7},
        {"@SIN(1\\ comment", 1, std::sin(1.0), 8},
    };
    // Each case starts from fresh variables only through SetUp, so no case here may assign.
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE("'" + c.text + "' from " + std::to_string(c.start));
        int16_t position = c.start;
        const Real value = ::evaluate(c.text, position, context);
        if (c.tolerance > 0) {
            EXPECT_NEAR(value, c.value, c.tolerance);
        } else {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
        // The position is checked even when the value matches, since callers go on reading from
        // it.
        EXPECT_EQ(position, c.end);
    }
}

TEST_F(ExpressionTest, NegatingZeroGivesPositiveZero) {
    // Every way of negating zero must give +0, with the sign bit clear, and not -0.
    for (const std::string text : {"-0", "-(0)", "-@LN(0)", "-V0"}) {
        SCOPED_TRACE(text);
        const Real value = evaluate(text);
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(std::signbit(value));
    }
}

// 150 copies of "1+" make 300 characters; the first 255 hold 128 ones and 127 pluses and end on a
// '1', so the sum is 128 and the position is 256, one past the cut.
TEST_F(ExpressionTest, EvaluatesAtMostAShortStringOfText) {
    std::string text;
    for (int i = 0; i < 150; ++i) {
        text += "1+";
    }
    int16_t position = 1;
    EXPECT_EQ(::evaluate(text, position, context), 128); // the first 255 characters: 128 ones
    EXPECT_EQ(position, 256);
}

// Position 0 lies before the text: nothing is read, 0 is returned and the position is left at 0.
TEST_F(ExpressionTest, PositionBeforeTheTextStaysWhereItIs) {
    int16_t position = 0;
    EXPECT_EQ(::evaluate("12", position, context), 0);
    EXPECT_EQ(position, 0);
}

// Like EvaluationCase, but it names the one variable expected to change and its new value; every
// case starts at 1.
struct AssignmentCase {
    std::string text;
    Real value;
    int16_t end;
    int changedIndex = -1; // -1: no variable changes
    Real newValue = 0;
};

// An assignment needs V, a digit (blanks may come between) and then '='. "V1=V2=3" stores V2's 20
// in V1 and stops at 5, on the second '='. In "(V1=5)" and "2+V1=5" the '=' is not an assignment.
TEST_F(ExpressionTest, AssignsOnlyWithVDigitAndEquals) {
    const std::vector<AssignmentCase> cases{
        {"V1=2*3", 6, 7, 1, 6},
        {"v2=7", 7, 5, 2, 7},
        {"V 1 = 5", 5, 8, 1, 5},
        {"V9=-1", -1, 6, 9, -1},
        {"V0=V3+1", 31, 8, 0, 31},
        {"V1=V1+5, 8", 15, 8, 1, 15},
        {"V1=", 0, 4, 1, 0},
        {"V1==5", 0, 3, 1, 0},
        {"V1=V2=3", 20, 5, 1, 20},
        // No assignment: ordinary expressions.
        {"V=5", 0, 1},
        {"V1 5", 10, 3},
        {"V1+2", 12, 5},
        {"V1", 10, 3},
        {"Vx=5", 0, 1},
        {"V==5", 0, 1},
        {"(V1=5)", 10, 4},
        {"2+V1=5", 12, 4},
    };
    for (const AssignmentCase& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // Presetting again before each case undoes the write made by the previous case.
        presetVariables();
        std::array<Real, 10> expected = context.variables;
        if (c.changedIndex >= 0) {
            expected[static_cast<std::size_t>(c.changedIndex)] = c.newValue;
        }
        int16_t position = 1;
        EXPECT_DOUBLE_EQ(::evaluate(c.text, position, context), c.value);
        EXPECT_EQ(position, c.end);
        // std::array's == compares all ten values exactly, so a stray write to another variable
        // fails here.
        EXPECT_EQ(context.variables, expected);
    }
}

// Starts from zeros so each result shows the value the previous assignment stored.
TEST_F(ExpressionTest, AssignedValueIsSeenByLaterExpressions) {
    context.variables.fill(0);
    EXPECT_EQ(evaluate("V1=2*3"), 6);
    EXPECT_EQ(evaluate("V1+1"), 7);
    EXPECT_EQ(evaluate("v1=v1*2"), 12);
    EXPECT_EQ(context.variables[1], 12);
}

// The argument is read as an integer m made of its low 16 bits: 65536 gives 0, 65537 gives 1,
// -65535 gives 1 and 0.9 truncates to 0; every m of 0 or 1 must give 0.
TEST_F(ExpressionTest, RandomDrawsBelowTheLow16BitsOfItsArgument) {
    // A fixed seed makes the 200 draws below the same on each run.
    context.random.seed(12345);
    for (const std::string text : {"@RANDOM(0)", "@RANDOM(1)", "@RANDOM(65536)", "@RANDOM(65537)",
                                   "@RANDOM(-65535)", "@RANDOM(0.9)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(evaluate(text), 0);
    }
    Real largest = 0;
    for (int draw = 0; draw < 200; ++draw) {
        const Real value = evaluate("@RANDOM(-1)"); // m = 65535
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 65535);
        ASSERT_EQ(value, std::trunc(value));
        largest = std::max(largest, value);
    }
    EXPECT_GT(largest, 32767); // read as unsigned, not as -1
    for (int draw = 0; draw < 50; ++draw) {
        const Real small = evaluate("@random(2.9)"); // m = 2
        ASSERT_TRUE(small == 0 || small == 1) << small;
        ASSERT_LT(evaluate("@RANDOM(1E10)"), 65535); // saturated to 2147483647, m = 65535
    }
}

// Only ' ' is skipped: a tab stops it, and a start past the end stays where it is.
TEST(skipBlanks, MovesOverSpacesOnly) {
    const struct {
        std::string text;
        int16_t start;
        int16_t end;
    } cases[]{
        {"  a", 1, 3}, {"   ", 1, 4}, {"a ", 1, 1}, {"\ta", 1, 1}, {"a  b", 2, 4}, {"ab", 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "' from " + std::to_string(c.start));
        int16_t position = c.start;
        skipBlanks(c.text, position);
        EXPECT_EQ(position, c.end);
    }
}

// On a match, skipChar returns true and moves the position one character forward.
TEST(SkipChar, AdvancesOverTheExpectedCharacter) {
    int16_t position = 2;
    EXPECT_TRUE(skipChar("a,b", position, ','));
    EXPECT_EQ(position, 3);
}

// On no match, skipChar returns false and leaves the position unchanged; it fails on empty text
// too.
TEST(SkipChar, RefusesAnyOtherCharacterAndStays) {
    const struct {
        std::string text;
        int16_t position;
        char expected;
    } cases[]{
        {"a,b", 1, ','},
        {"a ,b", 2, ','}, // blanks are not skipped first
        {"", 1, ')'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "' at " + std::to_string(c.position));
        int16_t position = c.position;
        EXPECT_FALSE(skipChar(c.text, position, c.expected));
        EXPECT_EQ(position, c.position);
    }
}

// Only a to z are raised; '`' and '{', on either side of that range, and a byte outside ASCII are
// left as they are.
TEST(MakeUpper, RaisesLettersAToZOnly) {
    EXPECT_EQ(makeUpper("Sin(x)"), "SIN(X)");
    EXPECT_EQ(makeUpper("random 12,@e;"), "RANDOM 12,@E;");
    EXPECT_EQ(makeUpper("`az{AZ\xe4"), "`AZ{AZ\xe4");
    EXPECT_EQ(makeUpper(""), "");
}

} // namespace
