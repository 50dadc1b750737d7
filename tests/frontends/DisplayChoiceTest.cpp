// Which frontend the program takes: a display that cannot be opened is a command-line error
// when asked for, and without --display a window is shown only where a display is there.
#include "frontends/OnVirtualScreen.h"

#include <csignal>
#include <filesystem>

namespace {

struct MissingDisplay {
    const char* name;
    std::optional<std::string> display; // the DISPLAY the program sees
    const char* frontend;
    const char* reason;
};

void PrintTo(const MissingDisplay& missing, std::ostream* out) {
    *out << missing.name;
}

class MissingDisplayChosen : public ::testing::TestWithParam<MissingDisplay> {
  protected:
    TempFolder windows;
};

// Nothing runs: not a tick, so no snapshot either.
TEST_P(MissingDisplayChosen, IsACommandLineError) {
    const MissingDisplay& missing = GetParam();
    const std::string png = windows.file("last.png");
    RunningProgram program({"--display", missing.frontend, "--ticks", "1", "--png", png,
                            windows.write("zelmora.m3d", "!RECTANGLE(1,1,9,9)\n")},
                           {{"DISPLAY", missing.display},
                            {"WAYLAND_DISPLAY", std::nullopt},
                            {"SDL_VIDEODRIVER", std::nullopt},
                            {"LSAN_OPTIONS", leakCheckOptions()}});
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(program.errors(), std::string("zelmora: --display ") + missing.frontend + ": " +
                                    missing.reason + " (see zelmora --help)\n");
    EXPECT_FALSE(std::filesystem::exists(png));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, MissingDisplayChosen,
    ::testing::Values(MissingDisplay{"WindowWithoutDisplay", std::nullopt, "window",
                                     "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
                      MissingDisplay{"RootWithoutDisplay", std::nullopt, "root",
                                     "no X11 display: DISPLAY is not set"},
                      MissingDisplay{"WindowOnAClosedDisplay", ":7391", "window",
                                     "cannot open the X11 display ':7391'"},
                      MissingDisplay{"RootOnAClosedDisplay", ":7391", "root",
                                     "cannot open the X11 display ':7391'"}),
    [](const ::testing::TestParamInfo<MissingDisplay>& info) { return info.param.name; });

TEST(DefaultDisplay, IsNoneWithoutADisplay) {
    TempFolder windows;
    const std::string png = windows.file("last.png");
    RunningProgram program(
        {"--ticks", "3", "--png", png, windows.write("zelmora.m3d", "!RECTANGLE(1,1,9,9)\n")},
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.errors(), "");
    EXPECT_TRUE(std::filesystem::exists(png));
}

class DefaultDisplayWithAScreen : public OnVirtualScreen {};

TEST_F(DefaultDisplayWithAScreen, IsAWindow) {
    RunningProgram program({macro("!RECTANGLE(1,1,9,9)\n")}, environment());
    EXPECT_TRUE(windowShowing(5, 5, 0xFFFFFF)) << program.errors();
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
}

// SDL falls back to drivers that show nothing; the program then shows nothing and says so
// instead of opening an invisible window.
TEST_F(DefaultDisplayWithAScreen, IsNoneWhenSdlCanShowNothing) {
    EnvironmentChanges dummyVideo = environment();
    dummyVideo["SDL_VIDEODRIVER"] = "dummy";
    RunningProgram program({"--ticks", "3", macro("!RECTANGLE(1,1,9,9)\n")}, dummyVideo);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.errors(),
              "zelmora: SDL found no display (its video driver 'dummy' shows nothing); showing "
              "nothing\n");
}

} // namespace
