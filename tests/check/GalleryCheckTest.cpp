// The gallery and the guide teach by example, so the checker finds nothing in them; and it finds
// the fault the house macro of the guide once had.
#include "CheckSupport.h"
#include "macro/CheckRules.h"
#include "support/GuidePages.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir{ZELMORA_SOURCE_DIR};
const fs::path examples = sourceDir / "examples";

// Each macro is checked with the examples folder as its Windows folder, so the objects it loads
// are looked up there.
std::vector<Diagnostic> checkInExamples(const std::string& macro) {
    DiskFiles files;
    return checkMacro(MacroText::fromBytes(macro), files, examples.string());
}

// Every .m3d in examples must give no diagnostic at all, warnings included. The lower bound of 8
// makes a folder holding fewer macros fail instead of passing with nothing checked.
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

// README.md and each .md page under docs are scanned for macro blocks, and each block is checked
// against examples too; at least 5 must be found.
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

// The fixture gives exactly one error, at 7:14, where a sign joins the argument of M2. Putting
// brackets around the first 'M2 -10' (6 characters) must leave it with no diagnostic, so the
// fixture may hold no other fault.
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
