/*
 * Reads lines one character at a time, stopping where peek shows the end of the stream or a
 * Ctrl-Z. TextFile wraps an ifstream opened in binary mode, so line ends reach readTextLine
 * untranslated, and it adds an ended flag that stays set.
 */
#include "platform/TextFile.h"

#include "platform/FileNames.h"

namespace {
constexpr int ctrlZ = 0x1A;
}

bool atTextEnd(std::istream& in) {
    const int next = in.peek();
    return next == std::char_traits<char>::eof() || next == ctrlZ;
}

// A CR consumes one following LF, so CR LF is one line end; nothing is read past an LF, so LF CR
// ends two lines. Characters beyond maxLength are still read, then dropped. A Ctrl-Z is only
// peeked, never consumed, so every later call still sees the end.
std::string readTextLine(std::istream& in, std::size_t maxLength) {
    std::string line;
    while (!atTextEnd(in)) {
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
        if (line.size() < maxLength) {
            line += static_cast<char>(character);
        }
    }
    return line;
}

// Any previous file is closed and its error state cleared first, and ended stays set on every
// failure, so a failed reset leaves nothing to read.
bool TextFile::reset(const std::string& path) {
    in.close();
    in.clear();
    ended = true;
    const std::string found = findFileIgnoringCase(path);
    if (isFolder(found)) {
        return false;
    }
    in.open(found, std::ios::binary);
    if (!in) {
        return false;
    }
    ended = false;
    return true;
}

// Once set, ended never clears until the next successful reset.
bool TextFile::eof() {
    ended = ended || atTextEnd(in);
    return ended;
}

std::string TextFile::readLine(std::size_t maxLength) {
    return eof() ? std::string() : readTextLine(in, maxLength);
}
