/*
 * Turns arbitrary text into a test name made of letters, digits and words. Letters and digits are
 * kept, and every other byte is replaced by its name or a hex code.
 */
#include "support/TestNames.h"

#include <cctype>
#include <cstdio>

namespace {

std::string characterName(char character) {
    switch (character) {
    case ' ':
        return "_";
    case '_':
        return "Underscore";
    case ',':
        return "Comma";
    case '.':
        return "Dot";
    case ':':
        return "Colon";
    case '-':
        return "Minus";
    case '+':
        return "Plus";
    case '#':
        return "Hash";
    case '/':
        return "Slash";
    case '\\':
        return "Backslash";
    case '\'':
        return "Quote";
    case '"':
        return "DoubleQuote";
    default:
        break;
    }
    char code[8];
    // Bytes without a name become "X" and two uppercase hex digits, e.g. '!' gives "X21". The cast
    // keeps a negative char from printing as eight digits.
    std::snprintf(code, sizeof code, "X%02X", static_cast<unsigned char>(character));
    return code;
}

} // namespace

std::string testNameOf(std::string_view text) {
    if (text.empty()) {
        return "Empty";
    }
    std::string name;
    for (const char character : text) {
        // The cast keeps bytes above 0x7F inside the range isalnum accepts.
        if (std::isalnum(static_cast<unsigned char>(character)) != 0) {
            name += character;
        } else {
            name += characterName(character);
        }
    }
    return name;
}
