// Properties of evaluate over random texts built from the pieces of the expression language.
#include "expr/Expression.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Shared by every round; the test rewrites the variables before each round and zeroes them when it
// ends.
ExpressionContext context; // the variables and generator every evaluation here uses

// evaluate reads at most this many characters, so the bounds below cut the text to the same
// length.
constexpr std::size_t shortStringLength = 255;

const std::vector<std::string> pieces{
    "0",    "1",  "7",   "42", "1.5",   "1E3",   "1e",  "2.", ".",        "V",    "v",
    "V1",   "v9", "V 3", "@",  "@SIN(", "@cos(", "@PI", "@E", "@RANDOM(", "@LN(", "@ARCCOS(",
    "@FOO", "+",  "-",   "*",  "/",     "%",     "^",   "(",  ")",        "]",    "=",
    ",",    ";",  " ",   "  ", "\\",    "|",     "x",   "\t", "E",
};

// Joins between 0 and maxPieces random pieces, so empty texts and unfinished fragments such as
// "@SIN(" with no closing bracket come up often.
std::string randomText(std::mt19937& generator, std::size_t maxPieces) {
    std::uniform_int_distribution<std::size_t> count{0, maxPieces};
    std::uniform_int_distribution<std::size_t> pick{0, pieces.size() - 1};
    std::string text;
    for (std::size_t n = count(generator); n > 0; --n) {
        text += pieces[pick(generator)];
    }
    return text;
}

// Every '(' and every '@' may step once or twice past the end where its closing character
// belongs; nothing else moves beyond the end.
int16_t furthestPosition(const std::string& text) {
    const std::string evaluated = text.substr(0, shortStringLength);
    const auto opened = std::count(evaluated.begin(), evaluated.end(), '(');
    const auto calls = std::count(evaluated.begin(), evaluated.end(), '@');
    // Example: "(1+@E" has 5 characters, one '(' and one '@', so the bound is 5 + 1 + 1 + 2 = 9.
    return static_cast<int16_t>(evaluated.size() + 1 + opened + 2 * calls);
}

// Compares bytes rather than values, so a NaN matches itself and -0 does not match +0.
bool sameBits(const std::array<Real, 10>& a, const std::array<Real, 10>& b) {
    return std::memcmp(a.data(), b.data(), sizeof(Real) * a.size()) == 0;
}

// Counts the entries whose bytes differ, with the same byte comparison as sameBits.
std::size_t changedCount(const std::array<Real, 10>& before, const std::array<Real, 10>& after) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        changed += std::memcmp(&before[i], &after[i], sizeof(Real)) != 0 ? 1 : 0;
    }
    return changed;
}

TEST(EvaluateProperties, PositionStaysInRangeAndOnlyAssignmentsWrite) {
    std::mt19937 generator{20240607};
    context.random.seed(7);
    // Every tenth round builds up to 120 pieces, enough to pass 255 characters at times; the other
    // rounds build at most 16.
    for (int round = 0; round < 4000; ++round) {
        for (std::size_t i = 0; i < context.variables.size(); ++i) {
            context.variables[i] = static_cast<Real>(i) + 0.5;
        }
        const std::string text = randomText(generator, round % 10 == 0 ? 120 : 16);
        const std::size_t length = std::min(text.size(), shortStringLength);
        // Starts run from 1 up to one past the evaluated length, so starting just past the end is
        // tried too.
        std::uniform_int_distribution<int> startAt{1, static_cast<int>(length) + 1};
        const auto start = static_cast<int16_t>(startAt(generator));
        SCOPED_TRACE("'" + text + "' from " + std::to_string(start));

        const std::array<Real, 10> before = context.variables;
        int16_t position = start;
        evaluate(text, position, context);

        // The position may end one before the start, as "x" from 1 ends at 0.
        ASSERT_GE(position, start - 1);
        ASSERT_LE(position, furthestPosition(text));
        // An '=' at or after the start is needed for any write; without one, every variable must
        // keep its bits.
        const bool hasEquals = text.find('=', static_cast<std::size_t>(start) - 1) != text.npos;
        if (!hasEquals) {
            ASSERT_TRUE(sameBits(before, context.variables));
        }
        // Even with an '=', a single call changes at most one variable.
        ASSERT_LE(changedCount(before, context.variables), 1u);
    }
    // Zeroes the shared variables so nothing after this test sees the values set here.
    context.variables.fill(0);
}

} // namespace
