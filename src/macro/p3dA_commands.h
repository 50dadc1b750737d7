// The commands of the interpreter's command table, each starting with the cursor on its
// command character and leaving it on the last character it consumed.
#pragma once

#include "platform/Gdi.h"

#include <string>

void selectCommand(HDC dc);
void loadComplexCommand(HDC dc);
void loadSimpleCommand(HDC dc);
void rotateCommand(HDC dc);
void scaleCommand(HDC dc);
void moveCommand(HDC dc);
void rotateChildCommand(HDC dc);
void scaleChildCommand(HDC dc);
void moveChildCommand(HDC dc);
void placeCommand(HDC dc);
void originCommand(HDC dc);
void paintCommand(HDC dc);
void colourBlackCommand(HDC dc); // W: row 0
void colourWhiteCommand(HDC dc); // B: row 15
void colourCommand(HDC dc);
void perspectiveCommand(HDC dc);
void statementCommand(HDC dc);

void loopOpenCommand(HDC dc);
void loopCloseCommand(HDC dc);
void conditionCommand(HDC dc);
void terminatorCommand(HDC dc);

// The device context of the current step, for the host functions.
extern HDC hostDC;
void hostCallCommand(HDC dc);
void registerBuiltins();

// Ends the current pass at the end of this step.
void endPass();
// Fetches a line of the macro into `macro`.
void fetchLine(int16_t lineNumber);
