// The expression evaluator: arithmetic expressions and assignments over the ten variables V0 to
// V9 and the built-in @ functions, written inline in macro lines, and the scanning helpers that
// the interpreter shares. Positions are 1-based; a position beyond the text is its end.
#pragma once

#include "platform/RunTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The class of the character at a position; the end of the text is Non.
enum class TokenType : uint8_t {
    delimiter = 0, // % ( ) * + - / = ^
    none = 1,
    variable = 2, // V v
    digit = 3,
    function = 4,        // @
    endOfExpression = 5, // ;
};

// What evaluations read and change: V0 to V9, indexed by the digit's value (only assignments
// write them), and the generator @RANDOM draws from.
struct ExpressionContext {
    std::array<Real, 10> variables{};
    RandomGenerator random;
};

// Evaluates one statement (an assignment or an expression) from `position` and leaves `position`
// on a comma that stopped it, past the end, where a ';' stopped it, or one before the character
// that stopped it. Never fails: malformed input counts as 0.
Real evaluate(std::string_view text, int16_t& position, ExpressionContext& context);

// Advances `position` over blanks (the space character only).
void skipBlanks(std::string_view text, int16_t& position);

// Advances `position` over the character `c` and returns true; any other character there leaves
// `position` and returns false (the caller reports "Error - <c> expected").
bool skipChar(std::string_view text, int16_t& position, char c);

// `s` with the letters a to z in upper case; every other character as it is.
std::string makeUpper(std::string s);
