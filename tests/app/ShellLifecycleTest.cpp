// The shell in the test's own process: start-up, one step per tick on the desktop, and the
// shut-down that wipes the drawings.
#include "app/Shell.h"
#include "platform/Surface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t background = 0x102030;

class ShellLifecycleTest : public testing::Test {
  protected:
    ShellLifecycleTest() {
        desktop.setBackgroundColour(background);
        desktop.repaint();
    }

    // Runs the shell for `ticks` ticks as the program does; `afterTick` sees each tick and the
    // animation.
    void run(const std::string& macroText, uint64_t ticks,
             const std::function<void(const Animation&)>& afterTick) {
        windows.write("zelmora.m3d", macroText);
        Shell shell(desktop, *frontend, font, windows.path().string(), MacroChoice{}, 1,
                    ShellHooks{});
        shell.start();
        for (uint64_t tick = 0; tick < ticks; ++tick) {
            shell.tick();
            afterTick(*shell.animation());
        }
        shell.close();
    }

    TempFolder windows;
    Surface desktop{40, 30};
    std::unique_ptr<Frontend> frontend = makeHeadlessFrontend();
    Font font;
};

TEST_F(ShellLifecycleTest, StepsDrawOnTheDesktopAndShutDownWipesThem) {
    std::vector<uint32_t> drawnPixel;
    run("!RECTANGLE(10,10,20,20)", 2, [&](const Animation& animation) {
        drawnPixel.push_back(desktop.pixel(15, 15));
        EXPECT_EQ(animation.projection().width, 40);
        EXPECT_EQ(animation.projection().height, 30);
        EXPECT_EQ(animation.lineCount(), 1);
    });
    EXPECT_EQ(drawnPixel, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(desktop.pixel(15, 15), background);
    EXPECT_EQ(desktop.pixel(10, 10), background);
}

TEST_F(ShellLifecycleTest, MacroStartsOnLineOneColumnOne) {
    std::vector<std::string> lines;
    run("V1=1\nV2=2\n", 2, [&](const Animation& animation) {
        lines.push_back(std::to_string(animation.line()) + ":" +
                        std::to_string(animation.column()) + " " +
                        std::string(animation.currentLine()));
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"2:1 V2=2", "1:1 V1=1"}));
}

} // namespace
