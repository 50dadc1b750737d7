/*
 * Runs a macro one character per call of do_3da. The current line is kept in `macro` and the
 * position in processedLine and processedCol, all of them globals shared with the command
 * procedures. init_3da runs before the steps: it takes the line count from ANIMTbl, sets the
 * object folder, and resets the slots, axis, loop pointer and position. Each step looks its
 * character up in a table of 256 procedures and calls the one found, if any. It then moves on one
 * column, or to the next line after a '\' or at the line's end, and past the last line the macro
 * restarts.
 */
#include "macro/p3dA.h"

#include "expr/ParsUnit.h"
#include "macro/p3dA_commands.h"
#include "objects3d/rtObj.h"
#include "tables/linetbl.h"

#include <charconv>
#include <cmath>

// The text of the line being run, refilled by fetchLine and indexed by characterAt.
std::string macro;
int16_t processedLine = 1;
int16_t processedCol = 1;
int16_t linesInMacro = 0;
// The character seekArgument last found; readAxis and the commands read it.
int look = noCharacter;
std::array<objectSlot, maxObjects + 1> macroObjects;
int16_t activeMacroObject = 0;
axisType axis = axisType::x;
std::array<loopSlot, maxNest + 1> loopVar;
int16_t loopPointer = 1;
uint8_t colorIndex = 0;
std::string objectPath = "c:\\windows\\";
// True until the first restart, which clears it.
bool firstIter = true;
// Set only by the step that wrapped past the last line; the next step clears it again.
bool iterEnd = false;

const int32_t colorTemplate[16][3] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 128}, {0, 128, 0},     {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {128, 128, 128}, {64, 64, 64},  {0, 0, 255},     {0, 255, 255}, {0, 255, 0},
    {255, 0, 0},   {192, 192, 192}, {255, 255, 0}, {255, 255, 255},
};

namespace {

MacroErrorListener errorListener;

using CommandProcedure = void (*)(Canvas&);

// A character that is no command has no procedure: a step over it, the commonest step of all,
// then makes no call.
struct CommandTable {
    // Indexed by the character's unsigned value. An entry the constructor leaves null means the
    // character has no command.
    std::array<CommandProcedure, 256> procedures{};

    CommandTable() {
        // Letters with one command in both cases are set twice. 'L', 'r', 's' and 'm' run
        // different procedures from their other case.
        const auto both = [this](char upper, char lower, CommandProcedure procedure) {
            set(upper, procedure);
            set(lower, procedure);
        };
        both('P', 'p', paintCommand);
        both('W', 'w', colourBlackCommand);
        both('B', 'b', colourWhiteCommand);
        set('#', colourCommand);
        both('O', 'o', perspectiveCommand);
        both('E', 'e', selectCommand);
        set('L', loadComplexCommand);
        set('l', loadSimpleCommand);
        set('r', rotateCommand);
        set('s', scaleCommand);
        set('m', moveCommand);
        set('R', rotateChildCommand);
        set('S', scaleChildCommand);
        set('M', moveChildCommand);
        both('G', 'g', placeCommand);
        both('Z', 'z', originCommand);
        both('V', 'v', statementCommand);
        set('>', loopOpenCommand);
        set('<', loopCloseCommand);
        set('?', conditionCommand);
        set('|', terminatorCommand);
        set('!', hostCallCommand);
        // ']' ends a branch and '\' a line: neither does anything when executed.
    }

    void set(char character, CommandProcedure procedure) {
        procedures[static_cast<unsigned char>(character)] = procedure;
    }
};

// Built once, before any step runs.
const CommandTable commandTable;

// The literal of a number word: an optional sign, digits, an optional fraction and an
// optional exponent with its own optional sign.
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

void restartMacro() {
    fetchLine(1);
    processedCol = 1;
    activeMacroObject = 0;
    axis = axisType::x;
    loopPointer = 1;
    processedLine = 1;
    iterEnd = true;
    firstIter = false;
}

} // namespace

// Columns outside the line, 0 and negatives included, give noCharacter.
int characterAt(int16_t column) {
    if (column < 1 || static_cast<std::size_t>(column) > macro.size()) {
        return noCharacter;
    }
    return static_cast<unsigned char>(macro[static_cast<std::size_t>(column) - 1]);
}

// A line the table does not hold is empty, whatever its current row held before. Kept out of
// do_3da: inlined there, its string handling made every step save and restore six registers.
[[gnu::noinline]] void fetchLine(int16_t lineNumber) {
    if (ANIMTbl->bringByKey(lineNumber)) {
        const auto& line = ANIMTbl->current->LINE;
        macro.assign(line.chars.data(), line.size()); // into the buffer macro already has
    } else {
        macro.clear();
    }
}

// Moving processedLine past the count ends seekArgument's loop and makes do_3da restart the macro
// at the end of the current step.
void endPass() {
    processedLine = static_cast<int16_t>(linesInMacro + 1);
}

void macroError(const std::string& message) {
    // Without a listener the message is dropped.
    if (errorListener) {
        errorListener(message);
    }
}

void setMacroErrorListener(MacroErrorListener listener) {
    errorListener = std::move(listener);
}

void init_3da(const std::string& windowsFolder, uint16_t maxX, uint16_t maxY) {
    objectPath = windowsFolder;
    // Makes the folder end in '/', so that an object name can be appended directly.
    if (objectPath.empty() || objectPath.back() != '/') {
        objectPath += '/';
    }
    ANIMTbl->updateStatus();
    // The line count is taken once, here; the steps and seekArgument use it until the next
    // init_3da.
    linesInMacro = lowWord(ANIMTbl->tbNumRows);
    MaxX = maxX;
    MaxY = maxY;
    registerBuiltins();
    // Slot 0 is left as it is: object numbers start at 1.
    for (int slot = 1; slot <= maxObjects; ++slot) {
        macroObjects[slot].occupied = false;
    }
    activeMacroObject = 0;
    axis = axisType::x;
    loopPointer = 1;
    V.fill(0);
    processedCol = 1;
    processedLine = 1;
}

void do_3da(Canvas& canvas, uint16_t, uint16_t) {
    hostCanvas = &canvas;
    const int c = characterAt(processedCol);
    if (c != noCharacter) {
        if (const CommandProcedure command = commandTable.procedures[static_cast<std::size_t>(c)]) {
            command(canvas);
        }
    }
    ++processedCol;
    // A '\' ends the line at once, since the rest is comment. On "P\x", the step at column 2 moves
    // to the next line without ever reaching 'x'.
    if (c == '\\' || static_cast<std::size_t>(processedCol) > macro.size()) {
        nextLine();
    }
    if (processedLine > linesInMacro) {
        restartMacro();
    } else {
        iterEnd = false;
    }
}

void nextLine() {
    ++processedLine;
    if (processedLine <= linesInMacro) {
        fetchLine(processedLine);
    }
    processedCol = 1;
}

// A following line is examined from its column 1, so an argument may start there.
bool seekArgument() {
    bool found = false;
    bool freshLine = false;
    while (!found && processedLine <= linesInMacro) {
        if (!freshLine) {
            ++processedCol;
        }
        freshLine = false;
        look = characterAt(processedCol);
        if (look == '\\') {
            processedCol = static_cast<int16_t>(macro.size() + 1);
        } else if (look != ' ' && look != noCharacter) {
            found = true;
        }
        if (static_cast<std::size_t>(processedCol) > macro.size()) {
            nextLine();
            freshLine = true;
        }
    }
    return found && processedLine <= linesInMacro;
}

// On a letter that names no axis, the error is reported and axis keeps its last value. The column
// moves past the letter either way.
void readAxis() {
    switch (look) {
    case 'x':
    case 'X':
        axis = axisType::x;
        break;
    case 'y':
    case 'Y':
        axis = axisType::y;
        break;
    case 'z':
    case 'Z':
        axis = axisType::z;
        break;
    default:
        macroError("Bad Axis found - " +
                   (look == noCharacter ? std::string() : std::string(1, static_cast<char>(look))));
    }
    ++processedCol;
}

std::string readWord() {
    std::string word;
    for (int character = characterAt(processedCol);
         character != noCharacter && character != ' ' && character != '(' && character != '\\';
         character = characterAt(processedCol)) {
        word += static_cast<char>(character);
        ++processedCol;
    }
    return word;
}

// "2.5" reads as 2.5, while "x" and "1e" read as 0.
Real readNumber() {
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
