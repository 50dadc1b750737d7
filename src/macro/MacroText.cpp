#include "macro/MacroText.h"

#include "platform/FileNames.h"

#include <fstream>
#include <sstream>

namespace {

constexpr int ctrlZ = 0x1A;

bool atEnd(std::istream& in) {
    const int next = in.peek();
    return next == std::char_traits<char>::eof() || next == ctrlZ;
}

std::string readLine(std::istream& in) {
    std::string line;
    while (!atEnd(in)) {
        const int character = in.get();
        if (character == '\n') {
            break;
        }
        if (character == '\r') {
            if (in.peek() == '\n') {
                in.get();
            }
            break;
        }
        if (line.size() < longestMacroLine) {
            line += static_cast<char>(character);
        }
    }
    return line;
}

} // namespace

MacroText::MacroText() : table(LineRows::create("AT")) {}

MacroText MacroText::fromStream(std::istream& in) {
    MacroText text;
    while (!atEnd(in) && text.lines < maxCollectionSize) {
        text.append(readLine(in));
    }
    return text;
}

MacroText MacroText::fromBytes(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return fromStream(in);
}

std::optional<MacroText> MacroText::fromFile(const std::string& path) {
    const std::string found = findFileIgnoringCase(path);
    if (isFolder(found)) {
        return std::nullopt;
    }
    std::ifstream in(found, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return fromStream(in);
}

void MacroText::append(std::string_view line) {
    ++lines;
    store(lines, line);
}

void MacroText::store(int16_t lineNumber, std::string_view line) {
    table->current->LINE.assign(line.substr(0, longestMacroLine));
    table->writeByKey(lineNumber);
}

int16_t MacroText::lineCount() {
    table->updateStatus();
    return lowWord(table->rowCount);
}

// Kept out of the step: inlined there, its string handling made every step save and restore
// six registers.
[[gnu::noinline]] void MacroText::fetch(int16_t lineNumber, std::string& line) {
    if (table->bringByKey(lineNumber)) {
        const auto& stored = table->current->LINE;
        line.assign(stored.chars.data(), stored.size()); // into the buffer line already has
    } else {
        line.clear();
    }
}
