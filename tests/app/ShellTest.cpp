// The shell as a user meets it: the command line, finding and loading the macro, the outputs.
#include "platform/Png.h"
#include "support/MacroRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// The alert the program writes as the first line of standard error whenever the macro cannot be
// loaded; the tests below match it whole or as a substring.
const std::string alertLine = "Alert: Error occured during RunTime/Object Load";

// The folder is left empty, so zelmora.m3d is absent; although five ticks are asked for, the trace
// holds no step, only the closing vars line with V0 to V9 all zero and "exit 100".
TEST(ShellTest, MissingMacroShowsTheAlertThenThePathAndEndsWith100BeforeAnyStep) {
    const MacroRun folder;
    const ProgramRun run = folder.runFolder(5);
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_THAT(run.trace, ElementsAre("vars 0 0 0 0 0 0 0 0 0 0", "exit 100"));
    const std::vector<std::string> errorLines = textLines(run.errors);
    // ASSERT rather than EXPECT, so that errorLines[1] below is never read from a shorter vector;
    // streaming run.errors shows the whole output when the count is wrong.
    ASSERT_EQ(errorLines.size(), 2u) << run.errors;
    EXPECT_EQ(errorLines[0], alertLine);
    // The second line names the path the program tried: the Windows directory joined with
    // "/zelmora.m3d", the default macro name.
    EXPECT_THAT(errorLines[1], HasSubstr(folder.folder().path().string() + "/zelmora.m3d"));
}

// A --windir that does not exist gives the same result as a folder without the macro: exit 100,
// the alert, and the missing path joined with "/zelmora.m3d", with no step in the trace.
TEST(ShellTest, MissingWindowsDirectoryIsTheMissingMacroCase) {
    const MacroRun folder;
    const std::string missing = folder.folder().file("nowhere");
    // "--trace -" sends the trace where run.trace captures it; with a file path instead, run.trace
    // stays empty, as TraceFileHoldsTheTrace shows.
    const ProgramRun run =
        runProgram({"--display", "none", "--windir", missing, "--ticks", "3", "--trace", "-"});
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_THAT(run.errors, HasSubstr(alertLine));
    EXPECT_THAT(run.errors, HasSubstr(missing + "/zelmora.m3d"));
    EXPECT_THAT(linesStartingWith(run.trace, "step"), IsEmpty());
}

// Writing "zelmora.m3d/inside" makes zelmora.m3d a folder, so the name exists but cannot be read
// as a macro; this must fail like a missing file.
TEST(ShellTest, MacroThatIsAFolderCannotBeLoaded) {
    const MacroRun folder;
    folder.file("zelmora.m3d/inside", "W");
    const ProgramRun run = folder.runFolder(3);
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_THAT(run.errors, HasSubstr(alertLine));
}

// With no characters, each tick is one step at 1:1 showing "none", followed by "restart", so every
// tick is a whole pass; after three ticks all variables are still zero and nothing is written to
// standard error.
TEST(ShellTest, EmptyMacroRunsStepsThatExecuteNothing) {
    const ProgramRun run = MacroRun().run("", 3);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.trace,
                ElementsAre("step 1 1:1 none", "restart", "step 2 1:1 none", "restart",
                            "step 3 1:1 none", "restart", "vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));
    EXPECT_THAT(run.errors, IsEmpty());
}

// The vars line lists V0 to V9, so "V1=1" shows as 1 in the second place; one tick is one step on
// 'V' at 1:1, then the pass restarts.
TEST(ShellTest, WithoutIniTheDefaultMacroIsLoaded) {
    const ProgramRun run = MacroRun().run("V1=1", 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.trace,
                ElementsAre("step 1 1:1 'V'", "restart", "vars 0 1 0 0 0 0 0 0 0 0", "exit 0"));
}

// One INI row: the file name and text written into the Windows directory, and the vars line the
// run must end with.
struct IniCase {
    const char* name;
    std::string fileName;
    std::string content;
    std::string vars; // empty: the macro it names cannot be loaded
};

// gtest calls PrintTo to show a parameter in failure output; printing only the name keeps the INI
// text out of the message.
void PrintTo(const IniCase& ini, std::ostream* out) {
    *out << ini.name;
}

class IniTest : public testing::TestWithParam<IniCase> {};

// zelmora.m3d sets V1, other.m3d sets V2.
TEST_P(IniTest, NamesTheMacro) {
    // Both macros exist, so the variable that changes shows which file the INI selected: V1 for
    // zelmora.m3d, V2 for other.m3d.
    const MacroRun folder;
    folder.file("zelmora.m3d", "V1=1");
    folder.file("other.m3d", "V2=2");
    folder.file(GetParam().fileName, GetParam().content);
    const ProgramRun run = folder.runFolder(1);
    // An empty vars marks rows whose MacroFile value names no existing file, so the run must end
    // with 100 and the alert.
    if (GetParam().vars.empty()) {
        EXPECT_EQ(run.exitCode, 100);
        EXPECT_THAT(run.errors, HasSubstr(alertLine));
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // Exactly one vars line is expected, compared whole.
        EXPECT_THAT(linesStartingWith(run.trace, "vars"), ElementsAre(GetParam().vars));
    }
}

const std::string defaultVars = "vars 0 1 0 0 0 0 0 0 0 0";
const std::string otherVars = "vars 0 0 2 0 0 0 0 0 0 0";

// The rows show that the file name, section, key and value are matched in any letter case and
// spaces around '=' are dropped; the first MacroFile in the first [General] wins; a missing key,
// another section or an empty file fall back to zelmora.m3d; and an empty or quoted value is taken
// literally, so it names no existing file. The lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniTest,
    testing::Values(
        IniCase{"Named", "ZELMORA.INI", "[General]\nMacroFile=other.m3d\n", otherVars},
        IniCase{"FileNameInAnyCase", "zelmora.ini", "[General]\nMacroFile=other.m3d\n", otherVars},
        IniCase{"SectionAndKeyInAnyCase", "ZELMORA.INI", "[general]\nmacrofile = other.m3d\n",
                otherVars},
        IniCase{"MacroNameInAnyCase", "ZELMORA.INI", "[General]\nMacroFile=OTHER.M3D\n", otherVars},
        IniCase{"FirstSectionAndKeyWin", "ZELMORA.INI",
                "[General]\nMacroFile=other.m3d\nMacroFile=zelmora.m3d\n[General]\n"
                "MacroFile=zelmora.m3d\n",
                otherVars},
        IniCase{"NoKey", "ZELMORA.INI", "[General]\nOther=other.m3d\n", defaultVars},
        IniCase{"KeyInAnotherSection", "ZELMORA.INI", "[Elsewhere]\nMacroFile=other.m3d\n",
                defaultVars},
        IniCase{"EmptyFile", "ZELMORA.INI", "", defaultVars},
        IniCase{"EmptyValueIsUsedAsItIs", "ZELMORA.INI", "[General]\nMacroFile=\n", ""},
        IniCase{"QuotesAreKept", "ZELMORA.INI", "[General]\nMacroFile=\"other.m3d\"\n", ""}),
    [](const testing::TestParamInfo<IniCase>& info) { return info.param.name; });

// An INI that names a missing macro does not fall back to zelmora.m3d, even though that file
// exists; the error names the Windows directory joined with gone.m3d.
TEST(ShellTest, IniNamingAMissingMacroEndsWith100NamingThatPath) {
    const MacroRun folder;
    folder.file("ZELMORA.INI", "[General]\nMacroFile=gone.m3d\n");
    folder.file("zelmora.m3d", "V1=1");
    const ProgramRun run = folder.runFolder(1);
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_THAT(run.errors, HasSubstr(folder.folder().path().string() + "/gone.m3d"));
}

// A macro path given as an argument is used even though --windir is "/" and the folder's INI
// points at other.m3d; mine.m3d is the only macro that sets V3.
TEST(ShellTest, MacroOnTheCommandLineWinsOverIniAndWindowsDirectory) {
    const MacroRun folder;
    folder.file("ZELMORA.INI", "[General]\nMacroFile=other.m3d\n");
    folder.file("other.m3d", "V1=1");
    folder.file("mine.m3d", "V3=3");
    const ProgramRun run = runProgram({"--display", "none", "--windir", "/", "--ticks", "1",
                                       "--trace", "-", folder.folder().file("mine.m3d")});
    EXPECT_EQ(run.exitCode, 0);
    // One tick gives "step", "restart" and then the vars line, so the vars line is at index 2.
    EXPECT_EQ(run.trace.at(2), "vars 0 0 0 3 0 0 0 0 0 0");
}

// --size 0x0 is refused with exit 2 (see the size rows in CommandLineCatalogue); the trace file
// named by --trace must keep its old text "old", so a refused command line leaves it as it was.
TEST(ShellTest, FailedRunLeavesAnExistingTraceFileUntouched) {
    const MacroRun folder;
    const std::string tracePath = folder.folder().write("trace.txt", "old");
    const ProgramRun run =
        runProgram({"--display", "none", "--ticks", "1", "--trace", tracePath, "--size", "0x0"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(folder.folder().read("trace.txt"), "old");
}

// With --trace naming a file, every trace line goes there, each ended by a newline, and none
// reaches run.trace.
TEST(ShellTest, TraceFileHoldsTheTrace) {
    const MacroRun folder;
    folder.file("zelmora.m3d", "V1=1");
    const std::string tracePath = folder.folder().file("trace.txt");
    const ProgramRun run =
        runProgram({"--display", "none", "--windir", folder.folder().path().string(), "--ticks",
                    "1", "--trace", tracePath});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.trace, IsEmpty());
    EXPECT_EQ(folder.folder().read("trace.txt"),
              "step 1 1:1 'V'\nrestart\nvars 0 1 0 0 0 0 0 0 0 0\nexit 0\n");
}

// The snapshot is the desktop after the last tick, before the shut-down repaint wipes it.
TEST(ShellTest, PngHoldsTheDesktopAfterTheLastTick) {
    const MacroRun folder;
    const std::string png = folder.folder().file("desktop.png");
    // A 40x30 desktop filled with 336699 and one rectangle from (10,10) to (20,20), drawn in one
    // tick.
    const ProgramRun run = folder.run("!RECTANGLE(10,10,20,20)", 1,
                                      {"--png", png, "--size", "40x30", "--background", "336699"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(readPng(png, width, height, pixels));
    ASSERT_EQ(width, 40);
    ASSERT_EQ(height, 30);
    // Pixels are row-major and compared as 0xRRGGBB; for example (15,15) is index 15 * 40 + 15 =
    // 615.
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
    EXPECT_EQ(at(5, 5), 0x336699u);   // the background
    EXPECT_EQ(at(10, 10), 0x000000u); // the outline in the default black pen
    EXPECT_EQ(at(15, 15), 0xFFFFFFu); // the inside in the default white brush
    EXPECT_EQ(at(20, 20), 0x336699u); // the box ends before (right, bottom)
}

TEST(ShellTest, ErrorsOptionWritesEachMacroErrorWithItsStepPosition) {
    const ProgramRun run = MacroRun().run("W\n \\x\n  P", 6, {"--errors"});
    EXPECT_EQ(run.errors, "zelmora: 3:3: Invalid object reference\n");
}

// Text still shows, as plain boxes, and the program says so once.
TEST(ShellTest, FontThatCannotBeOpenedWarnsOnce) {
    // The font path does not exist; over four ticks standard error gets a single line naming it,
    // while the trace still holds four TextOut events.
    const ProgramRun run = MacroRun().run("!TEXTOUT('a') !TEXTOUT('b')", 4,
                                          {"--font", "/nonexistent-folder/font.ttf"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(textLines(run.errors).size(), 1u) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr("/nonexistent-folder/font.ttf"));
    EXPECT_EQ(linesStartingWith(run.trace, "TextOut").size(), 4u);
}

// Two runs with --seed 7 must give the same trace, including the random V1 in the vars line.
TEST(ShellTest, SeedMakesRandomNumbersRepeatable) {
    const MacroRun folder;
    const ProgramRun first = folder.run("V1=@RANDOM(1000000)", 1, {"--seed", "7"});
    const ProgramRun second = folder.run("V1=@RANDOM(1000000)", 1, {"--seed", "7"});
    EXPECT_EQ(first.trace, second.trace);
}

} // namespace
