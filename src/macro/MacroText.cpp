/*
 * Builds a macro's text by appending lines one at a time into a LineRows table, each keyed by its
 * 1-based number, and reads them back as views into the table's rows.
 */
#include "macro/MacroText.h"

#include "platform/TextFile.h"

#include <sstream>

MacroText::MacroText() : table(LineRows::create("AT")) {}

MacroText MacroText::fromStream(std::istream& in) {
    MacroText text;
    // Reading stops once maxCollectionSize lines are held, even when the stream has more.
    while (!atTextEnd(in) && text.lines < maxCollectionSize) {
        text.append(readTextLine(in, longestMacroLine));
    }
    return text;
}

MacroText MacroText::fromBytes(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return fromStream(in);
}

std::optional<MacroText> MacroText::fromFile(const std::string& path) {
    TextFile file;
    if (!file.reset(path)) {
        return std::nullopt;
    }
    MacroText text;
    while (!file.eof() && text.lines < maxCollectionSize) {
        text.append(file.readLine(longestMacroLine));
    }
    return text;
}

void MacroText::append(std::string_view line) {
    ++lines;
    store(lines, line);
}

void MacroText::store(int16_t lineNumber, std::string_view line) {
    // The line is cut, put into the table's current row, and only then written under its number.
    table->current->LINE.assign(line.substr(0, longestMacroLine));
    table->writeByKey(lineNumber);
}

int16_t MacroText::lineCount() {
    // The table's status is refreshed before rowCount is read, so the count matches the rows
    // written.
    table->updateStatus();
    return lowWord(table->rowCount);
}

std::string_view MacroText::line(int16_t lineNumber) const {
    const LineRow* row = table->rowOfLine(lineNumber);
    return row == nullptr ? std::string_view()
                          : std::string_view(row->LINE.chars.data(), row->LINE.size());
}
