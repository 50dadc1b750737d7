// Working on a macro in its window: a save starts it again in the same window, its errors lie
// over the window and never in its pictures, and the keys pause, step, speed up, restart,
// save a picture and record.
#include "frontends/OnVirtualScreen.h"
#include "support/PngPixels.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <thread>

using testing::HasSubstr;

namespace {

// A save shows within this bound (the program itself takes about a tenth of a second).
constexpr auto saveShows = std::chrono::seconds(1);

// Polls the condition every 5 ms until it holds or the caller's own bound has passed. The
// condition is always checked at least once, and the deadline is only compared after a failed
// check, so a condition that becomes true just in time still counts.
bool within(std::chrono::steady_clock::duration bound, const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Each test starts the program in a window on the private X server, finds that window and reads
// its pixels and its title back through probe.
class WorkingInAWindow : public OnVirtualScreen {
  protected:
    uint32_t shownAt(WindowId window, int x, int y) const {
        const Picture picture = probe().grabWindow(window);
        // A point outside the grabbed picture, as while the window still has another size, answers
        // 1, which is neither black nor white, so the colour comparisons of these tests fail and
        // their polls go on.
        return x < picture.width && y < picture.height ? picture.at(x, y) : 1;
    }

    // The tick the title shows; -1 when it shows none.
    long tickInTitle(WindowId window) const {
        // The " - " on both sides takes only a number standing between " - tick " and the next " -
        // ": "Zelmora - zelmora.m3d - tick 42 - paused" gives 42, while a title that ends right
        // after the number gives -1.
        static const std::regex tick(" - tick ([0-9]+) - ");
        std::smatch match;
        const std::string title = probe().nameOf(window);
        return std::regex_search(title, match, tick) ? std::stol(match[1]) : -1;
    }
    // Waits with eventually until the window's name contains the text anywhere in it.
    bool titleHas(WindowId window, const std::string& text) const {
        return eventually([&] { return probe().nameOf(window).find(text) != std::string::npos; });
    }
};

TEST_F(WorkingInAWindow, ASaveStartsTheMacroAgainInTheSameWindow) {
    const std::string path = macro("!RECTANGLE(10,20,110,80)\n");
    RunningProgram program({"--watch", path}, environment());
    const std::optional<WindowId> window = windowShowing(50, 50, 0xFFFFFF);
    ASSERT_TRUE(window) << program.errors();

    // Written in place: the desktop is cleared and the new macro draws nothing there.
    {
        // The stream closes at the end of this block, so the new text is on disk before the wait
        // starts; the same file is truncated and refilled, not replaced.
        std::ofstream inPlace(path, std::ios::trunc);
        inPlace << "!RECTANGLE(200,200,210,210)\n";
    }
    // Black at (50, 50) shows that the run started again on a cleared desktop, since the new
    // rectangle lies far from this point.
    EXPECT_TRUE(within(saveShows, [&] { return shownAt(*window, 50, 50) == 0x000000; }));

    // Written beside and renamed over it.
    windows.write("zelmora.m3d.new", "!RECTANGLE(10,20,110,80)\n");
    // The rename puts a new file under the watched path, so the watch has to follow the name and
    // not only the file it first opened.
    std::filesystem::rename(windows.file("zelmora.m3d.new"), path);
    EXPECT_TRUE(within(saveShows, [&] { return shownAt(*window, 50, 50) == 0xFFFFFF; }));
    // The window found by this title is still the first one: the restart opened no second window.
    EXPECT_EQ(probe().findWindow("Zelmora"), window);

    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
}

// Light pixels of text in the rows of the bottom band; the macros here draw nothing there.
bool textInBottomBand(const Picture& picture) {
    // The bottom 56 rows hold the panel; a pixel counts as text only when each of its three
    // channels is 0xC0 or more, which the mask tests in one step.
    for (int y = picture.height - 56; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if ((picture.at(x, y) & 0xC0C0C0) == 0xC0C0C0) {
                return true;
            }
        }
    }
    return false;
}

// Lets unique_ptr close the GIF on every return; the error code of the close is not wanted.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Whether any frame of the recording paints anything but black in the bottom band.
bool recordingPaintsBottomBand(const std::string& path) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    EXPECT_TRUE(gif && DGifSlurp(gif.get()) == GIF_OK) << path;
    // With no file the answer is true, so the caller's EXPECT_FALSE fails as well as the
    // EXPECT_TRUE above.
    if (!gif) {
        return true;
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        // The frame's graphics control block gives its transparent index; pixels of that index
        // leave the frame below showing, so they are not counted.
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        // A frame's own colour map takes precedence over the screen's global one.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < image.ImageDesc.Height; ++y) {
            for (int x = 0; x < image.ImageDesc.Width; ++x) {
                const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                const GifColorType colour = map->Colors[index];
                const bool black = colour.Red == 0 && colour.Green == 0 && colour.Blue == 0;
                // A frame may be smaller than the screen and placed lower, so its row is moved
                // down by ImageDesc.Top before the comparison with the last 56 screen rows;
                // columns need no offset, as every column of the band counts.
                if (image.ImageDesc.Top + y >= gif->SHeight - 56 &&
                    index != control.TransparentColor && !black) {
                    return true;
                }
            }
        }
    }
    return false;
}

TEST_F(WorkingInAWindow, AnErrorLiesOverTheWindowAndNeverInItsPictures) {
    const std::string png = windows.file("last.png");
    const std::string gif = windows.file("run.gif");
    RunningProgram program(
        {"--png", png, "--record", gif, macro("!RECTANGLE(10,20,110,80)\nE1 rq30\n")},
        environment());
    const std::optional<WindowId> window = windowShowing(50, 50, 0xFFFFFF);
    ASSERT_TRUE(window) << program.errors();
    // The error text reaches the window's bottom band while the program runs.
    EXPECT_TRUE(eventually([&] { return textInBottomBand(probe().grabWindow(*window)); }));
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_THAT(program.errors(), HasSubstr("zelmora.m3d:2:4: Invalid object reference"));

    Picture picture;
    ASSERT_TRUE(readPng(png, picture.width, picture.height, picture.pixels));
    // The picture and the recording both come from the run, so neither may carry the text that lay
    // over the window.
    EXPECT_EQ(picture.at(50, 50), 0xFFFFFFu); // the run's own drawing is there
    EXPECT_FALSE(textInBottomBand(picture));
    EXPECT_FALSE(recordingPaintsBottomBand(gif));
}

TEST_F(WorkingInAWindow, AMacroThatCannotBeOpenedIsWaitedForWithTheReasonShown) {
    // No macro file exists yet; with --watch the program still opens its window, shows why it
    // cannot run and waits.
    RunningProgram program({"--watch", windows.file("zelmora.m3d")}, environment());
    std::optional<WindowId> window;
    ASSERT_TRUE(eventually([&] {
        window = probe().findWindow("Zelmora");
        return window && textInBottomBand(probe().grabWindow(*window));
    })) << program.errors();
    EXPECT_TRUE(titleHas(*window, "ended, waiting for a save"));

    // Writes the watched zelmora.m3d, which the waiting program then runs within saveShows.
    macro("!RECTANGLE(10,20,110,80)\n");
    EXPECT_TRUE(within(saveShows, [&] { return shownAt(*window, 50, 50) == 0xFFFFFF; }));
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_THAT(program.errors(), HasSubstr("cannot open the macro file"));
}

TEST_F(WorkingInAWindow, SpacePausesRightStepsOneTickAndTheSpeedShowsInTheTitle) {
    RunningProgram program({macro(movingMacro)}, environment());
    const std::optional<WindowId> window = windowShowing(50, 50, 0xFFFFFF);
    ASSERT_TRUE(window) << program.errors();
    EXPECT_TRUE(titleHas(*window, "Zelmora - zelmora.m3d - tick "));

    probe().pressKeys(*window, {"space"});
    ASSERT_TRUE(titleHas(*window, " - paused"));
    // The tick at which the pause took hold; above 0, so the run has really ticked.
    const long paused = tickInTitle(*window);
    ASSERT_GT(paused, 0);
    probe().pressKeys(*window, {"Right"});
    // One Right advances exactly one tick, and the two periods after it two more, so paused + 3.
    EXPECT_TRUE(eventually([&] { return tickInTitle(*window) == paused + 1; }));
    probe().pressKeys(*window, {"period", "period"});
    EXPECT_TRUE(eventually([&] { return tickInTitle(*window) == paused + 3; }));

    probe().pressKeys(*window, {"plus"});
    // The speed shows as a factor: plus takes 1x to 2x, and two minus take 2x to 1x to 0.5x.
    EXPECT_TRUE(titleHas(*window, " - 2x - paused"));
    probe().pressKeys(*window, {"minus", "minus"});
    EXPECT_TRUE(titleHas(*window, " - 0.5x - paused"));
    // Changing the speed while paused runs no tick.
    EXPECT_EQ(tickInTitle(*window), paused + 3);

    probe().pressKeys(*window, {"space"});
    // Space again resumes, so ticks pass beyond paused + 3 and "paused" leaves the title.
    EXPECT_TRUE(eventually([&] { return tickInTitle(*window) > paused + 3; }));
    EXPECT_THAT(probe().nameOf(*window), testing::Not(HasSubstr("paused")));

    probe().pressKeys(*window, {"Escape"});
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
}

// Paused, the program sleeps until a key comes; a signal still ends it.
TEST_F(WorkingInAWindow, ASignalEndsAPausedRun) {
    RunningProgram program({macro(movingMacro)}, environment());
    const std::optional<WindowId> window = windowShowing(50, 50, 0xFFFFFF);
    ASSERT_TRUE(window) << program.errors();
    probe().pressKeys(*window, {"space"});
    ASSERT_TRUE(titleHas(*window, " - paused"));
    // The signal comes while the program sleeps waiting for a key; exit code 0 shows that it woke
    // and ended normally.
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
}

TEST_F(WorkingInAWindow, RStartsAgainSSavesAPictureAndGRecordsBesideTheMacro) {
    RunningProgram program({macro(movingMacro)}, environment());
    const std::optional<WindowId> window = windowShowing(50, 50, 0xFFFFFF);
    ASSERT_TRUE(window) << program.errors();
    // After more than 60 ticks, tick 0 after R can only come from the restart.
    ASSERT_TRUE(eventually([&] { return tickInTitle(*window) > 60; }));
    probe().pressKeys(*window, {"space"});
    ASSERT_TRUE(titleHas(*window, " - paused"));

    const long tick = tickInTitle(*window);
    // The picture is named after the paused tick and stored beside the macro: tick 73 gives
    // zelmora-tick73.png.
    const std::string picture = windows.file("zelmora-tick" + std::to_string(tick) + ".png");
    probe().pressKeys(*window, {"s"});
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(picture); }));

    const std::string recording = windows.file("zelmora-tick" + std::to_string(tick) + ".gif");
    // G starts recording at the paused tick, the two Right steps give it frames, and G again ends
    // it; the file takes the tick at which the recording started.
    for (const char* key : {"g", "Right", "Right", "g"}) {
        probe().pressKeys(*window, {key});
    }
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(recording); })) << program.errors();

    probe().pressKeys(*window, {"r"});
    EXPECT_TRUE(eventually([&] { return tickInTitle(*window) == 0; }));
    probe().pressKeys(*window, {"Escape"});
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    // Each written file is reported on standard error with its full path.
    EXPECT_THAT(program.errors(), HasSubstr("saved " + picture));
    EXPECT_THAT(program.errors(), HasSubstr("recorded " + recording));
}

// The window loads the encoder's module of the format only when G starts such a recording.
class RecordingAtG : public WorkingInAWindow, public testing::WithParamInterface<const char*> {};

// The same keys as above, but --record-format picks the encoder and the file's extension.
TEST_P(RecordingAtG, WritesTheRecordFormat) {
    const std::string format = GetParam();
    RunningProgram program({"--record-format", format, macro(movingMacro)}, environment());
    const std::optional<WindowId> window = windowShowing(50, 50, 0xFFFFFF);
    ASSERT_TRUE(window) << program.errors();
    probe().pressKeys(*window, {"space"});
    ASSERT_TRUE(titleHas(*window, " - paused"));

    const long tick = tickInTitle(*window);
    const std::string recording =
        windows.file("zelmora-tick" + std::to_string(tick) + "." + format);
    for (const char* key : {"g", "Right", "Right", "g"}) {
        probe().pressKeys(*window, {key});
    }
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(recording); })) << program.errors();
    probe().pressKeys(*window, {"Escape"});
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_THAT(program.errors(), HasSubstr("recorded " + recording));
}

INSTANTIATE_TEST_SUITE_P(Formats, RecordingAtG, testing::Values("webp", "mp4"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The test name ends in the format:
                             // Formats/RecordingAtG.WritesTheRecordFormat/webp.
                             return std::string(info.param);
                         });

} // namespace
