// The commands of the interpreter's command table, each starting with the cursor on its
// command character and leaving it on the last character it consumed.
#pragma once

#include "platform/Canvas.h"

#include <string>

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

// The canvas of the current step, for the host functions.
extern Canvas* hostCanvas;
void hostCallCommand(Canvas& canvas);
void registerBuiltins();

// Ends the current pass at the end of this step.
void endPass();
// Fetches a line of the macro into `macro`.
void fetchLine(int16_t lineNumber);
