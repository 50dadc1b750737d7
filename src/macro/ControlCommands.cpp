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

// The cursor rests on the terminator; without one the pass ends.
void Animation::skipToTerminator() {
    if (const std::optional<int16_t> terminator = findTerminator(currentLineText, cursorColumn)) {
        cursorColumn = *terminator;
        return;
    }
    endPass();
    macroError("No Terminator Found");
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
    const std::string op = readOperator(currentLineText, cursorColumn);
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
