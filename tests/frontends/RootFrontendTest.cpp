// The root frontend on a private X server: the desktop appears on the root window, only what
// changed is put there, and the root window's own background comes back at the end.
#include "frontends/OnVirtualScreen.h"

#include <csignal>

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t blue = 0x0000FF;
constexpr uint32_t red = 0xFF0000;

class RootWindowFrontend : public OnVirtualScreen {
  protected:
    // Whatever an earlier test left on the root window goes.
    void SetUp() override {
        OnVirtualScreen::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            probe().clearRoot();
        }
    }

    Picture desktopArea() const { return probe().grab(0, 0, 640, 480); }

    bool rootShowsRectangle() const {
        return probe().grab(50, 50, 1, 1).pixels == std::vector{white};
    }

    std::vector<std::string> onRoot(const std::string& macroText) const {
        return {"--display", "root", "--background", "0000ff", macro(macroText)};
    }
};

TEST_F(RootWindowFrontend, DrawsOnTheRootWindowAndWipesItAtTheEnd) {
    const Picture before = desktopArea();
    RunningProgram program(onRoot(movingMacro), environment());
    // A large picture reaches the server in several requests: wait until all of it has arrived.
    const auto wholeDesktopShown = [&] {
        const Picture picture = desktopArea();
        return rootShowsRectangle() && picture.at(5, 5) == blue && picture.at(639, 479) == blue;
    };
    ASSERT_TRUE(eventually(wholeDesktopShown)) << program.errors();
    const Picture shown = desktopArea();
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(program.errors(), "");

    EXPECT_EQ(shown.at(5, 5), blue);
    EXPECT_EQ(shown.at(639, 479), blue);
    EXPECT_EQ(shown.at(10, 20), 0x000000u);
    EXPECT_EQ(differingPixels(desktopArea(), before), 0u);
}

// What another client draws over a part of the desktop that does not change stays there while
// the program ticks on: only the changed area is put on the root window.
TEST_F(RootWindowFrontend, PutsOnlyWhatChanged) {
    RunningProgram program(onRoot(movingMacro), environment());
    ASSERT_TRUE(eventually([&] { return rightmostWhite(desktopArea(), movingRow) >= 0; }))
        << program.errors();
    probe().fill(300, 300, 20, 20, red);
    const int before = rightmostWhite(desktopArea(), movingRow);
    EXPECT_TRUE(eventually([&] { return rightmostWhite(desktopArea(), movingRow) >= before + 6; }));
    EXPECT_EQ(desktopArea().at(310, 310), red);
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
}

TEST_F(RootWindowFrontend, ATickLimitEndsTheRunWithTheRootWindowWiped) {
    const Picture before = desktopArea();
    RunningProgram program(
        {"--display", "root", "--background", "0000ff", "--ticks", "3", macro(movingMacro)},
        environment());
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(differingPixels(desktopArea(), before), 0u);
}

// The program ends at once with 100; the desktop's repaint must not stay on the root window.
TEST_F(RootWindowFrontend, ALoadFailureLeavesTheRootWindowWiped) {
    const Picture before = desktopArea();
    RunningProgram program(
        {"--display", "root", "--background", "0000ff", windows.file("missing.m3d")},
        environment());
    EXPECT_EQ(program.exitCode(), 100) << program.errors();
    EXPECT_EQ(differingPixels(desktopArea(), before), 0u);
}

TEST_F(RootWindowFrontend, SaysOnceWhenACompositingManagerHidesTheRootWindow) {
    probe().claimCompositing();
    RunningProgram program({"--display", "root", "--ticks", "3", macro(movingMacro)},
                           environment());
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_EQ(program.errors(), "zelmora: a compositing manager owns the screen and may hide what "
                                "is drawn on the root window; try --display desktop\n");
}

// The desktop on the root window is the screen's size unless --size says otherwise.
TEST_F(RootWindowFrontend, DesktopIsAsLargeAsTheRootWindowUnlessASizeIsGiven) {
    struct Case {
        std::vector<std::string> arguments;
        int width;
        int height;
    };
    for (const Case& sized :
         {Case{{"--fullscreen"}, screenWidth, screenHeight}, Case{{}, screenWidth, screenHeight},
          Case{{"--size", "320x200"}, 320, 200}}) {
        std::vector<std::string> arguments{"--display", "root"};
        arguments.insert(arguments.end(), sized.arguments.begin(), sized.arguments.end());
        const Picture last = lastPictureOf(arguments);
        EXPECT_EQ(last.width, sized.width);
        EXPECT_EQ(last.height, sized.height);
    }
}

} // namespace
