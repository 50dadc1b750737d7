/*
 * Reads a file whole and byte for byte, and takes from a Markdown page the bodies of its code
 * blocks opened with an m3d fence.
 */
#include "support/GuidePages.h"

#include <fstream>
#include <regex>
#include <sstream>

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> macroBlocks(const std::filesystem::path& page) {
    // The lazy [\s\S]*? ends each block at the next fence, and the opening fence must be followed
    // at once by a line feed.
    static const std::regex block("```m3d\n([\\s\\S]*?)```");
    const std::string text = readText(page);
    std::vector<std::string> blocks;
    for (std::sregex_iterator match(text.begin(), text.end(), block), end; match != end; ++match) {
        blocks.push_back((*match)[1]);
    }
    return blocks;
}
