// The program's shell: the application object and its one window, which stays an icon and
// owns the animation timer. Every tick lets the interpreter run one step on the desktop.
#pragma once

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/ObjectWindows.h"

#include <cstdint>
#include <string>

constexpr int id_3dcico = 101;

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
    void read();
    void error();
};
using PZelmoraWindow = TZelmoraWindow*;

extern std::string fileName;
extern RECT desktopRectangle;
extern TZelmoraApplication app;

// Set from the command line: a macro named there is used instead of the INI file's entry.
extern bool macroFileGiven;

// What the shell reports beyond the interpreter, for the trace; all optional.
struct ShellHooks {
    void (*beforeStep)() = nullptr;
    void (*afterStep)() = nullptr;
    void (*macroNotLoadable)(const std::string& path) = nullptr;
    Font* font = nullptr;              // the typeface of each tick's canvas; required
    CanvasObserver* drawing = nullptr; // sees what each tick draws
};
extern ShellHooks shellHooks;
