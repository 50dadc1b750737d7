// The examples and the guide cannot drift from the program: every example macro and every macro
// the guide shows runs without an error it does not mean.
#include "support/GuidePages.h"
#include "support/MacroRun.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir{ZELMORA_SOURCE_DIR};

// Keeps only the trace lines that begin with "error ", so an empty vector means the run traced no
// error at all.
std::vector<std::string> errorLines(const ProgramRun& run) {
    return linesStartingWith(run.trace, "error ");
}

// A Windows directory holding the examples' object files, ready for a macro of the guide.
void copyExampleObjects(const MacroRun& macro) {
    // Only files whose extension is exactly .3d2 or .3ds are copied; the string comparison is
    // case-sensitive, so a .3D2 file would be left behind.
    for (const auto& entry : fs::directory_iterator(sourceDir / "examples")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".3d2" || extension == ".3ds") {
            // Each object goes into the macro's folder under its bare file name, with the text
            // read from the examples folder.
            macro.file(entry.path().filename().string(), readText(entry.path()));
        }
    }
}

// Each .m3d example runs with no display for 2000 ticks, seed 1 and --trace -; it must exit with
// 0, trace no error line and trace at least one LineTo line.
TEST(Examples, EveryMacroRuns2000TicksWithoutAnError) {
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(sourceDir / "examples")) {
        if (entry.path().extension() != ".m3d") {
            continue;
        }
        ++examples;
        const ProgramRun run = runProgram({"--display", "none", "--ticks", "2000", "--seed", "1",
                                           "--trace", "-", entry.path().string()});
        EXPECT_EQ(run.exitCode, 0) << entry.path() << run.errors;
        EXPECT_EQ(errorLines(run), std::vector<std::string>{}) << entry.path();
        EXPECT_FALSE(linesStartingWith(run.trace, "LineTo ").empty()) << entry.path();
    }
    // A floor on the count keeps the loop from passing while checking nothing, for example if the
    // examples were moved and no .m3d matched.
    EXPECT_GE(examples, 8);
}

// No macro file is named here: --windir points at the examples folder, and the test needs only a
// clean exit and no error lines for 5 ticks.
TEST(Examples, TheIniFileNamesTheDemo) {
    const ProgramRun run = runProgram({"--display", "none", "--ticks", "5", "--trace", "-",
                                       "--windir", (sourceDir / "examples").string()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(errorLines(run), std::vector<std::string>{});
}

// Every macro block of both pages runs in its own fresh MacroRun with the example objects copied
// beside it, so a snippet that loads one of them finds it.
TEST(Guide, EveryMacroItShowsRunsWithoutAnError) {
    const fs::path pages[] = {sourceDir / "docs" / "macro-language.md", sourceDir / "README.md"};
    int snippets = 0;
    for (const fs::path& page : pages) {
        for (const std::string& snippet : macroBlocks(page)) {
            ++snippets;
            MacroRun macro;
            copyExampleObjects(macro);
            const ProgramRun run = macro.run(snippet, 2000, {"--seed", "1"});
            EXPECT_EQ(run.exitCode, 0) << page << "\n" << snippet << run.errors;
            EXPECT_EQ(errorLines(run), std::vector<std::string>{}) << page << "\n" << snippet;
            EXPECT_GT(run.trace.size(), 3u) << snippet;
        }
    }
    // As with the examples, at least six snippets must be found, or a change in how blocks are
    // picked out would leave nothing tested.
    EXPECT_GE(snippets, 6);
}

// The README shows what its first macro says without the cube beside it.
TEST(Guide, TheFirstMacroWithoutItsCubeSaysWhyAtTheLoadCommand) {
    const std::string readme = readText(sourceDir / "README.md");
    const std::string shown = "hello.m3d:2:4: Can not load /home/me/hello/cube.3d2";
    // The README must still contain this exact message; ASSERT stops here, since the run below
    // would otherwise check a message the README no longer shows.
    ASSERT_NE(readme.find(shown), std::string::npos);
    MacroRun macro;
    // Only the README's first block is written, with no cube.3d2 beside it, so its load command
    // has nothing to load.
    macro.file("hello.m3d", macroBlocks(sourceDir / "README.md").at(0));
    const std::string folder = macro.folder().path().string();
    const ProgramRun run =
        runProgram({"--display", "none", "--ticks", "500", folder + "/hello.m3d"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, folder + "/hello.m3d:2:4: Can not load " + folder + "/cube.3d2\n");
}

} // namespace
