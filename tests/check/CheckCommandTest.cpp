// zelmora check on the command line: the output form, the exit codes and where it looks.
#include "CheckSupport.h"
#include "support/MacroRun.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The macro selects slot 1, loads the cube, sets colour 9 and paints, so it breaks no rule. With
// nothing to report, the only output line is the summary, which uses the singular for one macro.
TEST(CheckCommand, ACleanMacroGivesTheCountAndExitCode0) {
    const CheckFolder folder;
    const std::string macro = folder.windows().write("clean.m3d", "E1 lcube #9 P\n");
    const ProgramRun run = runProgram({"check", macro});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.trace, (std::vector<std::string>{"zelmora check: 1 macro, no problems"}));
}

// Only the faulty macro prints lines, in file order: '<' at 2:3 closes no loop (an error) and
// '#20' at 3:1 is out of range (a warning). The clean macro adds only to the count in the summary,
// and any error makes the exit code 1.
TEST(CheckCommand, AnErrorGivesOneLinePerDiagnosticAndExitCode1) {
    const CheckFolder folder;
    const std::string clean = folder.windows().write("clean.m3d", "E1 lcube #9 P\n");
    const std::string faulty = folder.windows().write("faulty.m3d", "E1 lcube #9\nP <\n#20 P\n");
    const ProgramRun run = runProgram({"check", clean, faulty});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    ASSERT_EQ(run.trace.size(), 3U);
    // rfind at position 0 tests for a prefix: each line begins with the path as given, then
    // line:column, severity and message, and ends with the rule in brackets.
    EXPECT_EQ(run.trace[0].rfind(faulty + ":2:3: error: '<' closes no loop", 0), 0U)
        << run.trace[0];
    EXPECT_TRUE(run.trace[0].ends_with(" [loop-close-without-open]")) << run.trace[0];
    EXPECT_EQ(run.trace[1].rfind(faulty + ":3:1: warning: ", 0), 0U) << run.trace[1];
    EXPECT_TRUE(run.trace[1].ends_with(" [colour-out-of-range]")) << run.trace[1];
    // Each count agrees in number with its noun: 1 error, 1 warning, 2 macros.
    EXPECT_EQ(run.trace[2], "zelmora check: 1 error, 1 warning in 2 macros");
}

TEST(CheckCommand, WarningsAloneGiveExitCode0) {
    const CheckFolder folder;
    // There are two warnings and no error: the 'P' at 2:1 paints before any colour is set, and
    // 'hi' is not a command. Warnings alone still exit with 0, and the summary then reads 0
    // errors.
    const std::string macro = folder.windows().write("w.m3d", "E1 lcube\nP hi\n");
    const ProgramRun run = runProgram({"check", macro});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.trace.back(), "zelmora check: 0 errors, 2 warnings in 1 macro");
}

TEST(CheckCommand, NamesTheFileAsGiven) {
    const CheckFolder folder;
    // The path is made relative to the current directory, and the diagnostic must repeat it
    // exactly as given rather than resolved; 'lmissing' at 1:4 names a file that does not exist.
    const std::string relative =
        std::filesystem::relative(folder.windows().write("f.m3d", "E1 lmissing #9 P\n")).string();
    const ProgramRun run = runProgram({"check", relative});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.trace.front().rfind(relative + ":1:4: error: ", 0), 0U) << run.trace.front();
}

// With no macro argument, the checker reads MacroFile from ZELMORA.INI in --windir. The two lines
// are the 'rq' error and the summary, and find, not a prefix test, leaves open how the folder is
// written before the name.
TEST(CheckCommand, WithoutAMacroChecksTheOneTheIniFileNamesInWindir) {
    const CheckFolder folder;
    folder.windows().write("ZELMORA.INI", "[General]\nMacroFile=named.m3d\n");
    folder.windows().write("named.m3d", "E1 lcube #9\nrq 5 P\n");
    const ProgramRun run = runProgram({"check", "--windir", folder.windows().path().string()});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.trace.size(), 2U);
    EXPECT_NE(run.trace[0].find("named.m3d:2:1: error: "), std::string::npos) << run.trace[0];
    EXPECT_TRUE(run.trace[0].ends_with("[axis-unknown]")) << run.trace[0];
}

// none.m3d is never written, so the macro cannot be read; that counts as a diagnostic with exit
// code 1, not as a bad command line.
TEST(CheckCommand, AMacroThatCannotBeReadIsAnError) {
    const CheckFolder folder;
    const ProgramRun run = runProgram({"check", folder.windows().file("none.m3d")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.trace.front().ends_with("[macro-unreadable]")) << run.trace.front();
}

// The pointer to help names the check's own, which lists its options.
TEST(CheckCommand, ABadCommandLineGivesExitCode2) {
    // An unknown option and a --windir with no value are both bad command lines: each gives exit
    // code 2 and puts the hint on the error stream.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check", "--nonsense"},
          std::vector<std::string>{"check", "--windir"}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.back();
        EXPECT_NE(run.errors.find("(see zelmora check --help)"), std::string::npos) << run.errors;
    }
}

} // namespace
