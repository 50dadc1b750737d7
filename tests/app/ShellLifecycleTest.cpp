// The shell's window in the test's own process: start-up, one step per tick on the desktop,
// minimised whatever happens, and the shut-down that stops the timer and wipes the drawings.
#include "app/zelmora.h"
#include "funclib/funcLib.h"
#include "macro/p3dA.h"
#include "objects3d/project3.h"
#include "platform/Kernel.h"
#include "platform/Surface.h"
#include "platform/WindowRecord.h"
#include "support/TempFolder.h"
#include "tables/linetbl.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t background = 0x102030;

class ShellLifecycleTest : public testing::Test {
  protected:
    ShellLifecycleTest() {
        CalcAxisDeg();
        FUNCTbl = FUNC::create("FT");
        PARMTbl = PARM::create("PT");
        createDesktop(40, 30);
        desktopSurface().setBackgroundColour(background);
        desktopSurface().repaint();
        setWindowsDirectory(windows.path().string());
        fileName = "zelmora.m3d";
        macroFileGiven = false;
        shellHooks.font = &font;
    }
    ~ShellLifecycleTest() override {
        setLoopSettings(LoopSettings{});
        shellHooks.font = nullptr;
        FUNCTbl.reset();
        PARMTbl.reset();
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
    Font font;
};

TEST_F(ShellLifecycleTest, StepsDrawOnTheDesktopAndShutDownWipesThem) {
    WindowRecord* window = nullptr;
    std::vector<uint32_t> drawnPixel;
    run("!RECTANGLE(10,10,20,20)", 2, [&] {
        window = &mainWindow();
        drawnPixel.push_back(desktopSurface().pixel(15, 15));
        EXPECT_EQ(window->timers.count(1), 1u);
        EXPECT_EQ(MaxX, 40);
        EXPECT_EQ(MaxY, 30);
        EXPECT_EQ(linesInMacro, 1);
    });
    EXPECT_EQ(drawnPixel, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(app.MainWindow, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->timers.empty());
    EXPECT_EQ(ANIMTbl, nullptr);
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
        lines.push_back(std::to_string(processedLine) + ":" + std::to_string(processedCol) + " " +
                        macro);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"2:1 V2=2", "1:1 V1=1"}));
}

} // namespace
