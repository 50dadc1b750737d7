// The window frontend on a private X server: what the window shows, the ways to close it, the
// full-screen desktop and the load-failure alert.
#include "frontends/OnVirtualScreen.h"

#include <csignal>

namespace {

// Every pass draws the same white rectangle with a black outline, so that the picture stays as
// it is from the first tick on and any look at the window sees the final desktop.
constexpr char rectangleMacro[] = "!RECTANGLE(10,20,110,80)\n";
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;
constexpr uint32_t background = 0x204060;

class WindowFrontend : public OnVirtualScreen {
  protected:
    std::vector<std::string> showRectangle(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{"--display", "window", "--background",       "204060",
                                           "--png",     png,      macro(rectangleMacro)};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    std::optional<WindowId> windowWithRectangle() const { return windowShowing(50, 50, white); }

    const std::string png = windows.file("last.png");
};

TEST_F(WindowFrontend, ShowsTheDesktopThatTheRunLeaves) {
    RunningProgram program(showRectangle(), environment());
    const std::optional<WindowId> window = windowWithRectangle();
    ASSERT_TRUE(window) << program.errors();
    const Picture shown = probe().grabWindow(*window);
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(program.errors(), "");

    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    EXPECT_EQ(shown.at(5, 5), background);
    EXPECT_EQ(shown.at(10, 20), black);
    EXPECT_EQ(shown.at(109, 79), black);
    EXPECT_EQ(shown.at(110, 80), background);
    EXPECT_EQ(differingPixels(shown, readPicture(png)), 0u);
}

struct CloseWay {
    const char* name;
    void (*close)(RunningProgram& program, const ScreenProbe& probe, WindowId window);
};

void PrintTo(const CloseWay& way, std::ostream* out) {
    *out << way.name;
}

void interrupt(RunningProgram& program, const ScreenProbe&, WindowId) {
    program.signal(SIGINT);
}

void terminate(RunningProgram& program, const ScreenProbe&, WindowId) {
    program.signal(SIGTERM);
}

void closeWindow(RunningProgram&, const ScreenProbe& probe, WindowId window) {
    probe.requestClose(window);
}

void destroyWindow(RunningProgram&, const ScreenProbe& probe, WindowId window) {
    probe.destroyWindow(window);
}

void pressEscape(RunningProgram&, const ScreenProbe& probe, WindowId window) {
    probe.pressKeys(window, {"Escape"});
}

void pressCtrlC(RunningProgram&, const ScreenProbe& probe, WindowId window) {
    probe.pressKeys(window, {"Control_L", "c"});
}

class WindowClosing : public WindowFrontend, public ::testing::WithParamInterface<CloseWay> {};

// Each way ends the program as closing its icon does: exit code 0, the snapshot of the desktop
// before the shut-down repaint.
TEST_P(WindowClosing, EndsTheProgramAsClosingItsIcon) {
    RunningProgram program(showRectangle(), environment());
    const std::optional<WindowId> window = windowWithRectangle();
    ASSERT_TRUE(window) << program.errors();
    GetParam().close(program, probe(), *window);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(program.errors(), "");
    const Picture last = readPicture(png);
    ASSERT_EQ(last.width, 640);
    EXPECT_EQ(last.at(50, 50), white);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowClosing,
    ::testing::Values(CloseWay{"CtrlCInTheTerminal", interrupt}, CloseWay{"Termination", terminate},
                      CloseWay{"ClosingTheWindow", closeWindow},
                      CloseWay{"DestroyingTheWindow", destroyWindow},
                      CloseWay{"Escape", pressEscape}, CloseWay{"CtrlCInTheWindow", pressCtrlC}),
    [](const ::testing::TestParamInfo<CloseWay>& info) { return info.param.name; });

// After the keys the program keeps ticking: the moving rectangle moves on by three passes,
// which takes ticks that began after the keys had reached the program.
TEST_F(WindowFrontend, OtherKeysLeaveItOpen) {
    RunningProgram program({"--display", "window", macro(movingMacro)}, environment());
    const std::optional<WindowId> window = windowWithRectangle();
    ASSERT_TRUE(window) << program.errors();
    ASSERT_TRUE(
        eventually([&] { return rightmostWhite(probe().grabWindow(*window), movingRow) >= 0; }));
    probe().pressKeys(*window, {"c", "q", "Return", "x"}); // Space would pause
    const int before = rightmostWhite(probe().grabWindow(*window), movingRow);
    EXPECT_TRUE(eventually(
        [&] { return rightmostWhite(probe().grabWindow(*window), movingRow) >= before + 6; }));
    EXPECT_TRUE(program.running());
    probe().requestClose(*window);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
}

TEST_F(WindowFrontend, FullScreenMakesTheDesktopAsLargeAsTheDisplay) {
    RunningProgram program({"--display", "window", "--fullscreen", "--size", "320x200", "--ticks",
                            "2", "--png", png, macro(rectangleMacro)},
                           environment());
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    const Picture last = readPicture(png);
    EXPECT_EQ(last.width, screenWidth);
    EXPECT_EQ(last.height, screenHeight);
}

TEST_F(WindowFrontend, LoadFailureAlertGoesToStandardErrorWhenDialogsAreOff) {
    RunningProgram program({"--display", "window", windows.file("missing.m3d")}, environment());
    EXPECT_EQ(program.exitCode(), 100);
    EXPECT_EQ(program.errors(), "Alert: Error occured during RunTime/Object Load\n"
                                "zelmora: cannot open the macro file " +
                                    windows.file("missing.m3d") + "\n");
}

// Where SDL can show a message box it is a real one, which the user closes; where it cannot
// (a bare X server without fonts), the alert falls back to standard error. Both end with 100.
TEST_F(WindowFrontend, LoadFailureAlertIsAMessageBoxOrAnErrorLine) {
    EnvironmentChanges withDialogs = environment();
    withDialogs["ZELMORA_NO_DIALOGS"] = std::nullopt;
    RunningProgram program({"--display", "window", windows.file("missing.m3d")}, withDialogs);
    std::optional<WindowId> alert;
    ASSERT_TRUE(eventually([&] {
        alert = probe().findWindow("Alert");
        return alert || !program.running();
    }));
    if (alert) {
        probe().requestClose(*alert);
    }
    EXPECT_EQ(program.exitCode(), 100);
    const bool lineWritten =
        program.errors().find("Alert: Error occured during RunTime/Object Load\n") !=
        std::string::npos;
    EXPECT_NE(alert.has_value(), lineWritten);
}

} // namespace
