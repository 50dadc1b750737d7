// What the user hears of a macro's errors: on standard error each distinct error once, in the
// form compilers use (every occurrence with --errors, none with --quiet), and for a window the
// latest distinct errors with their macro line and a caret under the column.
#pragma once

#include "macro/Animation.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

enum class ErrorVoice : uint8_t {
    distinct, // each distinct error once, as FILE:LINE:COL: MESSAGE
    every,    // every occurrence, as zelmora: LINE:COL: MESSAGE
    quiet,    // nothing
};

class ErrorReport {
  public:
    // `write` takes each line without its line end.
    ErrorReport(ErrorVoice voice, std::function<void(const std::string&)> write);

    // The macro's path as the lines name it; known once the macro is found.
    void setMacroPath(std::string path) { macroPath = std::move(path); }
    void report(const MacroError& error);
    // An error that ends the program (a missing comma of the place command), at the step's
    // cursor; named in the distinct voice only.
    void reportEnding(const MacroError& error);
    // The line that ends a run in which some errors repeated; empty when none did.
    std::string repeatSummary() const;
    // A fresh run of the macro: its errors are new again.
    void forget();

    struct Seen {
        MacroError error;
        uint64_t count = 0;
        uint64_t lastRaised = 0; // the number of the report that raised it last
    };
    // The distinct errors of the run that were raised last, the latest last.
    std::vector<Seen> latest(std::size_t atMost) const;
    // Counts every report, so that a window redraws its overlay only after one.
    uint64_t reports() const { return reportCount; }

  private:
    using Key = std::tuple<int16_t, int16_t, std::string>;

    // Counts the error; true when it is new to the run.
    bool count(const MacroError& error);
    std::string lineFor(const MacroError& error) const;

    ErrorVoice voice;
    std::string macroPath;
    std::function<void(const std::string&)> write;
    std::map<Key, std::size_t> indexOf; // into seen
    std::vector<Seen> seen;             // in the order they were first raised
    uint64_t reportCount = 0;
};

// The lines an overlay shows for an error: "LINE:COL message (×N)", the macro line and a caret
// under the column. Characters a cell cannot show become blanks.
std::vector<std::string> errorOverlayLines(const ErrorReport::Seen& seen,
                                           const std::string& macroLine);
