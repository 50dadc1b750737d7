#include "platform/Kernel.h"

#include "platform/AsciiCase.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view blanks = " \t\n\v\f\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Where the first of `stops` stands, or a comment: a ';' right after a blank.
std::size_t stopOrComment(std::string_view text, std::string_view stops) {
    bool afterBlank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (stops.find(text[i]) != std::string_view::npos || (afterBlank && text[i] == ';')) {
            return i;
        }
        afterBlank = blanks.find(text[i]) != std::string_view::npos;
    }
    return text.size();
}

// Reads an INI file line by line, however long the lines: a line cut into pieces could turn
// the rest of a comment into a key, and a value cut short names another file. ';' and '#' begin
// a comment line, '=' or ':' ends the key, a ';' after a blank ends the value, an indented line
// continues the value above it, a line ends at a NUL byte and a UTF-8 byte order mark is passed
// over.
class ProfileLookup {
  public:
    ProfileLookup(std::string_view section, std::string_view key) : section(section), key(key) {}

    void readLine(std::string_view line) {
        if (firstLine && line.starts_with(byteOrderMark)) {
            line.remove_prefix(byteOrderMark.size());
        }
        firstLine = false;
        line = line.substr(0, line.find('\0'));
        const std::string_view text = trimmed(line);
        const bool indented = !text.empty() && text.data() != line.data();
        if (text.empty() || text.front() == ';' || text.front() == '#') {
            return;
        }
        if (text.front() == '[') {
            readSectionHeader(text);
        } else if (!(indented && afterKey)) {
            readKey(text);
        }
    }

    const std::optional<std::string>& value() const { return found; }

  private:
    void readSectionHeader(std::string_view text) {
        const std::size_t end = stopOrComment(text.substr(1), "]") + 1;
        if (end >= text.size() || text[end] != ']') {
            return;
        }
        pastFirstMatch = pastFirstMatch || inFirstMatch;
        inFirstMatch = !pastFirstMatch && sameIgnoringAsciiCase(text.substr(1, end - 1), section);
        afterKey = false;
    }

    void readKey(std::string_view text) {
        const std::size_t delimiter = stopOrComment(text, "=:");
        if (delimiter == text.size() || text[delimiter] == ';') {
            return;
        }
        afterKey = true;
        const std::string_view rest = text.substr(delimiter + 1);
        if (inFirstMatch && !found &&
            sameIgnoringAsciiCase(trimmed(text.substr(0, delimiter)), key)) {
            found = std::string(trimmed(rest.substr(0, stopOrComment(rest, {}))));
        }
    }

    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

    std::string_view section;
    std::string_view key;
    bool firstLine = true;
    bool inFirstMatch = false;
    bool pastFirstMatch = false;
    bool afterKey = false;
    std::optional<std::string> found;
};

std::string inFolder(const std::string& folder, const std::string& fileName) {
    if (!fileName.empty() && fileName.front() == '/') {
        return fileName;
    }
    return folder + "/" + fileName;
}

} // namespace

std::string iniValue(const std::string& folder, const std::string& fileName,
                     const std::string& section, const std::string& key,
                     const std::string& defaultValue) {
    const std::string path = findFileIgnoringCase(inFolder(folder, fileName));
    if (isFolder(path)) {
        return defaultValue;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return defaultValue;
    }
    ProfileLookup lookup(section, key);
    for (std::string line; !lookup.value() && std::getline(file, line);) {
        lookup.readLine(line);
    }
    return lookup.value().value_or(defaultValue);
}
