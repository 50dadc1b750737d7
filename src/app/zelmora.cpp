/*
 * Holds the shell state the run shares with the window, and the application whose window loads the
 * macro from the Windows folder and builds the animation when it is set up. From then on each tick
 * of the animation timer runs one step of the animation on the desktop's device context. A macro
 * that cannot be loaded, or a step of kind exit, ends the run by throwing ProgramExit. Done stops
 * the timer and has the desktop repaint the rectangle recorded at setup.
 */
#include "app/zelmora.h"

#include "platform/Kernel.h"
#include "platform/RunTime.h"

#include <cstdio>

Shell shell;
RECT desktopRectangle;
TZelmoraApplication app("Zelmora");

namespace {

constexpr uint16_t animationTimer = 1;

// Ends the folder with '/', so that a file name can be appended directly; an empty folder becomes
// "/".
std::string windowsFolder() {
    std::string folder = windowsDirectory();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace

void TZelmoraApplication::initMainWindow() {
    MainWindow = std::make_unique<TZelmoraWindow>("");
}

void TZelmoraApplication::initInstance() {
    InitInstance();
    HAccTable = 0; // the program has no accelerators
}

TZelmoraWindow::TZelmoraWindow(const std::string&) : TWindow(nullptr, "Zelmora") {
    respondTo(WM_TIMER, [this](TMessage& message) { WMTimer(message); });
    respondTo(WM_SIZE, [this](TMessage& message) { WMSize(message); });
}

std::string TZelmoraWindow::GetClassName() {
    return "Zelmora";
}

void TZelmoraWindow::GetWindowClass(TWndClass& windowClass) {
    TWindow::GetWindowClass(windowClass);
    windowClass.hCursor = LoadCursor(nullptr, "3DCUR");
    windowClass.hIcon = LoadIcon(nullptr, 101);
    windowClass.style = CS_VREDRAW | CS_HREDRAW;
}

void TZelmoraWindow::SetupWindow() {
    TWindow::SetupWindow();
    // desktopRectangle is kept for Done to invalidate; client only gives the animation its size.
    SetTimer(HWindow, animationTimer, 20, nullptr);
    GetClientRect(GetDesktopWindow(), &desktopRectangle);
    RECT client;
    GetClientRect(GetDesktopWindow(), &client);
    // The INI entry is read only when no macro was named on the command line; its default is
    // "zelmora.m3d".
    if (!shell.macroFileGiven) {
        shell.fileName = privateProfileString("General", "MacroFile", "zelmora.m3d", "ZELMORA.INI");
    }
    std::optional<MacroText> text = MacroText::fromFile(windowsFolder() + shell.fileName);
    // error() always throws, so the dereference of text below never meets an empty optional.
    if (!text) {
        error();
    }
    // The size is the desktop's client area, so a rectangle of 0, 0, 1920, 1080 gives 1920 by
    // 1080.
    const AnimationSetup setup{windowsFolder(), static_cast<uint16_t>(client.right - client.left),
                               static_cast<uint16_t>(client.bottom - client.top), shell.seed};
    shell.animation = std::make_unique<Animation>(
        std::move(*text), AnimationHost{shell.onMacroError, shell.files}, setup);
}

// The path is reported after the message box, which names no file.
void TZelmoraWindow::error() {
    MessageBox(HWindow, "Error occured during RunTime/Object Load", "Alert",
               MB_ICONEXCLAMATION | MB_OK);
    // The hook is optional; without one, only the message box reports the failure.
    if (shell.macroNotLoadable) {
        shell.macroNotLoadable(windowsFolder() + shell.fileName);
    }
    CloseWindow(); // frees this window: nothing of it is used after
    throw ProgramExit{100};
}

void TZelmoraWindow::WMTimer(TMessage&) {
    animateDesktop();
}

// A step that ends the program writes its message line first.
void TZelmoraWindow::animateDesktop() {
    const HWND desktop = GetDesktopWindow();
    BringWindowToTop(desktop);
    const HDC dc = GetDC(desktop);
    // beforeStep sees the animation before the step; afterStep below sees only steps that do not
    // end the program.
    if (shell.beforeStep) {
        shell.beforeStep(*shell.animation);
    }
    const StepResult result = shell.animation->step(dc);
    if (result.kind == StepResult::Kind::exit) {
        // The throw skips the release at the end, so the context is released here first; the flush
        // puts the line on standard output before the outputs are finished.
        ReleaseDC(desktop, dc);
        std::printf("%s\n", result.message.c_str());
        std::fflush(stdout);
        throw ProgramExit{result.exitCode};
    }
    if (shell.afterStep) {
        shell.afterStep(result);
    }
    ReleaseDC(desktop, dc);
}

// Whatever resizes or restores the window, it goes back to being an icon.
void TZelmoraWindow::WMSize(TMessage&) {
    ShowWindow(HWindow, SW_MINIMIZE);
}

void TZelmoraWindow::Done() {
    // The timer stops before the window is torn down, so that no tick can reach animateDesktop
    // afterwards; the desktop is then repainted over the area the animation drew on.
    KillTimer(HWindow, animationTimer);
    TWindow::Done();
    InvalidateRect(GetDesktopWindow(), &desktopRectangle, true);
}
