#include "app/Shell.h"

#include "platform/FileNames.h"
#include "platform/Kernel.h"
#include "platform/Surface.h"

#include <cstdio>
#include <utility>

Shell::Shell(Surface& desktop, Frontend& frontend, Font& font, std::string windowsFolder,
             MacroChoice macro, uint64_t seed, ShellHooks hooks)
    : desktop(desktop), frontend(frontend), font(font),
      windowsFolder(withTrailingSlash(std::move(windowsFolder))), macro(std::move(macro)),
      seed(seed), hooks(std::move(hooks)) {}

void Shell::start() {
    if (!macro.given) {
        macro.fileName =
            iniValue(windowsFolder, "ZELMORA.INI", "General", "MacroFile", "zelmora.m3d");
    }
    const std::string path = windowsFolder + macro.fileName;
    std::optional<MacroText> text = MacroText::fromFile(path);
    if (!text) {
        cannotLoad(path);
    }
    const AnimationSetup setup{windowsFolder, static_cast<uint16_t>(desktop.width()),
                               static_cast<uint16_t>(desktop.height()), seed};
    current = std::make_unique<Animation>(std::move(*text),
                                          AnimationHost{hooks.onMacroError, files}, setup);
}

// The path is reported after the message box, which names no file.
void Shell::cannotLoad(const std::string& path) {
    frontend.showMessageBox("Error occured during RunTime/Object Load", "Alert");
    if (hooks.macroNotLoadable) {
        hooks.macroNotLoadable(path);
    }
    close();
    throw ProgramExit{100};
}

void Shell::tick() {
    // Each tick draws on a fresh canvas, with the defaults.
    Canvas canvas(desktop, font, hooks.drawing);
    if (hooks.beforeStep) {
        hooks.beforeStep(*current);
    }
    const StepResult result = current->step(canvas);
    if (result.kind == StepResult::Kind::exit) {
        std::printf("%s\n", current->exitMessage().c_str());
        std::fflush(stdout);
        throw ProgramExit{result.exitCode};
    }
    if (hooks.afterStep) {
        hooks.afterStep(result);
    }
}

void Shell::close() {
    hooks.drawing = nullptr;
    desktop.repaint();
    frontend.present(desktop);
}
