/*
 * Runs the macro check from the command line: it works out which macros to check, reads each one,
 * passes it with its chosen Windows directory to checkMacro, and prints every diagnostic as
 * file:line:column. Errors and warnings are totalled across all macros for one closing summary
 * line, and the exit status depends on errors alone.
 */
#include "app/Check.h"

#include "app/Run.h"
#include "app/Shell.h"
#include "macro/MacroCheck.h"
#include "platform/FileNames.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <filesystem>

namespace {

struct MacroToCheck {
    std::string shownAs; // as given on the command line
    std::string path;
    std::string windowsDirectory;
};

std::vector<MacroToCheck> macrosToCheck(const Options& options) {
    std::vector<MacroToCheck> macros;
    // Each named macro gets a copy of the options with macroFile set to it, so the Windows
    // directory is chosen as if that macro alone were being run.
    for (const std::string& given : options.checkMacros) {
        Options one = options;
        one.macroFile = given;
        MacroChoice choice;
        macros.push_back(MacroToCheck{given, given, chooseWindowsDirectory(one, choice)});
    }
    // With no macro named, the one macro is the MacroFile entry in ZELMORA.INI of the chosen
    // folder, with choice.fileName passed as the default.
    if (macros.empty()) {
        Options none = options;
        none.macroFile.clear();
        MacroChoice choice;
        const std::string folder = withTrailingSlash(chooseWindowsDirectory(none, choice));
        const std::string name =
            iniValue(folder, "ZELMORA.INI", "General", "MacroFile", choice.fileName);
        macros.push_back(MacroToCheck{folder + name, folder + name, folder});
    }
    return macros;
}

std::string plural(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void print(const std::string& file, const Diagnostic& diagnostic) {
    std::printf("%s:%d:%d: %s: %s [%s]\n", file.c_str(), diagnostic.line, diagnostic.column,
                diagnostic.severity == Severity::error ? "error" : "warning",
                diagnostic.message.c_str(), diagnostic.rule.c_str());
}

} // namespace

int runCheck(const Options& options) {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    const std::vector<MacroToCheck> macros = macrosToCheck(options);
    for (const MacroToCheck& macro : macros) {
        std::optional<MacroText> text = MacroText::fromFile(macro.path);
        std::vector<Diagnostic> diagnostics;
        if (!text) {
            diagnostics.push_back(Diagnostic{1, 1, Severity::error, "cannot read the macro file",
                                             "macro-unreadable"});
        } else {
            DiskFiles files;
            diagnostics = checkMacro(std::move(*text), files, macro.windowsDirectory);
        }
        for (const Diagnostic& diagnostic : diagnostics) {
            print(macro.shownAs, diagnostic);
            ++(diagnostic.severity == Severity::error ? errors : warnings);
        }
    }
    if (errors == 0 && warnings == 0) {
        std::printf("zelmora check: %s, no problems\n", plural(macros.size(), "macro").c_str());
    } else {
        std::printf("zelmora check: %s, %s in %s\n", plural(errors, "error").c_str(),
                    plural(warnings, "warning").c_str(), plural(macros.size(), "macro").c_str());
    }
    return errors == 0 ? 0 : 1;
}
