// The gallery and the guide teach by example, so the checker finds nothing in them; and it finds
// the fault the house macro of the guide once had.
#include "CheckSupport.h"
#include "macro/CheckRules.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir{ZELMORA_SOURCE_DIR};
const fs::path examples = sourceDir / "examples";

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Diagnostic> checkInExamples(const std::string& macro) {
    DiskFiles files;
    return checkMacro(MacroText::fromBytes(macro), files, examples.string());
}

// The code blocks of a Markdown page marked as macros.
std::vector<std::string> macroBlocks(const fs::path& page) {
    static const std::regex block("```m3d\n([\\s\\S]*?)```");
    const std::string text = readText(page);
    std::vector<std::string> blocks;
    for (std::sregex_iterator match(text.begin(), text.end(), block), end; match != end; ++match) {
        blocks.push_back((*match)[1]);
    }
    return blocks;
}

TEST(Gallery, EveryExampleMacroIsClean) {
    int macros = 0;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() == ".m3d") {
            ++macros;
            EXPECT_EQ(checkInExamples(readText(entry.path())), std::vector<Diagnostic>{})
                << entry.path();
        }
    }
    EXPECT_GE(macros, 8);
}

TEST(Guide, EveryMacroOfTheDocsIsClean) {
    std::vector<fs::path> pages{sourceDir / "README.md"};
    for (const auto& entry : fs::directory_iterator(sourceDir / "docs")) {
        if (entry.path().extension() == ".md") {
            pages.push_back(entry.path());
        }
    }
    int snippets = 0;
    for (const fs::path& page : pages) {
        for (const std::string& snippet : macroBlocks(page)) {
            ++snippets;
            EXPECT_EQ(checkInExamples(snippet), std::vector<Diagnostic>{}) << page << ":\n"
                                                                           << snippet;
        }
    }
    EXPECT_GE(snippets, 5);
}

TEST(Guide, TheHouseMacroAsItWasMovedNoRoof) {
    const CheckFolder folder;
    writeTwoChildCompound(folder.windows().file("house.3ds"), 100);
    const std::string before =
        readText(sourceDir / "tests/check/fixtures/house-before-the-fix.m3d");
    EXPECT_EQ(findingsOf(folder.check(before)),
              (std::vector<Finding>{{7, 14, Severity::error, rules::signJoinsArgument}}));
    std::string fixed = before;
    fixed.replace(fixed.find("M2 -10"), 6, "M2 (-10)");
    EXPECT_EQ(folder.check(fixed), std::vector<Diagnostic>{});
}

} // namespace
