// The shell's window in the test's own process: start-up, one step per tick on the desktop,
// minimised whatever happens, and the shut-down that stops the timer and wipes the drawings.
#include "app/zelmora.h"
#include "platform/Kernel.h"
#include "platform/Surface.h"
#include "platform/WindowRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t background = 0x102030;

class ShellLifecycleTest : public testing::Test {
  protected:
    ShellLifecycleTest() {
        createDesktop(40, 30);
        desktopSurface().setBackgroundColour(background);
        desktopSurface().repaint();
        setWindowsDirectory(windows.path().string());
        shell.fileName = "zelmora.m3d";
        shell.macroFileGiven = false;
    }
    ~ShellLifecycleTest() override {
        setLoopSettings(LoopSettings{});
        shell.animation.reset();
    }

    // Runs the program's application for `ticks` ticks; `afterTick` sees each tick.
    void run(const std::string& macroText, uint64_t ticks, std::function<void()> afterTick) {
        windows.write("zelmora.m3d", macroText);
        LoopSettings settings;
        settings.tickLimit = ticks;
        settings.afterTick = std::move(afterTick);
        setLoopSettings(settings);
        app.Run();
    }

    static WindowRecord& mainWindow() { return *app.MainWindow->HWindow; }

    TempFolder windows;
};

TEST_F(ShellLifecycleTest, StepsDrawOnTheDesktopAndShutDownWipesThem) {
    WindowRecord* window = nullptr;
    std::vector<uint32_t> drawnPixel;
    run("!RECTANGLE(10,10,20,20)", 2, [&] {
        window = &mainWindow();
        drawnPixel.push_back(desktopSurface().pixel(15, 15));
        EXPECT_EQ(window->timers.count(1), 1u);
        EXPECT_EQ(shell.animation->projection().width, 40);
        EXPECT_EQ(shell.animation->projection().height, 30);
        EXPECT_EQ(shell.animation->lineCount(), 1);
    });
    EXPECT_EQ(drawnPixel, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(app.MainWindow, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->timers.empty());
    EXPECT_EQ(desktopSurface().pixel(15, 15), background);
    EXPECT_EQ(desktopSurface().pixel(10, 10), background);
}

// Whatever restores the window, it is made an icon again before the next tick.
TEST_F(ShellLifecycleTest, RestoredWindowIsMinimisedAgain) {
    std::vector<bool> minimisedAtTick;
    run("W", 3, [&] {
        WindowRecord& window = mainWindow();
        minimisedAtTick.push_back(window.minimised);
        ShowWindow(&window, SW_RESTORE);
        EXPECT_FALSE(window.minimised);
    });
    EXPECT_EQ(minimisedAtTick, (std::vector<bool>{true, true, true}));
}

TEST_F(ShellLifecycleTest, MacroStartsOnLineOneColumnOne) {
    std::vector<std::string> lines;
    run("V1=1\nV2=2\n", 2, [&] {
        const Animation& animation = *shell.animation;
        lines.push_back(std::to_string(animation.line()) + ":" +
                        std::to_string(animation.column()) + " " + animation.currentLine());
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"2:1 V2=2", "1:1 V1=1"}));
}

} // namespace
