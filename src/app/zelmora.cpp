#include "app/zelmora.h"

#include "macro/p3dA.h"
#include "platform/Kernel.h"
#include "platform/RunTime.h"
#include "platform/Surface.h"
#include "platform/TextFile.h"
#include "tables/linetbl.h"

#include <utility>

std::string fileName = "zelmora.m3d";
bool macroFileGiven = false;
ShellHooks shellHooks;

namespace {
constexpr std::size_t longestLine = 150;
} // namespace

Shell::Shell(Surface& desktop, Frontend& frontend, Font& font, std::string windowsFolder)
    : desktop(desktop), frontend(frontend), font(font), windowsFolder(std::move(windowsFolder)) {}

void Shell::start() {
    MaxX = static_cast<uint16_t>(desktop.width());
    MaxY = static_cast<uint16_t>(desktop.height());
    ANIMTbl = ANIM::create("AT");
    init_3da(windowsFolder, MaxX, MaxY);
    if (!macroFileGiven) {
        fileName = iniValue(windowsFolder, "ZELMORA.INI", "General", "MacroFile", "zelmora.m3d");
    }
    read();
    ANIMTbl->updateStatus();
    linesInMacro = lowWord(ANIMTbl->tbNumRows);
    ANIMTbl->bringByKey(1);
    macro = ANIMTbl->current->LINE.str();
}

void Shell::read() {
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
void Shell::error() {
    frontend.showMessageBox("Error occured during RunTime/Object Load", "Alert");
    if (shellHooks.macroNotLoadable != nullptr) {
        shellHooks.macroNotLoadable(objectPath + fileName);
    }
    close();
    Halt(100);
}

void Shell::tick() {
    // Each tick draws on a fresh canvas, with the defaults.
    Canvas canvas(desktop, font, shellHooks.drawing);
    if (shellHooks.beforeStep != nullptr) {
        shellHooks.beforeStep();
    }
    do_3da(canvas, MaxX, MaxY);
    if (shellHooks.afterStep != nullptr) {
        shellHooks.afterStep();
    }
}

void Shell::close() {
    ANIMTbl.reset();
    desktop.repaint();
    frontend.present(desktop);
}
