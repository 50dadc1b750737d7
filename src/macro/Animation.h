// The macro interpreter: an animation is one macro run as a value. It holds everything a run
// changes and runs one command of the macro per step; what it needs of the outside it gets
// from its host.
#pragma once

#include "expr/Expression.h"
#include "funclib/HostFunctions.h"
#include "macro/FileSource.h"
#include "macro/MacroScanning.h"
#include "macro/MacroText.h"
#include "objects3d/Geometry.h"
#include "objects3d/Projection.h"
#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Object3d;
class CompoundObject;

enum class SlotKind : uint8_t { wire = 0, compound = 1 };

struct ObjectSlot {
    std::unique_ptr<Object3d> object;
    SlotKind kind = SlotKind::wire;
    bool occupied = false;
};

struct LoopSlot {
    int16_t column = 0; // where the body restarts
    int16_t line = 0;
    int16_t count = 0; // repetitions still to come
};

constexpr int red = 0;
constexpr int green = 1;
constexpr int blue = 2;
extern const int32_t colourTable[16][3];

// An error the macro makes; the animation goes on. The cursor is where the step began.
struct MacroError {
    int16_t line;
    int16_t column;
    std::string message;
};

// All the outside an animation sees.
struct AnimationHost {
    std::function<void(const MacroError&)> onError; // may be empty
    FileSource& files;
};

struct AnimationSetup {
    std::string windowsDirectory; // where object files are looked for
    uint16_t width = 0;           // the drawing surface in pixels
    uint16_t height = 0;
    uint64_t seed = 0; // of the generator @RANDOM draws from
};

// What a step ended with. An exit ends the program with its code after writing its message
// line to standard output (a missing comma of the place command: 100, "Error - , expected").
// Small enough to come back in a register, as the commonest step needs: the message of an exit
// is the animation's exitMessage().
struct StepResult {
    enum class Kind : uint8_t { carryOn, passEnded, exit };
    Kind kind = Kind::carryOn;
    int exitCode = 0;
};

class Animation {
  public:
    Animation(MacroText text, AnimationHost host, const AnimationSetup& setup);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    // Runs the command under the cursor and moves the cursor on; draws on dc.
    StepResult step(Canvas& canvas);

    // What a trace, a debugger or a test sees of the run.
    int16_t line() const { return cursorLine; } // the cursor, 1-based
    int16_t column() const { return cursorColumn; }
    int characterAtCursor() const { return characterAt(cursorColumn); }
    std::string_view currentLine() const { return currentLineText; }
    int16_t lineCount() const { return macroLineCount; }
    int16_t selectedSlot() const { return activeSlotNumber; }
    Axis currentAxis() const { return axis; }
    int16_t openLoops() const { return static_cast<int16_t>(nextLoopSlot - 1); }
    uint8_t penColourIndex() const { return colourIndex; }
    bool onFirstPass() const { return firstPass; }
    // The message line of the exit the last step ended with.
    const std::string& exitMessage() const { return stopMessage; }
    // That message at the cursor of the step that ended with it, as an error report names it.
    MacroError exitError() const { return MacroError{stepLine, stepColumn, stopMessage}; }
    const std::array<Real, 10>& variables() const { return expressions.variables; }
    const Projection& projection() const { return view; }
    HostFunctions& hostFunctions() { return functions; }

  private:
    using Command = void (Animation::*)(Canvas&);
    struct CommandTable;
    static const CommandTable commandTable;

    // The character under the cursor, or noCharacter beyond the end of the line.
    int characterAt(int16_t column) const;
    void fetchLine(int16_t lineNumber);
    StepResult commandStep(int c, Canvas& canvas); // c has a command
    StepResult lineEndStep();
    StepResult passEndCheck();
    void nextLine();
    void restartMacro();
    void endPass();
    void macroError(const std::string& message);
    void stopWith(int exitCode, std::string message);
    void beginCommand(Canvas& canvas); // the cursor of the step, for errors; the canvas

    bool seekArgument();
    void readAxis();
    std::string readWord();
    Real readNumber();
    Real expression();

    // The commands of the command table, each starting with the cursor on its command character
    // and leaving it on the last character it consumed.
    void selectCommand(Canvas& canvas);
    void loadComplexCommand(Canvas& canvas);
    void loadSimpleCommand(Canvas& canvas);
    void rotateCommand(Canvas& canvas);
    void scaleCommand(Canvas& canvas);
    void moveCommand(Canvas& canvas);
    void rotateChildCommand(Canvas& canvas);
    void scaleChildCommand(Canvas& canvas);
    void moveChildCommand(Canvas& canvas);
    void placeCommand(Canvas& canvas);
    void originCommand(Canvas& canvas);
    void paintCommand(Canvas& canvas);
    void colourBlackCommand(Canvas& canvas); // W: row 0
    void colourWhiteCommand(Canvas& canvas); // B: row 15
    void colourCommand(Canvas& canvas);
    void perspectiveCommand(Canvas& canvas);
    void statementCommand(Canvas& canvas);
    void loopOpenCommand(Canvas& canvas);
    void loopCloseCommand(Canvas& canvas);
    void conditionCommand(Canvas& canvas);
    void terminatorCommand(Canvas& canvas);
    void hostCallCommand(Canvas& canvas);

    // Object commands.
    bool activeSlotInRange() const;
    ObjectSlot& activeSlot();
    void invalidObjectReference();
    bool objectCheck();
    bool compoundCheck();
    CompoundObject& activeCompound();
    void loadCommand(SlotKind kind, const std::string& defaultSuffix);
    void transformCommand(void (Object3d::*operation)(Axis, Real));
    void childTransformCommand(void (CompoundObject::*operation)(int16_t, Axis, Real));
    bool expectComma();

    // Loops and conditions.
    void skipToTerminator();

    // Host calls and the built-in drawing functions.
    void registerBuiltins();
    void expectDelimiter(char delimiter);
    std::string readStringArg();
    void readArgument(HostValue& parameter);

    AnimationHost host;
    MacroText text;
    std::string_view currentLineText; // the current line, as the text holds it
    int16_t cursorLine = 1;           // 1-based
    int16_t cursorColumn = 1;         // the cursor, 1-based
    int16_t macroLineCount = 0;
    int look = noCharacter; // last character found by seekArgument, or noCharacter
    std::array<ObjectSlot, maxObjects + 1> slots; // slots 1 ... 9
    int16_t activeSlotNumber = 0;
    Axis axis = Axis::x;
    std::array<LoopSlot, maxNest + 1> loops; // slots 1 ... 10
    int16_t nextLoopSlot = 1; // the slot of loops the next loop opens in: open loops + 1
    uint8_t colourIndex = 0;
    std::string objectPath; // the Windows directory with a trailing '/'
    bool firstPass = true;
    Projection view;
    ExpressionContext expressions;
    HostFunctions functions;
    Canvas* hostCanvas = nullptr; // the canvas of the current step, for the host functions
    int32_t textX = 0;            // the text position of TEXTOUT, kept for the whole run
    int32_t textY = 0;
    int16_t stepLine = 0; // where the current step began, for error reports
    int16_t stepColumn = 0;
    std::optional<StepResult> stop; // set by a command that ends the program
    std::string stopMessage;        // the message of that exit
};
