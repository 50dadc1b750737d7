// The macro interpreter: its state, its initialisation and the step that runs one command of
// the macro per timer tick, with the scanning helpers the commands share.
#pragma once

#include "objects3d/hdr3d.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class BaseObject;
class Canvas;

enum objectType : uint8_t { regular = 0, complex = 1 };

struct objectSlot {
    std::unique_ptr<BaseObject> obj;
    objectType objType = regular;
    std::string diskLoc; // carried, never set or read
    bool occupied = false;
};

struct loopSlot {
    int16_t atCol = 0; // where the body restarts
    int16_t atLine = 0;
    int16_t count = 0; // repetitions still to come
};

constexpr int red = 0;
constexpr int green = 1;
constexpr int blue = 2;

// The character that stands for "no character": the cursor beyond the end of the line.
constexpr int noCharacter = -1;

extern std::string macro;     // the current line
extern int16_t processedLine; // 1-based
extern int16_t processedCol;  // the cursor, 1-based
extern int16_t linesInMacro;
extern int look; // last character found by seekArgument, or noCharacter
extern std::array<objectSlot, maxObjects + 1> macroObjects; // slots 1 ... 9
extern int16_t activeMacroObject;
extern axisType axis;
extern std::array<loopSlot, maxNest + 1> loopVar; // slots 1 ... 10
extern int16_t loopPointer;
extern uint8_t colorIndex;
extern const int32_t colorTemplate[16][3];
extern std::string objectPath; // the Windows directory with a trailing '/'
extern bool firstIter;
extern bool iterEnd;

void init_3da(const std::string& windowsFolder, uint16_t maxX, uint16_t maxY);
void do_3da(Canvas& canvas, uint16_t maxX, uint16_t maxY);

// Shows nothing and never stops the step; a listener (the trace) may see the message.
void macroError(const std::string& message);
using MacroErrorListener = std::function<void(const std::string&)>;
void setMacroErrorListener(MacroErrorListener listener);

void nextLine();
bool seekArgument();
void readAxis();
std::string readWord();
Real readNumber();

// The character under the cursor, or noCharacter beyond the end of the line.
int characterAt(int16_t column);
