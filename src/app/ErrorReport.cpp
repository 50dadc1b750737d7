/*
 * Collects a macro's errors and decides which lines reach the write callback. count keys each
 * error by line, column and message, adds an entry to seen the first time, and stamps it with a
 * running report number. report and reportEnding write according to the voice, while
 * repeatSummary, latest and errorOverlayLines read the counts back. forget empties the distinct
 * errors for a new run but keeps reportCount, so stamps keep rising across runs.
 */
#include "app/ErrorReport.h"

#include <algorithm>
#include <utility>

ErrorReport::ErrorReport(ErrorVoice voice, std::function<void(const std::string&)> write)
    : voice(voice), write(std::move(write)) {}

bool ErrorReport::count(const MacroError& error) {
    ++reportCount;
    // The index offered is seen.size(), which is the slot the push_back below fills; an existing
    // key keeps its index and the offer is dropped.
    const auto [found, isNew] =
        indexOf.try_emplace(Key{error.line, error.column, error.message}, seen.size());
    if (isNew) {
        seen.push_back(Seen{error, 0, 0});
    }
    Seen& entry = seen[found->second];
    ++entry.count;
    // latest sorts by this stamp, so an old error raised again moves to the end.
    entry.lastRaised = reportCount;
    return isNew;
}

std::string ErrorReport::lineFor(const MacroError& error) const {
    const std::string position = std::to_string(error.line) + ":" + std::to_string(error.column);
    if (voice == ErrorVoice::every) {
        return "zelmora: " + position + ": " + error.message;
    }
    return macroPath + ":" + position + ": " + error.message;
}

void ErrorReport::report(const MacroError& error) {
    const bool isNew = count(error);
    // quiet never writes, every writes each occurrence, and distinct writes only the first.
    if (voice == ErrorVoice::every || (voice == ErrorVoice::distinct && isNew)) {
        write(lineFor(error));
    }
}

// --errors keeps to the errors the macro reports while it goes on, as it always has.
void ErrorReport::reportEnding(const MacroError& error) {
    // The error is counted in every voice. In the distinct voice it is written even when it
    // repeats an earlier one.
    count(error);
    if (voice == ErrorVoice::distinct) {
        write(lineFor(error));
    }
}

std::string ErrorReport::repeatSummary() const {
    if (voice != ErrorVoice::distinct) {
        return {};
    }
    // An error raised three times and another raised twice give 2 repeated errors and 3 extra
    // occurrences: "zelmora: 2 errors above repeated 3 more times (--errors shows each)".
    uint64_t repeatedErrors = 0;
    uint64_t repeats = 0;
    for (const Seen& entry : seen) {
        if (entry.count > 1) {
            ++repeatedErrors;
            repeats += entry.count - 1;
        }
    }
    if (repeatedErrors == 0) {
        return {};
    }
    const std::string errors =
        repeatedErrors == 1 ? "1 error" : std::to_string(repeatedErrors) + " errors";
    const std::string times =
        repeats == 1 ? "1 more time" : std::to_string(repeats) + " more times";
    return "zelmora: " + errors + " above repeated " + times + " (--errors shows each)";
}

void ErrorReport::forget() {
    // reportCount is left as it is, so reports() keeps growing and an overlay still sees a change
    // after a restart.
    indexOf.clear();
    seen.clear();
}

std::vector<ErrorReport::Seen> ErrorReport::latest(std::size_t atMost) const {
    std::vector<Seen> result = seen;
    std::sort(result.begin(), result.end(),
              [](const Seen& a, const Seen& b) { return a.lastRaised < b.lastRaised; });
    if (result.size() > atMost) {
        // With 5 distinct errors and atMost 3, the 2 raised least recently are erased; atMost 0
        // leaves none.
        result.erase(result.begin(), result.end() - static_cast<std::ptrdiff_t>(atMost));
    }
    return result;
}

namespace {

// The overlay's cells show printable ASCII; anything else would shift the caret.
std::string printable(std::string text) {
    for (char& character : text) {
        // Where char is signed, bytes above 127 are negative and fail the first test; where it is
        // unsigned, they fail the second. Either way they become blanks.
        if (character < ' ' || character > '~') {
            character = ' ';
        }
    }
    return text;
}

} // namespace

std::vector<std::string> errorOverlayLines(const ErrorReport::Seen& seen,
                                           const std::string& macroLine) {
    const MacroError& error = seen.error;
    std::string heading =
        std::to_string(error.line) + ":" + std::to_string(error.column) + " " + error.message;
    if (seen.count > 1) {
        heading += "  (" + std::to_string(seen.count) + " times)";
    }
    // Columns count from 1, so column 5 puts four spaces before the caret; column 0 or a negative
    // column puts it first.
    const std::size_t caretAt = error.column > 0 ? static_cast<std::size_t>(error.column) - 1 : 0;
    return {printable(heading), printable(macroLine), std::string(caretAt, ' ') + "^"};
}
