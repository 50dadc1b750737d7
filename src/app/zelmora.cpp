#include "app/zelmora.h"

#include "macro/p3dA.h"
#include "platform/Kernel.h"
#include "platform/RunTime.h"
#include "platform/Surface.h"
#include "platform/TextFile.h"
#include "tables/linetbl.h"

std::string fileName = "zelmora.m3d";
RECT desktopRectangle;
TZelmoraApplication app("Zelmora");
bool macroFileGiven = false;
ShellHooks shellHooks;

namespace {
constexpr uint16_t animationTimer = 1;
constexpr std::size_t longestLine = 150;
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
    windowClass.hIcon = LoadIcon(nullptr, id_3dcico);
    windowClass.style = CS_VREDRAW | CS_HREDRAW;
}

void TZelmoraWindow::SetupWindow() {
    TWindow::SetupWindow();
    SetTimer(HWindow, animationTimer, 20, nullptr);
    GetClientRect(GetDesktopWindow(), &desktopRectangle);
    const HWND desktop = GetDesktopWindow();
    RECT client;
    GetClientRect(desktop, &client);
    MaxX = static_cast<uint16_t>(client.right - client.left);
    MaxY = static_cast<uint16_t>(client.bottom - client.top);
    ANIMTbl = ANIM::create("AT");
    init_3da(MaxX, MaxY);
    if (!macroFileGiven) {
        fileName = privateProfileString("General", "MacroFile", "zelmora.m3d", "ZELMORA.INI");
    }
    read();
    ANIMTbl->updateStatus();
    linesInMacro = lowWord(ANIMTbl->tbNumRows);
    ANIMTbl->bringByKey(1);
    macro = ANIMTbl->current->LINE.str();
}

void TZelmoraWindow::read() {
    TextFile file;
    if (!file.reset(objectPath + fileName)) {
        error();
    }
    // The line table holds maxCollectionSize lines; reading on would wrap the 16-bit line
    // numbers and write later lines over the first ones, so the rest of a longer macro is left out.
    int16_t lineNumber = 1;
    while (!file.eof() && lineNumber <= maxCollectionSize) {
        ANIMTbl->current->LINE.assign(file.readLine(longestLine));
        ANIMTbl->writeByKey(lineNumber);
        ++lineNumber;
    }
}

// The path is reported after the message box, which names no file.
void TZelmoraWindow::error() {
    MessageBox(HWindow, "Error occured during RunTime/Object Load", "Alert",
               MB_ICONEXCLAMATION | MB_OK);
    if (shellHooks.macroNotLoadable != nullptr) {
        shellHooks.macroNotLoadable(objectPath + fileName);
    }
    CloseWindow(); // frees this window
    Halt(100);
}

void TZelmoraWindow::WMTimer(TMessage&) {
    animateDesktop();
}

void TZelmoraWindow::animateDesktop() {
    const HWND desktop = GetDesktopWindow();
    BringWindowToTop(desktop);
    // Each tick draws on a fresh canvas, with the defaults.
    Canvas canvas(desktopSurface(), *shellHooks.font, shellHooks.drawing);
    if (shellHooks.beforeStep != nullptr) {
        shellHooks.beforeStep();
    }
    do_3da(canvas, MaxX, MaxY);
    if (shellHooks.afterStep != nullptr) {
        shellHooks.afterStep();
    }
}

// Whatever resizes or restores the window, it goes back to being an icon.
void TZelmoraWindow::WMSize(TMessage&) {
    ShowWindow(HWindow, SW_MINIMIZE);
}

void TZelmoraWindow::Done() {
    KillTimer(HWindow, animationTimer);
    ANIMTbl.reset();
    TWindow::Done();
    InvalidateRect(GetDesktopWindow(), &desktopRectangle, true);
}
