// Pausing, stepping and the speed of a window's playback, and what its title says.
#include "app/Playback.h"

#include "app/ProgressLine.h"

#include <gtest/gtest.h>

namespace {

// Stepping while running banks nothing: after the pause, the two stepOnce calls allow exactly two
// ticks, so the earlier step was dropped rather than saved for later.
TEST(Playback, PausedItTicksOnlyTheStepsAskedFor) {
    Playback playback;
    EXPECT_TRUE(playback.mayTick());
    playback.stepOnce(); // running: nothing to step
    playback.pauseOrResume();
    EXPECT_FALSE(playback.mayTick());
    playback.stepOnce();
    playback.stepOnce();
    for (int step = 0; step < 2; ++step) {
        EXPECT_TRUE(playback.mayTick());
        playback.ticked();
    }
    EXPECT_FALSE(playback.mayTick());
    playback.pauseOrResume();
    EXPECT_TRUE(playback.mayTick());
}

TEST(Playback, SpeedDoublesAndHalvesWithinItsBounds) {
    struct Case {
        int faster;
        int slower;
        int64_t period;
        const char* text;
    };
    // Speed doubles per faster() up to 64x and halves per slower() down to 0.0625x, so six
    // doublings reach the cap and nine stay there, and four halvings reach the floor and seven
    // stay there. Three of each return to 1x.
    for (const Case& c :
         {Case{0, 0, 20000, "1x"}, Case{1, 0, 10000, "2x"}, Case{6, 0, 312, "64x"},
          Case{9, 0, 312, "64x"}, Case{0, 1, 40000, "0.5x"}, Case{0, 4, 320000, "0.0625x"},
          Case{0, 7, 320000, "0.0625x"}, Case{3, 3, 20000, "1x"}}) {
        Playback playback;
        for (int i = 0; i < c.faster; ++i) {
            playback.faster();
        }
        for (int i = 0; i < c.slower; ++i) {
            playback.slower();
        }
        // The period is the given 20000 µs divided by the speed, truncated: 20000 / 64 = 312.5
        // becomes 312, and 20000 * 16 = 320000 at 0.0625x.
        EXPECT_EQ(playback.periodMicroseconds(20000), c.period) << c.text;
        EXPECT_EQ(playback.speedText(), c.text);
    }
}

TEST(WindowTitle, NamesTheMacroTickCursorSpeedAndState) {
    TitleFacts facts{"hello.m3d", 120, 3, 14, "2x", false, false};
    EXPECT_EQ(windowTitle(facts), "Zelmora - hello.m3d - tick 120 - 3:14 - 2x");
    facts.paused = true;
    EXPECT_EQ(windowTitle(facts), "Zelmora - hello.m3d - tick 120 - 3:14 - 2x - paused");
    facts.ended = true;
    // Once ended, the title drops "paused" even though paused is still true, and with the speed
    // cleared it drops the speed part as well.
    facts.speed.clear();
    EXPECT_EQ(windowTitle(facts),
              "Zelmora - hello.m3d - tick 120 - 3:14 - ended, waiting for a save");
}

TEST(ProgressText, SaysTicksSpeedAndRecordingSize) {
    // 2621440 bytes is 2621440 / 1048576 = 2.5 MiB, and 512 bytes is 0.5 KiB. A missing total
    // leaves out "of N", a zero third value leaves out the speed, and a missing size leaves out
    // the recording.
    EXPECT_EQ(progressText(ProgressFacts{1500, 3000, 1000000, 2621440}),
              "zelmora: tick 1500 of 3000, 30.0x real time, recording 2.5 MiB");
    EXPECT_EQ(progressText(ProgressFacts{10, std::nullopt, 0, std::nullopt}), "zelmora: tick 10");
    EXPECT_EQ(progressText(ProgressFacts{10, 20, 0, 512}),
              "zelmora: tick 10 of 20, recording 0.5 KiB");
}

} // namespace
