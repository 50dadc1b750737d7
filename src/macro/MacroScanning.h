// How commands read their arguments off the macro text: the scanning both the interpreter and
// the checker use, so that both agree on what an argument consumes. Columns are 1-based.
#pragma once

#include "macro/MacroText.h"
#include "objects3d/Geometry.h"
#include "platform/RunTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The character that stands for "no character": the cursor beyond the end of the line.
constexpr int noCharacter = -1;

inline int characterIn(std::string_view line, int16_t column) {
    // A column below 1 wraps to an index beyond every line: one comparison tells both.
    const std::size_t index = static_cast<std::size_t>(column) - 1;
    return index < line.size() ? static_cast<unsigned char>(line[index]) : noCharacter;
}

// A cursor moving over a macro's lines: the line under it is fetched as it moves on.
struct MacroCursor {
    MacroText& text;
    int16_t lineCount;
    std::string_view& lineText;
    int16_t& line;
    int16_t& column;
};

// Moves to the next character that is neither a blank nor in a comment, over line ends; `look`
// is the character found. False when the macro ends first.
bool seekArgument(const MacroCursor& cursor, int& look);

// The axis a letter names, in either case.
std::optional<Axis> axisOf(int letter);

// The characters from the column up to a blank, '(', '\' or the line's end.
std::string readWord(std::string_view line, int16_t& column);

// The value of a number word (sign, digits, fraction, exponent); 0 for anything else.
Real numberOfWord(const std::string& word);

// A comparison operator: one character, and a second one when it is '=' or '>'.
std::string readOperator(std::string_view line, int16_t& column);

// The column of the ']' that closes the branch open at `from`, or of a '|' outside nested
// brackets; nothing when the line ends first.
std::optional<int16_t> findTerminator(std::string_view line, int16_t from);

// A text between two double or two single quotes at the column; a missing closing quote takes
// the text to the end of the line. `delimited` is false when no quote stands there. The column
// is left one past the closing quote.
std::string readQuoted(std::string_view line, int16_t& column, bool& delimited);

// Whether a condition knows the operator: = <> != < > <= >=.
bool isComparisonOperator(const std::string& op);
