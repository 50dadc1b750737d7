// The program's modules are looked for beside the program, then in the module folder of its
// installation. A copy of the program without them runs whatever needs none; what needs one is
// refused, with the module's name and why, or, for the text, drawn as plain boxes.
#include "support/MacroRun.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The program copied into bin/ of a prefix of its own, with the modules named copied into
// lib/zelmora/ as an installation has them.
class CopiedProgram {
  public:
    explicit CopiedProgram(const std::vector<std::string>& modules = {}) {
        fs::create_directories(prefix.path() / "bin");
        fs::copy_file(ZELMORA_BINARY, program());
        if (!modules.empty()) {
            fs::create_directories(moduleFolder());
        }
        for (const std::string& module : modules) {
            fs::copy_file(fs::path(ZELMORA_BINARY).parent_path() / module, moduleFolder() / module);
        }
    }

    std::string program() const { return (prefix.path() / "bin" / "zelmora").string(); }
    fs::path moduleFolder() const { return prefix.path() / "lib" / "zelmora"; }
    std::string notFound(const std::string& module) const {
        return module + ": not found beside " + program() + " nor in " + moduleFolder().string();
    }
    std::string macro(const std::string& text) const { return prefix.write("zelmora.m3d", text); }
    std::string besideProgram(const std::string& name, const std::string& content) const {
        return prefix.write("bin/" + name, content);
    }
    std::string file(const std::string& name) const { return prefix.file(name); }

  private:
    TempFolder prefix;
};

struct NeedsAModule {
    std::string name;
    std::vector<std::string> arguments; // before the macro
    std::string recording;              // the extension of a recording, or none
    std::string user;                   // what the refusal says needs the module
    std::string module;
};

class ModuleMissing : public testing::TestWithParam<NeedsAModule> {};

// Nothing runs: the message names what needs which module, and the run ends as one whose
// display cannot be opened.
TEST_P(ModuleMissing, RefusesTheRunNamingTheModule) {
    const NeedsAModule& row = GetParam();
    const CopiedProgram copy;
    std::vector<std::string> arguments = row.arguments;
    if (!row.recording.empty()) {
        arguments.insert(arguments.end(), {"--record", copy.file("out" + row.recording)});
    }
    arguments.insert(arguments.end(), {"--ticks", "1", copy.macro("!RECTANGLE(1,1,9,9)\n")});
    const ProgramRun run = runProgramAt(copy.program(), arguments, {{"DISPLAY", ":7391"}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "zelmora: " + row.user + " needs " + copy.notFound(row.module) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleMissing,
    testing::Values(
        NeedsAModule{"Window", {"--display", "window"}, "", "the window", "zelmora-window.so"},
        NeedsAModule{"DesktopWindow",
                     {"--display", "desktop"},
                     "",
                     "the desktop window",
                     "zelmora-window.so"},
        NeedsAModule{
            "Root", {"--display", "root"}, "", "drawing on the root window", "zelmora-root.so"},
        NeedsAModule{"AnotherProgramsWindow",
                     {"--window-id", "0x400001"},
                     "",
                     "drawing on another program's window",
                     "zelmora-root.so"},
        NeedsAModule{
            "Webp", {"--display", "none"}, ".webp", "the WebP recording", "zelmora-webp.so"},
        NeedsAModule{"Mp4", {"--display", "none"}, ".mp4", "the MP4 recording", "zelmora-mp4.so"}),
    [](const testing::TestParamInfo<NeedsAModule>& info) { return info.param.name; });

TEST(ModulesMissing, LeaveARunThatNeedsNoneAsItWas) {
    const CopiedProgram copy;
    const std::string png = copy.file("last.png");
    const ProgramRun run = runProgramAt(
        copy.program(),
        {"--display", "none", "--ticks", "3", "--png", png, copy.macro("!RECTANGLE(1,1,9,9)\n")},
        {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(fs::exists(png));
}

// Without --display a window is only tried: the run goes on showing nothing.
TEST(ModulesMissing, TurnTheDefaultWindowIntoNothingShown) {
    const CopiedProgram copy;
    const ProgramRun run =
        runProgramAt(copy.program(), {"--ticks", "3", copy.macro("!RECTANGLE(1,1,9,9)\n")},
                     {{"DISPLAY", ":7391"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "zelmora: the window needs " + copy.notFound("zelmora-window.so") +
                              "; showing nothing\n");
}

TEST(ModulesMissing, DrawTheTextAsPlainBoxes) {
    const CopiedProgram copy;
    const ProgramRun run = runProgramAt(
        copy.program(), {"--display", "none", "--ticks", "3", copy.macro("!TEXTOUT('a')\n")}, {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "zelmora: warning: the text needs " + copy.notFound("zelmora-text.so") +
                              "; text is drawn as plain boxes\n");
}

// What the dynamic loader says of a file that is no module.
TEST(ModulesMissing, ThatCannotBeLoadedAreRefusedWithTheLoadersReason) {
    const CopiedProgram copy;
    const std::string broken = copy.besideProgram("zelmora-mp4.so", std::string(4096, 'x'));
    const ProgramRun run = runProgramAt(copy.program(),
                                        {"--display", "none", "--ticks", "1", "--record",
                                         copy.file("out.mp4"), copy.macro("!RECTANGLE(1,1,9,9)\n")},
                                        {});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "zelmora: the MP4 recording needs zelmora-mp4.so: " + broken +
                              ": invalid ELF header\n");
}

TEST(InstalledModules, AreFoundInTheModuleFolder) {
    const CopiedProgram copy({"zelmora-webp.so", "zelmora-text.so"});
    const std::string webp = copy.file("out.webp");
    const ProgramRun run = runProgramAt(
        copy.program(),
        {"--display", "none", "--ticks", "3", "--record", webp, copy.macro("!TEXTOUT('a')\n")}, {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(fs::exists(webp));
}

} // namespace
