/*
 * Implements the argument scanning over one line of macro text held as a string_view. Columns are
 * 1-based and passed by reference, so each reader leaves the column just past what it consumed.
 * Only seekArgument crosses line ends: it fetches each following line through the cursor's
 * MacroText and writes line, column and line text back through the cursor's references. A number
 * word is first checked against the literal grammar and only then converted, so a malformed,
 * partial or non-finite word reads as 0.
 */
#include "macro/MacroScanning.h"

#include <charconv>
#include <cmath>

namespace {

// The literal of a number word: an optional sign, digits, an optional fraction and an
// optional exponent with its own optional sign. The evaluator's literals have no signs: there
// + and - are operators that end a word, while here a word ends only at a blank, '(' or '\',
// so a sign belongs to the word.
bool isNumberLiteral(const std::string& word) {
    // `i` is shared with the `digits` lambda, which moves it over a run of decimal digits and
    // returns how many it passed; a count of 0 rejects a missing mantissa or exponent. For
    // "-1.5e+3" the parts "-", "1", ".", "5", "e+" and "3" are passed in turn and i ends at 7, the
    // word's size. "1e" fails for want of exponent digits, and "1.5x" fails the final size test.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') {
            ++i;
        }
        return i - start;
    };
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        ++i;
    }
    if (digits() == 0) {
        return false;
    }
    // The fraction's digits are not required, so "3." is a literal.
    if (i < word.size() && word[i] == '.') {
        ++i;
        digits();
    }
    if (i < word.size() && (word[i] == 'E' || word[i] == 'e')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == word.size();
}

} // namespace

// A following line is examined from its column 1, so an argument may start there.
bool seekArgument(const MacroCursor& cursor, int& look) {
    // The cursor is const, but its members are references, so every move lands in the caller's
    // line, column and line text. freshLine keeps the column at 1 after a line change, so that
    // column is examined instead of being stepped over.
    bool found = false;
    bool freshLine = false;
    while (!found && cursor.line <= cursor.lineCount) {
        if (!freshLine) {
            ++cursor.column;
        }
        freshLine = false;
        look = characterIn(cursor.lineText, cursor.column);
        // A '\' starts a comment running to the line's end: the column jumps past the line, and
        // the test below turns that into a move to the next line.
        if (look == '\\') {
            cursor.column = static_cast<int16_t>(cursor.lineText.size() + 1);
        } else if (look != ' ' && look != noCharacter) {
            found = true;
        }
        if (static_cast<std::size_t>(cursor.column) > cursor.lineText.size()) {
            ++cursor.line;
            // The next line is fetched only while it exists; past the last line the loop condition
            // ends the search.
            if (cursor.line <= cursor.lineCount) {
                cursor.lineText = cursor.text.line(cursor.line);
            }
            cursor.column = 1;
            freshLine = true;
        }
    }
    return found && cursor.line <= cursor.lineCount;
}

std::optional<Axis> axisOf(int letter) {
    switch (letter) {
    case 'x':
    case 'X':
        return Axis::x;
    case 'y':
    case 'Y':
        return Axis::y;
    case 'z':
    case 'Z':
        return Axis::z;
    default:
        return std::nullopt;
    }
}

// The terminator is not consumed: the column is left on the blank, '(' or '\', or past the line. A
// column already standing on one gives an empty word.
std::string readWord(std::string_view line, int16_t& column) {
    std::string word;
    for (int character = characterIn(line, column);
         character != noCharacter && character != ' ' && character != '(' && character != '\\';
         character = characterIn(line, column)) {
        word += static_cast<char>(character);
        ++column;
    }
    return word;
}

Real numberOfWord(const std::string& word) {
    if (!isNumberLiteral(word)) {
        return 0;
    }
    // A leading '+' is dropped before conversion, while a '-' is left for the conversion to read.
    const char* first = word.data() + (word.front() == '+' ? 1 : 0);
    Real value = 0;
    const auto [end, error] = realFromChars(first, word.data() + word.size(), value);
    // A failed or partial conversion and an infinite result all give 0, so "1e999" reads as 0 like
    // any non-number.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

// The column always moves at least one place, even past the line's end. "<>5" gives "<>" and
// leaves the column on '5'. "=>" is also read as two characters, though isComparisonOperator does
// not accept it.
std::string readOperator(std::string_view line, int16_t& column) {
    std::string op;
    const int first = characterIn(line, column);
    if (first != noCharacter) {
        op += static_cast<char>(first);
    }
    ++column;
    const int second = characterIn(line, column);
    if (second == '=' || second == '>') {
        op += static_cast<char>(second);
        ++column;
    }
    return op;
}

// Depth counts '[' against ']' from `from`: a ']' taking the depth below 0 closes the open branch,
// and a '|' counts only at depth 0. For "a[b|c]|d]" from column 1, the '|' at 4 lies inside
// brackets, the ']' at 6 brings the depth back to 0, and column 7 is returned.
std::optional<int16_t> findTerminator(std::string_view line, int16_t from) {
    int depth = 0;
    for (int16_t column = from; static_cast<std::size_t>(column) <= line.size(); ++column) {
        const int character = characterIn(line, column);
        if (character == '[') {
            ++depth;
        } else if (character == ']') {
            --depth;
        }
        if (depth < 0 || (character == '|' && depth == 0)) {
            return column;
        }
    }
    return std::nullopt;
}

// The closing quote must match the opening one, so 'a"b' reads a"b. The last step moves the column
// past the closing quote, or past the line's end when there is none. With no quote at the column,
// the text is empty and the column still moves on by one.
std::string readQuoted(std::string_view line, int16_t& column, bool& delimited) {
    const int delimiter = characterIn(line, column);
    std::string read;
    delimited = delimiter == '"' || delimiter == '\'';
    if (delimited) {
        for (;;) {
            ++column;
            const int character = characterIn(line, column);
            if (character == delimiter || character == noCharacter) {
                break;
            }
            read += static_cast<char>(character);
        }
    }
    ++column;
    return read;
}

bool isComparisonOperator(const std::string& op) {
    return op == "=" || op == ">" || op == "<" || op == "<>" || op == "!=" || op == ">=" ||
           op == "<=";
}
