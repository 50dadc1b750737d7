/*
 * Checks how the line reader cuts a file's bytes into lines: each case is written to a temporary
 * file, the reader is reset on it and lines are read until it reports end of file. Cases cover
 * line feeds, carriage returns and both together, the byte 0x1A after which nothing is read, NUL
 * and high bytes, long lines, and files that cannot be opened.
 */
#include "platform/TextFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A fresh folder per call keeps cases apart; since lines are read only while eof is false, "a\n"
// yields just "a" and an empty file yields no line at all.
std::vector<std::string> linesOf(const std::string& content, std::size_t maxLength = 150) {
    TempFolder folder;
    TextFile file;
    EXPECT_TRUE(file.reset(folder.write("m.m3d", content)));
    std::vector<std::string> lines;
    while (!file.eof()) {
        lines.push_back(file.readLine(maxLength));
    }
    return lines;
}

TEST(TextFile, LineEndsAsTheMacroReaderExpects) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string content;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\r", {"a", ""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\x1A"
         "b\nc",
         {"a"}},
        {"\x1A", {}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"\x80\xff\n", {"\x80\xff"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linesOf(c.content), c.lines) << c.content;
    }
}

TEST(TextFile, ALongLineIsCutAndItsRestSkipped) {
    const std::string longLine(200, 'x');
    // The 200 x's are cut at maxLength 150, and the other 50 are dropped rather than read as a
    // line of their own, so "next" comes second.
    const auto lines = linesOf(longLine + "\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(150, 'x'));
    EXPECT_EQ(lines[1], "next");
}

TEST(TextFile, FoldersAndMissingFilesCannotBeOpened) {
    TempFolder folder;
    TextFile file;
    EXPECT_FALSE(file.reset(folder.file("missing.m3d")));
    EXPECT_FALSE(file.reset(folder.path().string()));
}

} // namespace
