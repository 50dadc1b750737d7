#include "platform/TextFile.h"

#include "platform/FileNames.h"

#include <fstream>
#include <iterator>

namespace {
constexpr char ctrlZ = 0x1A;
}

bool TextFile::reset(const std::string& path) {
    content.clear();
    position = 0;
    const std::string found = findFileIgnoringCase(path);
    if (isFolder(found)) {
        return false;
    }
    std::ifstream in(found, std::ios::binary);
    if (!in) {
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        content.clear();
        return false;
    }
    const std::size_t end = content.find(ctrlZ);
    if (end != std::string::npos) {
        content.resize(end);
    }
    return true;
}

std::string TextFile::readLine(std::size_t maxLength) {
    const std::size_t lineEnd = content.find_first_of("\r\n", position);
    const std::size_t textEnd = lineEnd == std::string::npos ? content.size() : lineEnd;
    std::string line = content.substr(position, std::min(textEnd - position, maxLength));
    position = textEnd;
    if (position < content.size() && content[position] == '\r') {
        ++position;
        if (position < content.size() && content[position] == '\n') {
            ++position;
        }
    } else if (position < content.size()) {
        ++position; // a line feed alone
    }
    return line;
}
