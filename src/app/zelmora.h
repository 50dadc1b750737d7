// The program's shell: it reads the macro into the interpreter, lets it run one step per tick
// on the desktop, and wipes the drawings when the program closes.
#pragma once

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Frontends.h"

#include <cstdint>
#include <string>

class Surface;

class Shell {
  public:
    // The desktop, the frontend that shows it and the typeface of its text; `windowsFolder`
    // holds ZELMORA.INI, the macro and the object files.
    Shell(Surface& desktop, Frontend& frontend, Font& font, std::string windowsFolder);

    // Reads the macro file and sets the interpreter up. A macro that cannot be loaded shows the
    // alert, closes the shell and ends the program with exit code 100.
    void start();
    void tick(); // one interpreter step on a fresh canvas of the desktop
    // Ends the animation and repaints the desktop's background over every drawing.
    void close();

  private:
    void read();
    void error();

    Surface& desktop;
    Frontend& frontend;
    Font& font;
    std::string windowsFolder;
};

extern std::string fileName;

// Set from the command line: a macro named there is used instead of the INI file's entry.
extern bool macroFileGiven;

// What the shell reports beyond the interpreter, for the trace; all optional.
struct ShellHooks {
    void (*beforeStep)() = nullptr;
    void (*afterStep)() = nullptr;
    void (*macroNotLoadable)(const std::string& path) = nullptr;
    CanvasObserver* drawing = nullptr; // sees what each tick draws
};
extern ShellHooks shellHooks;
