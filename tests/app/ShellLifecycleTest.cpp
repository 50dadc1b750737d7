// The shell in the test's own process: start-up, one step per tick on the desktop, and the
// shut-down that wipes the drawings.
#include "app/zelmora.h"
#include "funclib/funcLib.h"
#include "macro/p3dA.h"
#include "objects3d/project3.h"
#include "platform/Surface.h"
#include "platform/TickLoop.h"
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
        desktop.setBackgroundColour(background);
        desktop.repaint();
        fileName = "zelmora.m3d";
        macroFileGiven = false;
    }
    ~ShellLifecycleTest() override {
        FUNCTbl.reset();
        PARMTbl.reset();
    }

    // Runs the shell for `ticks` ticks as the program does; `afterTick` sees each tick.
    void run(const std::string& macroText, uint64_t ticks, const std::function<void()>& afterTick) {
        windows.write("zelmora.m3d", macroText);
        Shell shell(desktop, *frontend, font, windows.path().string());
        shell.start();
        TickSettings settings;
        settings.tickLimit = ticks;
        runTicks(*frontend, desktop, settings, [&] {
            shell.tick();
            afterTick();
        });
        shell.close();
    }

    TempFolder windows;
    Surface desktop{40, 30};
    std::unique_ptr<Frontend> frontend = makeHeadlessFrontend();
    Font font;
};

TEST_F(ShellLifecycleTest, StepsDrawOnTheDesktopAndShutDownWipesThem) {
    std::vector<uint32_t> drawnPixel;
    run("!RECTANGLE(10,10,20,20)", 2, [&] {
        drawnPixel.push_back(desktop.pixel(15, 15));
        EXPECT_EQ(MaxX, 40);
        EXPECT_EQ(MaxY, 30);
        EXPECT_EQ(linesInMacro, 1);
    });
    EXPECT_EQ(drawnPixel, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(ANIMTbl, nullptr);
    EXPECT_EQ(desktop.pixel(15, 15), background);
    EXPECT_EQ(desktop.pixel(10, 10), background);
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
