// The text of a macro: its lines, numbered from 1, kept in the macro line table.
#pragma once

#include "tables/LineTable.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The longest line kept: longer lines are cut.
constexpr std::size_t longestMacroLine = 150;

class MacroText {
  public:
    MacroText();

    // Lines as the macro reader takes them: CR, CR LF and LF end a line (LF CR is two line
    // ends), the first Ctrl-Z ends the text, a last line without a line end counts, a longer
    // line is cut. The table holds maxCollectionSize lines; reading on would wrap the 16-bit
    // line numbers and write later lines over the first ones, so the rest is left out.
    static MacroText fromStream(std::istream& in);
    static MacroText fromBytes(std::string_view bytes);
    // Nothing when the file cannot be opened or read (missing, a folder, unreadable).
    static std::optional<MacroText> fromFile(const std::string& path);

    void append(std::string_view line); // as the line after the last one appended; cut
    void store(int16_t lineNumber, std::string_view line); // cut to longestMacroLine
    int16_t lineCount();
    // The line as the table holds it, valid until the text changes; a line the table does not
    // hold is empty. Nothing is copied: a step moves on to the next line with two stores.
    std::string_view line(int16_t lineNumber) const;

  private:
    std::unique_ptr<LineRows> table;
    int16_t lines = 0;
};
