// Output paths that cannot be written: each is a bad command line (2, one line, before any
// tick), no file or temporary file appears, and an existing file at another output path stays
// as it was. A run that reaches its end, with any exit code of its own, replaces the existing
// trace by a complete new one: the trace of a run that ends with 100 is the one worth reading.
// The picture and the recording are replaced only by a run that took a step: one that never
// did has nothing to show but the empty desktop.
#include "Catalogue.h"
#include "platform/Png.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace fs = std::filesystem;

namespace {

enum class Place { missingFolder, folder, procFolder, readOnlyFolder };

struct BadOutput {
    const char* name;
    std::string option; // --png, --record or --trace
    Place place;
};

void PrintTo(const BadOutput& output, std::ostream* out) {
    *out << output.name;
}

bool isSuperUser() {
    return geteuid() == 0;
}

class BadOutputTest : public testing::TestWithParam<BadOutput> {
  protected:
    void SetUp() override {
        folder.file("zelmora.m3d", "V1=1");
        folder.file("witness.png", "old");
        for (const char* sub : {"sub", "sub.png", "sub.gif"}) {
            fs::create_directory(folder.folder().path() / sub);
        }
    }

    std::string in(const std::string& name) const { return folder.folder().file(name); }

    // The path the option is given, with the extension of its format, and the reason the program
    // names for it.
    std::pair<std::string, std::string> pathAndReason(Place place,
                                                      const std::string& option) const {
        const std::string extension = option == "--png"      ? ".png"
                                      : option == "--record" ? ".gif"
                                                             : "";
        switch (place) {
        case Place::missingFolder:
            return {in("missing/out" + extension), "no such folder: " + in("missing")};
        case Place::folder:
            return {in("sub" + extension), "is a folder"};
        case Place::procFolder:
            // The super-user may write to any folder, yet /proc takes no new file.
            return {"/proc/zelmora-out" + extension,
                    isSuperUser() ? "cannot create a file in /proc" : "folder not writable: /proc"};
        case Place::readOnlyFolder:
            fs::permissions(in("sub"), fs::perms::owner_read | fs::perms::owner_exec);
            return {in("sub/out" + extension), "folder not writable: " + in("sub")};
        }
        return {};
    }

    const MacroRun folder;
};

TEST_P(BadOutputTest, EndsWith2AndLeavesEverythingAsItWas) {
    const BadOutput& output = GetParam();
    if (output.place == Place::readOnlyFolder && isSuperUser()) {
        GTEST_SKIP() << "the super-user writes into any folder";
    }
    const auto [path, reason] = pathAndReason(output.place, output.option);
    const std::string witnessOption = output.option == "--trace" ? "--png" : "--trace";
    const std::vector<std::string> before = folderEntries(folder.folder().path().string());

    const ProgramRun run =
        runProgram({"--display", "none", "--windir", folder.folder().path().string(), "--ticks",
                    "5", witnessOption, in("witness.png"), output.option, path});

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.trace, IsEmpty());
    EXPECT_THAT(textLines(run.errors), ElementsAre("zelmora: " + output.option + ": cannot write " +
                                                   path + ": " + reason + " (see zelmora --help)"));
    EXPECT_EQ(folder.folder().read("witness.png"), "old");
    EXPECT_EQ(folderEntries(folder.folder().path().string()), before);
    EXPECT_FALSE(fs::exists(path) && output.place != Place::folder);
    if (output.place == Place::readOnlyFolder) {
        fs::permissions(in("sub"), fs::perms::owner_all);
        EXPECT_THAT(folderEntries(in("sub")), IsEmpty());
    }
}

std::vector<BadOutput> everyOptionIn(const char* name, Place place) {
    return {BadOutput{name, "--png", place}, BadOutput{name, "--record", place},
            BadOutput{name, "--trace", place}};
}

std::string testName(const testing::TestParamInfo<BadOutput>& info) {
    return std::string(info.param.name) + "_" + info.param.option.substr(2);
}

INSTANTIATE_TEST_SUITE_P(MissingFolder, BadOutputTest,
                         testing::ValuesIn(everyOptionIn("MissingFolder", Place::missingFolder)),
                         testName);
INSTANTIATE_TEST_SUITE_P(Folder, BadOutputTest,
                         testing::ValuesIn(everyOptionIn("Folder", Place::folder)), testName);
INSTANTIATE_TEST_SUITE_P(FolderTakingNoFile, BadOutputTest,
                         testing::ValuesIn(everyOptionIn("Proc", Place::procFolder)), testName);
INSTANTIATE_TEST_SUITE_P(ReadOnlyFolder, BadOutputTest,
                         testing::ValuesIn(everyOptionIn("ReadOnly", Place::readOnlyFolder)),
                         testName);

// The wallpaper is read after the trace and the recording are opened: their temporary files
// go, and the files that were there stay.
TEST(OutputPathCatalogue, BadCommandLineFoundLateLeavesTheFilesAsTheyWere) {
    const MacroRun folder;
    folder.file("zelmora.m3d", "V1=1");
    for (const char* name : {"trace.txt", "desktop.png", "ticks.gif"}) {
        folder.file(name, "old");
    }
    const std::vector<std::string> before = folderEntries(folder.folder().path().string());

    const ProgramRun run = runProgram(
        {"--display", "none", "--windir", folder.folder().path().string(), "--ticks", "3",
         "--trace", folder.folder().file("trace.txt"), "--png", folder.folder().file("desktop.png"),
         "--record", folder.folder().file("ticks.gif"), "--wallpaper",
         folder.folder().file("none.png")});

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.trace, IsEmpty());
    EXPECT_EQ(folderEntries(folder.folder().path().string()), before);
    for (const char* name : {"trace.txt", "desktop.png", "ticks.gif"}) {
        EXPECT_EQ(folder.folder().read(name), "old") << name;
    }
}

// The place command without its commas ends the program with 100 in its fourth step.
TEST(OutputPathCatalogue, RunEndingWith100ReplacesTheFilesByCompleteOnes) {
    const MacroRun folder;
    folder.file("zelmora.m3d", "V1=1 E1 lcube G 1 2 3");
    folder.file("cube.3d2", real48Values({2, 0, 0, 0, 100, 0, 0, 1, 1, 2}));
    const std::string trace = folder.folder().write("trace.txt", "old");
    const std::string png = folder.folder().write("desktop.png", "old");
    const std::string gif = folder.folder().write("ticks.gif", "old");

    const ProgramRun run =
        runProgram({"--display", "none", "--windir", folder.folder().path().string(), "--ticks",
                    "10", "--trace", trace, "--png", png, "--record", gif});

    EXPECT_EQ(run.exitCode, 100);
    EXPECT_THAT(run.trace, ElementsAre("Error - , expected"));
    EXPECT_THAT(
        textLines(folder.folder().read("trace.txt")),
        ElementsAreArray<std::string>({"step 1 1:1 'V'", "step 2 1:6 'E'", "step 3 1:9 'l'",
                                       "step 4 1:15 'G'", "vars 0 1 0 0 0 0 0 0 0 0", "exit 100"}));
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(readPng(png, width, height, pixels));
    EXPECT_EQ(folder.folder().read("ticks.gif").substr(0, 6), "GIF89a");
    EXPECT_EQ(folderEntries(folder.folder().path().string()),
              (std::vector<std::string>{"cube.3d2", "desktop.png", "ticks.gif", "trace.txt",
                                        "zelmora.m3d"}));
}

// A bad command line is found before the trace file is created; a run that cannot load its
// macro still reaches its end, and its trace says so.
TEST(OutputPathCatalogue, RunThatCannotLoadItsMacroWritesTheTraceOfThat) {
    const MacroRun folder;
    const std::string trace = folder.folder().write("trace.txt", "old");
    const ProgramRun run =
        runProgram({"--display", "none", "--windir", folder.folder().path().string(), "--ticks",
                    "3", "--trace", trace});
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_EQ(folder.folder().read("trace.txt"), "vars 0 0 0 0 0 0 0 0 0 0\nexit 100\n");
}

// How a run finds its macro and how it ends.
struct RunEnd {
    const char* name;
    std::string macro;         // written as zelmora.m3d unless empty
    const char* windowsFolder; // --windir, inside the test's folder
    const char* macroArgument; // a macro named on the command line instead, or nullptr
    const char* ticks;
    int exitCode;
    bool stepsRan;
};

void PrintTo(const RunEnd& end, std::ostream* out) {
    *out << end.name;
}

class RunEndTest : public testing::TestWithParam<RunEnd> {
  protected:
    void SetUp() override {
        if (!GetParam().macro.empty()) {
            folder.file("zelmora.m3d", GetParam().macro);
        }
        folder.file("cube.3d2", real48Values({2, 0, 0, 0, 100, 0, 0, 1, 1, 2}));
    }

    std::vector<std::string> arguments() const {
        const RunEnd& end = GetParam();
        std::vector<std::string> arguments{"--display", "none",  "--ticks", end.ticks,  "--trace",
                                           trace,       "--png", png,       "--record", gif};
        if (end.macroArgument != nullptr) {
            arguments.push_back(folder.folder().file(end.macroArgument));
        } else {
            arguments.insert(arguments.end(),
                             {"--windir", folder.folder().file(end.windowsFolder)});
        }
        return arguments;
    }

    const MacroRun folder;
    const std::string trace = folder.folder().write("trace.txt", "old");
    const std::string png = folder.folder().write("desktop.png", "old");
    const std::string gif = folder.folder().write("ticks.gif", "old");
};

TEST_P(RunEndTest, ReplacesThePictureAndTheRecordingOnlyAfterASteppedRun) {
    const RunEnd& end = GetParam();
    const std::vector<std::string> before = folderEntries(folder.folder().path().string());

    const ProgramRun run = runProgram(arguments());

    EXPECT_EQ(run.exitCode, end.exitCode) << run.errors;
    const std::vector<std::string> traceLines = textLines(folder.folder().read("trace.txt"));
    ASSERT_GE(traceLines.size(), 2u);
    EXPECT_EQ(traceLines.front().rfind("step 1 ", 0) == 0, end.stepsRan) << traceLines.front();
    EXPECT_EQ(traceLines.back(), "exit " + std::to_string(end.exitCode));
    if (end.stepsRan) {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(readPng(png, width, height, pixels));
        EXPECT_EQ(folder.folder().read("ticks.gif").substr(0, 6), "GIF89a");
    } else {
        EXPECT_EQ(folder.folder().read("desktop.png"), "old");
        EXPECT_EQ(folder.folder().read("ticks.gif"), "old");
    }
    EXPECT_EQ(folderEntries(folder.folder().path().string()), before);
}

// The place command without its commas ends the program with 100 in its fourth step.
INSTANTIATE_TEST_SUITE_P(
    OutputPathCatalogue, RunEndTest,
    testing::Values(
        RunEnd{"MissingMacro", "", ".", nullptr, "3", 100, false},
        RunEnd{"MissingMacroNamedOnTheCommandLine", "", nullptr, "missing.m3d", "3", 100, false},
        RunEnd{"MissingWindowsFolder", "V1=1", "missing", nullptr, "3", 100, false},
        RunEnd{"NoTick", "V1=1", ".", nullptr, "0", 0, false},
        RunEnd{"StepsThenAMissingComma", "V1=1 E1 lcube G 1 2 3", ".", nullptr, "10", 100, true},
        RunEnd{"StepsToTheLastTick", "V1=1", ".", nullptr, "3", 0, true}),
    [](const testing::TestParamInfo<RunEnd>& info) { return std::string(info.param.name); });

} // namespace
