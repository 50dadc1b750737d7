#include "macro/Animation.h"

#include "objects3d/Object3d.h"
#include "platform/FileNames.h"

#include <utility>
#include <vector>

const int32_t colourTable[16][3] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 128}, {0, 128, 0},     {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {128, 128, 128}, {64, 64, 64},  {0, 0, 255},     {0, 255, 255}, {0, 255, 0},
    {255, 0, 0},   {192, 192, 192}, {255, 255, 0}, {255, 255, 255},
};

// What a step does with the character under the cursor; most characters only let the cursor
// move on. A '\' ends its line where it stands: what follows it is a comment and takes no tick.
enum class CharacterRole : uint8_t { none, command, lineEnd };

struct Animation::CommandTable {
    std::array<CharacterRole, 256> roles{};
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
        roles[static_cast<unsigned char>('\\')] = CharacterRole::lineEnd;
        // ']' ends a branch: it does nothing when executed.
    }

    void set(char character, Command procedure) {
        roles[static_cast<unsigned char>(character)] = CharacterRole::command;
        procedures[static_cast<unsigned char>(character)] = procedure;
    }
};

const Animation::CommandTable Animation::commandTable;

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
    return characterIn(currentLineText, column);
}

void Animation::fetchLine(int16_t lineNumber) {
    currentLineText = text.line(lineNumber);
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

// The commonest step, over a character that is no command within its line, makes no call and
// needs no stack frame; every other step goes on in a function of its own.
StepResult Animation::step(Canvas& canvas) {
    const int c = characterAt(cursorColumn);
    if (c != noCharacter) {
        if (const CharacterRole role = commandTable.roles[static_cast<std::size_t>(c)];
            role != CharacterRole::none) {
            return role == CharacterRole::command ? commandStep(c, canvas) : lineEndStep();
        }
    }
    ++cursorColumn;
    if (static_cast<std::size_t>(cursorColumn) > currentLineText.size()) {
        return lineEndStep();
    }
    return StepResult{};
}

[[gnu::noinline]] StepResult Animation::commandStep(int c, Canvas& canvas) {
    beginCommand(canvas);
    (this->*commandTable.procedures[static_cast<std::size_t>(c)])(canvas);
    if (stop) {
        return *std::exchange(stop, std::nullopt);
    }
    ++cursorColumn;
    if (static_cast<std::size_t>(cursorColumn) > currentLineText.size()) {
        nextLine();
    }
    return passEndCheck(); // a command may have ended the pass or left the last line
}

[[gnu::noinline]] StepResult Animation::lineEndStep() {
    nextLine();
    return passEndCheck();
}

StepResult Animation::passEndCheck() {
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

bool Animation::seekArgument() {
    return ::seekArgument(
        MacroCursor{text, macroLineCount, currentLineText, cursorLine, cursorColumn}, look);
}

void Animation::readAxis() {
    if (const std::optional<Axis> named = axisOf(look)) {
        axis = *named;
    } else {
        macroError("Bad Axis found - " +
                   (look == noCharacter ? std::string() : std::string(1, static_cast<char>(look))));
    }
    ++cursorColumn;
}

std::string Animation::readWord() {
    return ::readWord(currentLineText, cursorColumn);
}

Real Animation::readNumber() {
    return numberOfWord(readWord());
}

Real Animation::expression() {
    return evaluate(currentLineText, cursorColumn, expressions);
}
