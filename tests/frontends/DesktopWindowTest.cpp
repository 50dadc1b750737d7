// The desktop window (--display desktop): a screen-sized window of the desktop type, on every
// workspace and in no task bar, that stays below the other windows, with a window manager and
// without one. It closes as the program's window does: by the window manager's close, or by
// Escape when it has the keyboard.
#include "frontends/OnVirtualScreen.h"

#include <gmock/gmock.h>

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t blue = 0x0000FF;
constexpr uint32_t red = 0xFF0000;

class DesktopWindow : public OnVirtualScreen {
  protected:
    uint32_t screenAt(int x, int y) const { return probe().grab(x, y, 1, 1).pixels.at(0); }

    // Another program's window, there first: a window of the normal type would be put over it.
    // Returns a point inside it, where the window manager has put it.
    std::pair<int, int> otherWindowShown() const {
        const WindowId other = probe().createWindow({300, 300, 500, 450}, red);
        Rect place;
        const bool shown = eventually([&] {
            place = probe().placeOf(other);
            return !place.empty() && screenAt(place.left + 100, place.top + 75) == red;
        });
        EXPECT_TRUE(shown);
        return {place.left + 100, place.top + 75};
    }

    // The desktop window, once the whole screen-sized desktop shows.
    std::optional<WindowId> desktopShown() const {
        std::optional<WindowId> desktop;
        const bool shown = eventually([&] {
            desktop = probe().findWindow("Zelmora");
            return desktop && screenAt(50, 50) == white &&
                   screenAt(screenWidth - 1, screenHeight - 1) == blue;
        });
        return shown ? desktop : std::nullopt;
    }

    std::vector<std::string> onDesktop() const {
        return {"--display", "desktop", "--background", "0000ff", macro(movingMacro)};
    }

    static void expectAQuietEnd(RunningProgram& program) {
        EXPECT_EQ(program.exitCode(), 0) << program.errors();
        EXPECT_EQ(program.errors(), "");
    }
};

TEST_F(DesktopWindow, AsksToBeADesktopBelowAllOnEveryWorkspace) {
    const auto [insideX, insideY] = otherWindowShown();
    RunningProgram program(onDesktop(), environment());
    const std::optional<WindowId> desktop = desktopShown();
    ASSERT_TRUE(desktop) << program.errors();
    EXPECT_EQ(screenAt(insideX, insideY), red);
    EXPECT_EQ(probe().placeOf(*desktop), (Rect{0, 0, screenWidth, screenHeight}));
    EXPECT_THAT(probe().atomsOf(*desktop, "_NET_WM_WINDOW_TYPE"),
                ::testing::ElementsAre("_NET_WM_WINDOW_TYPE_DESKTOP"));
    EXPECT_THAT(probe().atomsOf(*desktop, "_NET_WM_STATE"),
                ::testing::UnorderedElementsAre("_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY",
                                                "_NET_WM_STATE_SKIP_TASKBAR",
                                                "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_EQ(probe().cardinalOf(*desktop, "_NET_WM_DESKTOP"), 0xFFFFFFFFu);
    probe().pressKeys(*desktop, {"Escape"});
    expectAQuietEnd(program);
}

class DesktopWindowManaged : public DesktopWindow {
  protected:
    void SetUp() override {
        DesktopWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (!WindowManager::installed()) {
            GTEST_SKIP() << "openbox is not installed";
        }
        manager.emplace(displayName());
        ASSERT_TRUE(eventually([&] { return manager->ready(); }));
    }

    void TearDown() override { manager.reset(); }

    std::optional<WindowManager> manager;
};

// What the window manager grants, in the state it keeps (openbox has a sticky window on every
// workspace without saying so in the state).
TEST_F(DesktopWindowManaged, IsKeptBelowTheOtherWindowsOnEveryWorkspace) {
    const auto [insideX, insideY] = otherWindowShown();
    RunningProgram program(onDesktop(), environment());
    const std::optional<WindowId> desktop = desktopShown();
    ASSERT_TRUE(desktop) << program.errors();
    EXPECT_EQ(screenAt(insideX, insideY), red);
    EXPECT_EQ(probe().placeOf(*desktop), (Rect{0, 0, screenWidth, screenHeight}));
    EXPECT_THAT(probe().atomsOf(*desktop, "_NET_WM_STATE"),
                ::testing::IsSupersetOf({"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR",
                                         "_NET_WM_STATE_SKIP_PAGER"}));
    EXPECT_EQ(probe().cardinalOf(*desktop, "_NET_WM_DESKTOP"), 0xFFFFFFFFu);
    probe().requestClose(*desktop);
    expectAQuietEnd(program);
}

} // namespace
