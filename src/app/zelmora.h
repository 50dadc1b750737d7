// The program's shell: the application object and its one window, which stays an icon and
// owns the animation timer. Every tick lets the animation run one step on the desktop.
#pragma once

#include "macro/p3dA.h"
#include "platform/ObjectWindows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TZelmoraApplication : public TApplication {
  public:
    using TApplication::TApplication;
    void initMainWindow() override;
    void initInstance() override;
};

class TZelmoraWindow : public TWindow {
  public:
    explicit TZelmoraWindow(const std::string& ignored); // Init
    void Done() override;
    std::string GetClassName() override;
    void GetWindowClass(TWndClass& windowClass) override;
    void SetupWindow() override;
    virtual void animateDesktop();

    void WMTimer(TMessage& message);
    void WMSize(TMessage& message);
    void error();
};

// Thrown where the program ends before its loop does (a macro that cannot be loaded, a step
// that ends the program); caught at the top of the run, which finishes the outputs.
struct ProgramExit {
    int exitCode;
};

// What the run hands the shell, and the animation the shell makes when its window is set up;
// the animation outlives the window, so that the outputs can be finished from it.
struct Shell {
    std::string fileName = "zelmora.m3d";
    bool macroFileGiven = false; // a macro named on the command line beats the INI file's entry
    uint64_t seed = 0;
    // What the shell reports beyond the animation, for the trace; all optional.
    std::function<void(const Animation&)> beforeStep;
    std::function<void(const StepResult&)> afterStep;
    std::function<void(const MacroError&)> onMacroError;
    std::function<void(const std::string& path)> macroNotLoadable;
    DiskFiles files;
    std::unique_ptr<Animation> animation;
};
extern Shell shell;

extern RECT desktopRectangle;
extern TZelmoraApplication app;
