/*
 * Loads the macro from the Windows folder into an Animation and runs one step of it per tick on a
 * fresh Canvas of the desktop, reporting through the ShellHooks. load is shared by start, which
 * turns a failure into the alert and ProgramExit{100}, and by restart, which only reports the path
 * and returns false. DiskFiles is reset on each load, so filesRead lists only the object files the
 * current animation asked for, after the INI file and the macro. close drops the drawing observer,
 * so later ticks reach no trace.
 */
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

namespace {

constexpr const char* iniFileName = "ZELMORA.INI";

std::vector<std::string> linesOf(MacroText& text) {
    std::vector<std::string> lines(static_cast<std::size_t>(text.lineCount()));
    for (std::size_t index = 0; index < lines.size(); ++index) {
        lines[index] = text.line(static_cast<int16_t>(index + 1));
    }
    return lines;
}

} // namespace

bool Shell::load() {
    current.reset(); // before the files it reads from
    // A fresh DiskFiles, so pathsAsked starts empty for the new animation.
    files = DiskFiles{};
    // Without a named macro the INI entry is read on every load, so a saved INI can switch the
    // macro; zelmora.m3d when the entry is absent.
    if (!macro.given) {
        macro.fileName =
            iniValue(windowsFolder, iniFileName, "General", "MacroFile", "zelmora.m3d");
    }
    std::optional<MacroText> text = MacroText::fromFile(macroPath());
    // current stays null, so tick does nothing, and lines is cleared, so macroLine returns empty
    // strings.
    if (!text) {
        lines.clear();
        return false;
    }
    // The lines are copied before the text is moved into the Animation below; the other order
    // would read a moved-from text.
    lines = linesOf(*text);
    const AnimationSetup setup{windowsFolder, static_cast<uint16_t>(desktop.width()),
                               static_cast<uint16_t>(desktop.height()), seed};
    current = std::make_unique<Animation>(std::move(*text),
                                          AnimationHost{hooks.onMacroError, files}, setup);
    return true;
}

void Shell::start() {
    if (!load()) {
        cannotLoad(macroPath());
    }
}

bool Shell::restart(bool keepDrawings) {
    if (!keepDrawings) {
        desktop.repaint();
    }
    if (load()) {
        return true;
    }
    if (hooks.macroNotLoadable) {
        hooks.macroNotLoadable(macroPath());
    }
    return false;
}

std::string Shell::macroLine(int16_t lineNumber) const {
    const auto index = static_cast<std::size_t>(lineNumber) - 1;
    return lineNumber >= 1 && index < lines.size() ? lines[index] : std::string();
}

std::vector<std::string> Shell::filesRead() const {
    // The INI file and the macro come first, whether or not they were found.
    std::vector<std::string> paths{windowsFolder + iniFileName, macroPath()};
    const std::vector<std::string>& objects = files.pathsAsked();
    paths.insert(paths.end(), objects.begin(), objects.end());
    return paths;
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
    if (!current) {
        return;
    }
    // Each tick draws on a fresh canvas, with the defaults.
    Canvas canvas(desktop, font, hooks.drawing);
    if (hooks.beforeStep) {
        hooks.beforeStep(*current);
    }
    const StepResult result = current->step(canvas);
    // An exit step skips afterStep; its message is printed and flushed before the throw unwinds to
    // the run.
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
    // Cleared before the repaint, so no later tick reports to an observer that may be gone.
    hooks.drawing = nullptr;
    desktop.repaint();
    frontend.present(desktop, desktop.bounds());
}
