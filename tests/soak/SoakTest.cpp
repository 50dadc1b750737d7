// Long runs and big files without the memory growing. Runs in a Release build only: a
// sanitizer's own bookkeeping would hide what the program does.
//
// How it is measured: the peak resident set of a run is ru_maxrss, which wait4 reports for the
// ended program. Each example macro runs twice, for 50,000 and for 200,000 ticks; every example
// ends its first pass within 2,500 ticks, so both runs are long past it, and memory that grew
// with the ticks would make the longer run's peak exceed the shorter one's. The margin allows
// for the few pages by which the peak of the same run differs from one run to the next. The
// figure counts this test's own peak too when that is larger (the child shares this process's
// memory until it starts the program), so the test first makes sure it is not.
#include "support/MacroRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr int firstPassTicks = 2'500;
constexpr int shortRunTicks = 50'000;
constexpr int longRunTicks = 4 * shortRunTicks;
constexpr long marginKiB = 512;

const fs::path examples = fs::path(ZELMORA_SOURCE_DIR) / "examples";

std::vector<std::string> exampleMacros() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() == ".m3d") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool holdsLine(const std::string& path, const std::string& wanted) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line == wanted) {
            return true;
        }
    }
    return false;
}

#ifdef NDEBUG
constexpr bool releaseBuild = true;
#else
constexpr bool releaseBuild = false;
#endif

class SoakTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (!releaseBuild) {
            GTEST_SKIP() << "the soak runs in a Release build";
        }
        fs::copy(examples, windows.path(), fs::copy_options::recursive);
    }

    // The example, its copy's folder as the Windows directory, headless and ticking back to back.
    // The desktop is large enough (7.3 MiB) that the program's peak stands well above this
    // test's own: a headless run of 640x480 takes about as little memory as the test.
    ProgramRun run(int ticks, std::vector<std::string> extraArguments = {}) const {
        std::vector<std::string> arguments{
            "--display", "none", "--fast", "--size", "1600x1200", "--ticks", std::to_string(ticks)};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        arguments.push_back(windows.file(GetParam()));
        return runProgram(arguments);
    }

    const TempFolder windows;
    const TempFolder outputs;
};

TEST_P(SoakTest, PeakMemoryStaysFlatAfterTheFirstPass) {
    const std::string trace = outputs.file("trace.txt");
    const ProgramRun firstPass = run(firstPassTicks, {"--trace", trace});
    ASSERT_EQ(firstPass.exitCode, 0) << firstPass.errors;
    ASSERT_TRUE(holdsLine(trace, "restart"))
        << "the first pass must end within " << firstPassTicks << " ticks";

    const ProgramRun shortRun = run(shortRunTicks);
    const ProgramRun longRun = run(longRunTicks);
    ASSERT_EQ(shortRun.exitCode, 0) << shortRun.errors;
    ASSERT_EQ(longRun.exitCode, 0) << longRun.errors;
    ASSERT_GT(shortRun.peakResidentKiB, ownPeakResidentKiB()) << "not the program's own figure";
    EXPECT_LE(longRun.peakResidentKiB, shortRun.peakResidentKiB + marginKiB)
        << shortRunTicks << " ticks: " << shortRun.peakResidentKiB << " KiB, " << longRunTicks
        << " ticks: " << longRun.peakResidentKiB << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Examples, SoakTest, testing::ValuesIn(exampleMacros()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).stem().string();
                         });

// The macro file is read a line at a time and only as far as the line table reaches (16380
// lines): a file far larger than the program costs it no memory.
TEST(SoakTest, HugeMacroFileCostsNoMemory) {
    if (!releaseBuild) {
        GTEST_SKIP() << "the soak runs in a Release build";
    }
    constexpr long fileKiB = 128 * 1024;
    const MacroRun folder;
    {
        std::ofstream out(folder.folder().file("zelmora.m3d"), std::ios::binary);
        const std::string line = "V1=V1+1\n";
        for (long written = 0; written < fileKiB * 1024; written += line.size()) {
            out << line;
        }
    }
    const ProgramRun run = folder.runFolder(16380);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(linesStartingWith(run.trace, "vars "),
                testing::ElementsAre("vars 0 16380 0 0 0 0 0 0 0 0"));
    ASSERT_GT(run.peakResidentKiB, ownPeakResidentKiB()) << "not the program's own figure";
    EXPECT_LT(run.peakResidentKiB, fileKiB / 4);
}

} // namespace
