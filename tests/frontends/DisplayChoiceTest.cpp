// Which frontend the program takes: a display that cannot be opened is a command-line error
// when asked for, and without --display a window is shown only where a display is there.
#include "frontends/OnVirtualScreen.h"

#include <csignal>
#include <filesystem>

namespace {

// Reason shared by the root, desktop, --window-id and XSCREENSAVER_WINDOW cases when only
// WAYLAND_DISPLAY is set; it must match the program's message word for word.
constexpr char waylandAlone[] =
    "Wayland lets no program draw on the desktop or into another program's window, and DISPLAY "
    "is not set for X11; --display window shows the desktop in a window (with DISPLAY set, "
    "XWayland's X11 display is used the same way)";

// One frontend asked for under a display environment that cannot serve it; nullopt leaves the
// variable unset, as the expected reasons show.
struct MissingDisplay {
    const char* name;
    std::optional<std::string> display; // the DISPLAY the program sees
    std::optional<std::string> wayland; // and WAYLAND_DISPLAY
    const char* frontend;
    const char* reason;
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const MissingDisplay& missing, std::ostream* out) {
    *out << missing.name;
}

// Each case gets its own temporary folder for the macro and the snapshot path.
class MissingDisplayChosen : public ::testing::TestWithParam<MissingDisplay> {
  protected:
    TempFolder windows;
};

// Nothing runs: not a tick, so no snapshot either.
TEST_P(MissingDisplayChosen, IsACommandLineError) {
    const MissingDisplay& missing = GetParam();
    const std::string png = windows.file("last.png");
    // SDL_VIDEODRIVER is unset so that the outcome does not depend on a driver chosen in the
    // caller's environment.
    RunningProgram program({"--display", missing.frontend, "--ticks", "1", "--png", png,
                            windows.write("zelmora.m3d", "!RECTANGLE(1,1,9,9)\n")},
                           {{"DISPLAY", missing.display},
                            {"WAYLAND_DISPLAY", missing.wayland},
                            {"SDL_VIDEODRIVER", std::nullopt},
                            {"LSAN_OPTIONS", leakCheckOptions()}});
    // Exit code 2 marks a command-line error; the message names the frontend and the reason and
    // points to --help.
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(program.errors(), std::string("zelmora: --display ") + missing.frontend + ": " +
                                    missing.reason + " (see zelmora --help)\n");
    // The missing snapshot proves that no tick ran, even though --ticks 1 and --png were given.
    EXPECT_FALSE(std::filesystem::exists(png));
}

// Three cases set no display, three name ':7391', which must not be open, and two set only
// WAYLAND_DISPLAY; under Wayland alone only root and desktop are refused. Each instance is named
// by its name field.
INSTANTIATE_TEST_SUITE_P(
    Displays, MissingDisplayChosen,
    ::testing::Values(MissingDisplay{"WindowWithoutDisplay", std::nullopt, std::nullopt, "window",
                                     "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
                      MissingDisplay{"RootWithoutDisplay", std::nullopt, std::nullopt, "root",
                                     "no X11 display: DISPLAY is not set"},
                      MissingDisplay{"DesktopWithoutDisplay", std::nullopt, std::nullopt, "desktop",
                                     "no X11 display: DISPLAY is not set"},
                      MissingDisplay{"WindowOnAClosedDisplay", ":7391", std::nullopt, "window",
                                     "cannot open the X11 display ':7391'"},
                      MissingDisplay{"RootOnAClosedDisplay", ":7391", std::nullopt, "root",
                                     "cannot open the X11 display ':7391'"},
                      MissingDisplay{"DesktopOnAClosedDisplay", ":7391", std::nullopt, "desktop",
                                     "cannot open the X11 display ':7391'"},
                      MissingDisplay{"RootUnderWaylandAlone", std::nullopt, "wayland-0", "root",
                                     waylandAlone},
                      MissingDisplay{"DesktopUnderWaylandAlone", std::nullopt, "wayland-0",
                                     "desktop", waylandAlone}),
    [](const ::testing::TestParamInfo<MissingDisplay>& info) { return info.param.name; });

// Named on the command line or by a screensaver.
TEST(AnotherProgramsWindow, IsRefusedUnderWaylandAlone) {
    // Each case names the source of the foreign window as the error reports it, with the arguments
    // or the XSCREENSAVER_WINDOW value that supplies it.
    struct Case {
        const char* named;
        std::vector<std::string> arguments;
        std::optional<std::string> screensaver;
    };
    TempFolder windows;
    const std::string macro = windows.write("zelmora.m3d", "!RECTANGLE(1,1,9,9)\n");
    for (const Case& refused : {Case{"--window-id", {"--window-id", "0x400001"}, std::nullopt},
                                Case{"XSCREENSAVER_WINDOW", {}, "0x400001"}}) {
        std::vector<std::string> arguments = refused.arguments;
        // The window arguments come first, then the tick count and the macro file.
        arguments.insert(arguments.end(), {"--ticks", "1", macro});
        RunningProgram program(arguments, {{"DISPLAY", std::nullopt},
                                           {"WAYLAND_DISPLAY", "wayland-0"},
                                           {"XSCREENSAVER_WINDOW", refused.screensaver},
                                           {"LSAN_OPTIONS", leakCheckOptions()}});
        EXPECT_EQ(program.exitCode(), 2) << refused.named;
        // Both sources are refused with the same Wayland reason, prefixed by the name of the
        // source.
        EXPECT_EQ(program.errors(), std::string("zelmora: ") + refused.named + ": " + waylandAlone +
                                        " (see zelmora --help)\n");
    }
}

// With neither DISPLAY nor WAYLAND_DISPLAY and no --display, the program runs with no display:
// exit 0, no errors, and the snapshot is written after 3 ticks.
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

// OnVirtualScreen supplies the display through environment(); this fixture adds nothing to it.
class DefaultDisplayWithAScreen : public OnVirtualScreen {};

// There is no --ticks, so the program keeps running until SIGINT; an exit code of 0 shows that an
// interrupt counts as a normal end.
TEST_F(DefaultDisplayWithAScreen, IsAWindow) {
    RunningProgram program({macro("!RECTANGLE(1,1,9,9)\n")}, environment());
    EXPECT_TRUE(windowShowing(5, 5, 0xFFFFFF)) << program.errors();
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
}

// SDL falls back to drivers that show nothing; the program then shows nothing and says so
// instead of opening an invisible window.
TEST_F(DefaultDisplayWithAScreen, IsNoneWhenSdlCanShowNothing) {
    // A copy of the screen's environment, with SDL told to use its dummy driver.
    EnvironmentChanges dummyVideo = environment();
    dummyVideo["SDL_VIDEODRIVER"] = "dummy";
    RunningProgram program({"--ticks", "3", macro("!RECTANGLE(1,1,9,9)\n")}, dummyVideo);
    // The program still exits with 0 and prints only the message saying it shows nothing.
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.errors(),
              "zelmora: SDL found no display (its video driver 'dummy' shows nothing); showing "
              "nothing\n");
}

} // namespace
