#include "macro/Animation.h"

#include "objects3d/Object3d.h"
#include "platform/FileNames.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

const int32_t colourTable[16][3] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 128}, {0, 128, 0},     {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {128, 128, 128}, {64, 64, 64},  {0, 0, 255},     {0, 255, 255}, {0, 255, 0},
    {255, 0, 0},   {192, 192, 192}, {255, 255, 0}, {255, 255, 255},
};

// A character that is no command has no procedure: a step over it, the commonest step of all,
// then makes no call.
struct Animation::CommandTable {
    std::array<Command, 256> procedures{};

    CommandTable() {
        const auto both = [this](char upper, char lower, Command procedure) {
            set(upper, procedure);
            set(lower, procedure);
        };
        both('P', 'p', &Animation::paintCommand);
        both('W', 'w', &Animation::colourBlackCommand);
        both('B', 'b', &Animation::colourWhiteCommand);
        set('#', &Animation::colourCommand);
        both('O', 'o', &Animation::perspectiveCommand);
        both('E', 'e', &Animation::selectCommand);
        set('L', &Animation::loadComplexCommand);
        set('l', &Animation::loadSimpleCommand);
        set('r', &Animation::rotateCommand);
        set('s', &Animation::scaleCommand);
        set('m', &Animation::moveCommand);
        set('R', &Animation::rotateChildCommand);
        set('S', &Animation::scaleChildCommand);
        set('M', &Animation::moveChildCommand);
        both('G', 'g', &Animation::placeCommand);
        both('Z', 'z', &Animation::originCommand);
        both('V', 'v', &Animation::statementCommand);
        set('>', &Animation::loopOpenCommand);
        set('<', &Animation::loopCloseCommand);
        set('?', &Animation::conditionCommand);
        set('|', &Animation::terminatorCommand);
        set('!', &Animation::hostCallCommand);
        // ']' ends a branch and '\' a line: neither does anything when executed.
    }

    void set(char character, Command procedure) {
        procedures[static_cast<unsigned char>(character)] = procedure;
    }
};

const Animation::CommandTable Animation::commandTable;

namespace {

// The literal of a number word: an optional sign, digits, an optional fraction and an
// optional exponent with its own optional sign. The evaluator's literals have no signs: there
// + and - are operators that end a word, while here a word ends only at a blank, '(' or '\',
// so a sign belongs to the word.
bool isNumberLiteral(const std::string& word) {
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

Animation::Animation(MacroText macroText, AnimationHost animationHost, const AnimationSetup& setup)
    : host(std::move(animationHost)), text(std::move(macroText)),
      objectPath(withTrailingSlash(setup.windowsDirectory)), view(setup.width, setup.height) {
    expressions.random.seed(setup.seed);
    registerBuiltins();
    macroLineCount = text.lineCount();
    fetchLine(1);
}

Animation::~Animation() = default;

int Animation::characterAt(int16_t column) const {
    if (column < 1 || static_cast<std::size_t>(column) > currentLineText.size()) {
        return noCharacter;
    }
    return static_cast<unsigned char>(currentLineText[static_cast<std::size_t>(column) - 1]);
}

void Animation::fetchLine(int16_t lineNumber) {
    text.fetch(lineNumber, currentLineText);
}

void Animation::endPass() {
    cursorLine = static_cast<int16_t>(macroLineCount + 1);
}

void Animation::macroError(const std::string& message) {
    if (host.onError) {
        host.onError(MacroError{stepLine, stepColumn, message});
    }
}

void Animation::stopWith(int exitCode, std::string message) {
    stopMessage = std::move(message);
    stop = StepResult{StepResult::Kind::exit, exitCode};
}

void Animation::restartMacro() {
    fetchLine(1);
    cursorColumn = 1;
    activeSlotNumber = 0;
    axis = Axis::x;
    nextLoopSlot = 1;
    cursorLine = 1;
    firstPass = false;
}

// Only a command can raise an error or draw, so only a command notes where its step began.
// Kept out of step: there, the copy of the whole cursor became one wide read that the previous
// step's narrow write of the column could not feed, and every step waited for it.
[[gnu::noinline]] void Animation::beginCommand(Canvas& canvas) {
    hostCanvas = &canvas;
    stepLine = cursorLine;
    stepColumn = cursorColumn;
}

StepResult Animation::step(Canvas& canvas) {
    const int c = characterAt(cursorColumn);
    if (c != noCharacter) {
        if (const Command command = commandTable.procedures[static_cast<std::size_t>(c)]) {
            beginCommand(canvas);
            (this->*command)(canvas);
            if (stop) {
                return *std::exchange(stop, std::nullopt);
            }
        }
    }
    ++cursorColumn;
    if (c == '\\' || static_cast<std::size_t>(cursorColumn) > currentLineText.size()) {
        nextLine();
    }
    if (cursorLine > macroLineCount) {
        restartMacro();
        return StepResult{StepResult::Kind::passEnded, 0};
    }
    return StepResult{};
}

void Animation::nextLine() {
    ++cursorLine;
    if (cursorLine <= macroLineCount) {
        fetchLine(cursorLine);
    }
    cursorColumn = 1;
}

// A following line is examined from its column 1, so an argument may start there.
bool Animation::seekArgument() {
    bool found = false;
    bool freshLine = false;
    while (!found && cursorLine <= macroLineCount) {
        if (!freshLine) {
            ++cursorColumn;
        }
        freshLine = false;
        look = characterAt(cursorColumn);
        if (look == '\\') {
            cursorColumn = static_cast<int16_t>(currentLineText.size() + 1);
        } else if (look != ' ' && look != noCharacter) {
            found = true;
        }
        if (static_cast<std::size_t>(cursorColumn) > currentLineText.size()) {
            nextLine();
            freshLine = true;
        }
    }
    return found && cursorLine <= macroLineCount;
}

void Animation::readAxis() {
    switch (look) {
    case 'x':
    case 'X':
        axis = Axis::x;
        break;
    case 'y':
    case 'Y':
        axis = Axis::y;
        break;
    case 'z':
    case 'Z':
        axis = Axis::z;
        break;
    default:
        macroError("Bad Axis found - " +
                   (look == noCharacter ? std::string() : std::string(1, static_cast<char>(look))));
    }
    ++cursorColumn;
}

std::string Animation::readWord() {
    std::string word;
    for (int character = characterAt(cursorColumn);
         character != noCharacter && character != ' ' && character != '(' && character != '\\';
         character = characterAt(cursorColumn)) {
        word += static_cast<char>(character);
        ++cursorColumn;
    }
    return word;
}

Real Animation::readNumber() {
    const std::string word = readWord();
    if (!isNumberLiteral(word)) {
        return 0;
    }
    const char* first = word.data() + (word.front() == '+' ? 1 : 0);
    Real value = 0;
    const auto [end, error] = std::from_chars(first, word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

Real Animation::expression() {
    return evaluate(currentLineText, cursorColumn, expressions);
}
