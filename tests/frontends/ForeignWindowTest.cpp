// Another program's window shows the desktop (--window-id, $XSCREENSAVER_WINDOW): the program
// draws into it, keeps drawing while it is resized, ends quietly when its owner destroys it and
// refuses an id that names no window.
#include "frontends/OnVirtualScreen.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t blue = 0x0000FF;
constexpr uint32_t green = 0x00FF00;

std::string hexadecimal(WindowId window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

class ForeignWindow : public OnVirtualScreen {
  protected:
    // As a screensaver makes it: the owner's own background until the program draws.
    WindowId ownersWindow(int width = 400, int height = 300) const {
        return probe().createWindow({50, 60, 50 + width, 60 + height}, green);
    }

    std::vector<std::string> into(WindowId window) const {
        return {"--window-id", hexadecimal(window), "--background", "0000ff", macro(movingMacro)};
    }

    // The rectangle at (10, 20) ... (109, 79) over the blue background, as far as `width` and
    // `height` reach.
    bool showsDesktop(WindowId window, int width, int height) const {
        const Picture picture = probe().grabWindow(window);
        return picture.width > 0 && picture.at(50, 50) == white && picture.at(5, 5) == blue &&
               picture.at(width - 1, height - 1) == blue;
    }
};

TEST_F(ForeignWindow, IsDrawnIntoFollowedInSizeAndLeftWhenItsOwnerDestroysIt) {
    const WindowId window = ownersWindow();
    RunningProgram program(into(window), environment());
    ASSERT_TRUE(eventually([&] { return showsDesktop(window, 400, 300); })) << program.errors();

    // The desktop keeps its size; what the larger window shows besides is its own background.
    // A resize clears the window, so the desktop comes back only if it is drawn again.
    probe().resizeWindow(window, 600, 400);
    EXPECT_TRUE(eventually([&] {
        const Picture picture = probe().grabWindow(window);
        return picture.width == 600 && showsDesktop(window, 400, 300) &&
               picture.at(500, 350) == green;
    })) << program.errors();
    int before = -1;
    ASSERT_TRUE(eventually([&] {
        before = rightmostWhite(probe().grabWindow(window), movingRow);
        return before >= 0;
    }));
    EXPECT_TRUE(eventually(
        [&] { return rightmostWhite(probe().grabWindow(window), movingRow) >= before + 6; }));

    probe().destroyWindow(window);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(program.errors(), "");
}

TEST_F(ForeignWindow, IsTheScreensaversWindowWhenNoDisplayIsChosen) {
    const WindowId window = ownersWindow();
    EnvironmentChanges screensaver = environment();
    screensaver["XSCREENSAVER_WINDOW"] = hexadecimal(window);
    RunningProgram program({"--background", "0000ff", macro(movingMacro)}, screensaver);
    ASSERT_TRUE(eventually([&] { return showsDesktop(window, 400, 300); })) << program.errors();
    program.signal(SIGTERM);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(program.errors(), "");
    // Wiped by the window's own background, and left to its owner.
    EXPECT_EQ(probe().grabWindow(window).at(50, 50), green);
}

TEST_F(ForeignWindow, ChosenDisplayWinsOverTheScreensaversWindow) {
    EnvironmentChanges screensaver = environment();
    screensaver["XSCREENSAVER_WINDOW"] = "not a window";
    RunningProgram program({"--display", "none", "--ticks", "2", macro(movingMacro)}, screensaver);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(program.errors(), "");
}

// The desktop is the window's size unless --size says otherwise.
TEST_F(ForeignWindow, DesktopIsAsLargeAsTheWindowUnlessASizeIsGiven) {
    struct Case {
        std::vector<std::string> arguments;
        int width;
        int height;
    };
    const WindowId window = ownersWindow(300, 200);
    for (const Case& sized : {Case{{}, 300, 200}, Case{{"--size", "640x480"}, 640, 480}}) {
        std::vector<std::string> arguments{"--window-id", std::to_string(window)};
        arguments.insert(arguments.end(), sized.arguments.begin(), sized.arguments.end());
        const Picture last = lastPictureOf(arguments);
        EXPECT_EQ(last.width, sized.width);
        EXPECT_EQ(last.height, sized.height);
    }
}

struct BadId {
    const char* name;
    std::string id;
    std::string reason; // after "zelmora: "; {display} stands for the display's name
};

void PrintTo(const BadId& bad, std::ostream* out) {
    *out << bad.name;
}

class ForeignWindowRefused : public OnVirtualScreen, public ::testing::WithParamInterface<BadId> {};

// Nothing runs: not a tick, so no snapshot either.
TEST_P(ForeignWindowRefused, IsACommandLineError) {
    const std::string png = windows.file("last.png");
    RunningProgram program(
        {"--window-id", GetParam().id, "--ticks", "1", "--png", png, macro(movingMacro)},
        environment());
    EXPECT_EQ(program.exitCode(), 2);
    std::string reason = GetParam().reason;
    if (const std::size_t at = reason.find("{display}"); at != std::string::npos) {
        reason.replace(at, 9, displayName());
    }
    EXPECT_EQ(program.errors(), "zelmora: " + reason + " (see zelmora --help)\n");
    EXPECT_FALSE(std::filesystem::exists(png));
}

INSTANTIATE_TEST_SUITE_P(
    Ids, ForeignWindowRefused,
    ::testing::Values(
        BadId{"NotANumber", "twelve",
              "--window-id: expected a window id such as 0x3a00007, not 'twelve'"},
        BadId{"Zero", "0", "--window-id: expected a window id such as 0x3a00007, not '0'"},
        BadId{"NoWindow", "0x1fffff0", "--window-id: 0x1fffff0 is not a window on '{display}'"}),
    [](const ::testing::TestParamInfo<BadId>& info) { return info.param.name; });

} // namespace
