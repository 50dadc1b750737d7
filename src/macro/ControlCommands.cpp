// Counted loops and conditions: they act only by moving the cursor.
#include "macro/Animation.h"

namespace {

bool compare(const std::string& op, Real a, Real b, bool& known) {
    known = true;
    if (op == "=") {
        return a == b;
    }
    if (op == ">") {
        return a > b;
    }
    if (op == "<") {
        return a < b;
    }
    if (op == "<>" || op == "!=") {
        return a != b;
    }
    if (op == ">=") {
        return a >= b;
    }
    if (op == "<=") {
        return a <= b;
    }
    known = false;
    return false;
}

} // namespace

// From the cursor to the end of the line: the ']' that closes the branch, or a '|' outside
// nested brackets. The cursor rests on it; without one the pass ends.
void Animation::skipToTerminator() {
    int depth = 0;
    for (int16_t column = cursorColumn; static_cast<std::size_t>(column) <= currentLineText.size();
         ++column) {
        const int character = characterAt(column);
        if (character == '[') {
            ++depth;
        } else if (character == ']') {
            --depth;
        }
        if (depth < 0 || (character == '|' && depth == 0)) {
            cursorColumn = column;
            return;
        }
    }
    endPass();
    macroError("No Terminator Found");
}

std::string Animation::readOperator() {
    std::string op;
    const int first = characterAt(cursorColumn);
    if (first != noCharacter) {
        op += static_cast<char>(first);
    }
    ++cursorColumn;
    const int second = characterAt(cursorColumn);
    if (second == '=' || second == '>') {
        op += static_cast<char>(second);
        ++cursorColumn;
    }
    return op;
}

// The count must follow on the same line. An eleventh nested loop is not opened: its
// characters run as ordinary commands.
void Animation::loopOpenCommand(Canvas&) {
    if (nextLoopSlot > maxNest) {
        return;
    }
    ++cursorColumn;
    const int16_t count = lowWord(truncReal(expression()));
    loops[static_cast<std::size_t>(nextLoopSlot)] = LoopSlot{cursorColumn, cursorLine, count};
    ++nextLoopSlot;
}

void Animation::loopCloseCommand(Canvas&) {
    if (nextLoopSlot > 1) {
        LoopSlot& innermost = loops[static_cast<std::size_t>(nextLoopSlot - 1)];
        if (innermost.count > 0) {
            cursorColumn = innermost.column;
            cursorLine = innermost.line;
            --innermost.count;
            fetchLine(cursorLine);
        } else {
            --nextLoopSlot;
        }
        return;
    }
    macroError("Unmarched loop encountered");
}

void Animation::conditionCommand(Canvas&) {
    if (!seekArgument()) {
        return;
    }
    const Real a = expression();
    skipBlanks(currentLineText, cursorColumn);
    const std::string op = readOperator();
    const Real b = expression();
    skipBlanks(currentLineText, cursorColumn);
    if (characterAt(cursorColumn) != '[') {
        endPass();
        macroError("[ expected");
    }
    ++cursorColumn;
    bool known = false;
    const bool holds = compare(op, a, b, known);
    if (!known) {
        endPass();
        macroError("Unknown condition operator");
        return;
    }
    if (!holds) {
        skipToTerminator();
    }
}

// Executed, the bar finds itself as the terminator: what follows it runs in both cases.
void Animation::terminatorCommand(Canvas&) {
    skipToTerminator();
}
