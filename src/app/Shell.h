// The program's shell: it reads the macro into an animation, lets it run one step per tick on
// the desktop, and wipes the drawings when the program closes.
#pragma once

#include "macro/Animation.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Frontends.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Surface;

// Thrown where the program ends before its loop does (a macro that cannot be loaded, a step
// that ends the program); caught at the top of the run, which finishes the outputs.
struct ProgramExit {
    int exitCode;
};

// What the shell reports beyond the animation, for the trace; all optional.
struct ShellHooks {
    std::function<void(const Animation&)> beforeStep;
    std::function<void(const StepResult&)> afterStep;
    std::function<void(const MacroError&)> onMacroError;
    std::function<void(const std::string& path)> macroNotLoadable;
    CanvasObserver* drawing = nullptr; // sees what each tick draws
};

// Which macro the shell runs: one named on the command line beats the INI file's entry.
struct MacroChoice {
    std::string fileName = "zelmora.m3d";
    bool given = false;
};

class Shell {
  public:
    // The desktop, the frontend that shows it and the typeface of its text; `windowsFolder`
    // holds ZELMORA.INI, the macro and the object files.
    Shell(Surface& desktop, Frontend& frontend, Font& font, std::string windowsFolder,
          MacroChoice macro, uint64_t seed, ShellHooks hooks);

    // Reads the macro file and makes the animation. A macro that cannot be loaded shows the
    // alert, closes the shell and throws ProgramExit{100}.
    void start();
    // Reads the macro file again and makes a fresh animation of it, the desktop repainted
    // first unless `keepDrawings`. False, and no animation, when the macro cannot be loaded;
    // the path is reported as start reports it, without the alert.
    bool restart(bool keepDrawings);
    // One animation step on a fresh canvas of the desktop. A step that ends the program writes
    // its message line to standard output and throws ProgramExit.
    void tick();
    // Ends the animation's drawing and repaints the desktop's background over every drawing.
    void close();
    // What sees each tick's drawing from now on (a run's trace); none: nothing.
    void setDrawing(CanvasObserver* drawing) { hooks.drawing = drawing; }

    // The animation once started; it outlives close, so that the outputs can be finished.
    const Animation* animation() const { return current.get(); }
    // The macro file, as the shell opens it.
    std::string macroPath() const { return windowsFolder + macro.fileName; }
    // A line of the macro as it was loaded; empty beyond its end.
    std::string macroLine(int16_t lineNumber) const;
    // Every file the animation depends on: the INI file, the macro and the object files it
    // asked for, found or not.
    std::vector<std::string> filesRead() const;

  private:
    // The animation of the macro file, or nothing when it cannot be loaded.
    bool load();
    [[noreturn]] void cannotLoad(const std::string& path);

    Surface& desktop;
    Frontend& frontend;
    Font& font;
    std::string windowsFolder; // with a trailing '/'
    MacroChoice macro;
    uint64_t seed;
    ShellHooks hooks;
    DiskFiles files;
    std::vector<std::string> lines; // of the macro, for the error messages
    std::unique_ptr<Animation> current;
};
