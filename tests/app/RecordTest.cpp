// Recording from the command line: the GIF shows the desktop tick by tick, idle ticks merge,
// and every way the program ends leaves a complete file.
#include "support/MacroRun.h"
#include "support/PngPixels.h"
#include "support/RunningProgram.h"

#include <csignal>
#include <filesystem>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The summary of a decoded GIF that the tests compare against the program's own PNG of its last
// picture.
struct Recording {
    int width = 0;
    int height = 0;
    int frames = 0;
    int totalDelay = 0;          // hundredths of a second
    std::vector<uint32_t> final; // the picture the frames leave, 0x00RRGGBB
};

// Deleter for unique_ptr, so the GIF is closed on every return path of decode. Close errors are
// not reported.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Packs a palette entry the same way as pngPixels, for example red 0x12, green 0x34 and blue 0x56
// become 0x123456.
uint32_t rgb(const GifColorType& colour) {
    return static_cast<uint32_t>(colour.Red) << 16 | static_cast<uint32_t>(colour.Green) << 8 |
           colour.Blue;
}

// Lays every frame over the ones before, as a viewer does.
std::optional<Recording> decode(const std::string& path) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    // DGifSlurp reads every frame into memory. A file that fails to open or is cut short gives
    // nullopt, which the tests treat as an incomplete recording.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) {
        return std::nullopt;
    }
    Recording recording;
    recording.width = gif->SWidth;
    recording.height = gif->SHeight;
    // The canvas starts black (0), so a pixel that no frame covers compares as black.
    recording.final.assign(static_cast<std::size_t>(gif->SWidth * gif->SHeight), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        // DelayTime is in hundredths of a second, so 50 ticks totalling 100 means 2 hundredths per
        // tick.
        recording.totalDelay += control.DelayTime;
        // A frame's own colour map takes precedence over the file's global one.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < image.ImageDesc.Height; ++y) {
            for (int x = 0; x < image.ImageDesc.Width; ++x) {
                const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                // Transparent pixels keep the colour an earlier frame left there. This is how a
                // frame that changes only part of the picture is laid over the ones before it.
                if (index == control.TransparentColor) {
                    continue;
                }
                // The frame sits at Left/Top inside the canvas, so with Top 2, Left 3 and an
                // 80-wide canvas, the frame's first pixel lands at 2 * 80 + 3 = 163.
                const int at =
                    (image.ImageDesc.Top + y) * recording.width + image.ImageDesc.Left + x;
                recording.final[static_cast<std::size_t>(at)] = rgb(map->Colors[index]);
            }
        }
    }
    recording.frames = gif->ImageCount;
    return recording;
}

TEST(Recording, EndsWithTheLastPictureAndMergesIdleTicks) {
    MacroRun macro;
    const std::string gif = macro.folder().file("out.gif");
    const std::string png = macro.folder().file("out.png");
    // One drawing on the first pass, then blanks: every later tick changes nothing.
    const ProgramRun run = macro.run("?0 = V1 [ !RECTANGLE(10,10,60,40) V1=1 ]          ", 50,
                                     {"--size", "80x60", "--record", gif, "--png", png});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto recording = decode(gif);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->width, 80);
    EXPECT_EQ(recording->height, 60);
    // Merged idle ticks must keep their time: 50 ticks at 2 hundredths each make 100, however few
    // frames there are.
    EXPECT_EQ(recording->totalDelay, 2 * 50);
    EXPECT_LE(recording->frames, 3);
    EXPECT_EQ(recording->final, pngPixels(png));
}

TEST(Recording, IsCompleteAfterAMissingCommaEndsTheProgram) {
    MacroRun macro;
    // Twelve zero bytes serve as the segment file that lseg loads before the G command runs.
    macro.file("seg.3d2", std::string(12, '\0'));
    const std::string gif = macro.folder().file("out.gif");
    const ProgramRun run =
        macro.run("!LINE(0,0,30,30) E1 lseg G 1 2 3", 20, {"--size", "40x40", "--record", gif});
    EXPECT_EQ(run.exitCode, 100);
    const auto recording = decode(gif);
    ASSERT_TRUE(recording);
    EXPECT_GE(recording->frames, 1);
}

// The names in the folder that begin with `prefix`.
std::vector<std::string> namesStartingWith(const TempFolder& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 only matches at the start, which makes it a starts-with test.
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(Recording, IsCompleteAfterAnInterruption) {
    TempFolder folder;
    folder.write("zelmora.m3d", "!LINE(0,0,30,30) rx 1 !LINE(30,0,0,30)\n");
    const std::string gif = folder.file("out.gif");
    RunningProgram program({"--display", "none", "--fast", "--size", "40x40", "--windir",
                            folder.path().string(), "--record", gif, "--errors", "--ticks",
                            "1000000000"},
                           {});
    // The rotation without an object reports an error: steps have run, so there is a recording.
    ASSERT_TRUE(eventually([&] { return !program.errors().empty(); }));
    // SIGINT must end the run normally with exit code 0 and leave a GIF that decodes.
    program.signal(SIGINT);
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    EXPECT_TRUE(decode(gif));
}

TEST(Recording, TheNextRunRemovesTheTemporaryFileOfAKilledOne) {
    MacroRun macro;
    macro.file("zelmora.m3d", "!LINE(0,0,30,30) rx 1 !LINE(30,0,0,30)\n");
    const std::string gif = macro.folder().file("out.gif");
    RunningProgram killed({"--display", "none", "--fast", "--size", "40x40", "--windir",
                           macro.folder().path().string(), "--record", gif, "--errors", "--ticks",
                           "1000000000"},
                          {});
    // Once a step has reported its error, the recording's temporary file is there.
    ASSERT_TRUE(eventually([&] { return !killed.errors().empty(); }));
    killed.signal(SIGKILL);
    // A killed process has no exit status, so exitCode is empty. The one name beginning with
    // out.gif is the unfinished recording's temporary file.
    EXPECT_EQ(killed.exitCode(), std::nullopt);
    ASSERT_EQ(namesStartingWith(macro.folder(), "out.gif").size(), 1u);

    const ProgramRun next = macro.runFolder(3, {"--size", "40x40", "--record", gif});
    EXPECT_EQ(next.exitCode, 0) << next.errors;
    // Afterwards only the finished out.gif is left, so the new run removed the killed run's
    // leftover.
    EXPECT_EQ(namesStartingWith(macro.folder(), "out.gif"), std::vector<std::string>{"out.gif"});
    EXPECT_TRUE(decode(gif));
}

TEST(Recording, AnUnwritablePathIsACommandLineErrorAndAnOldFileStays) {
    MacroRun macro;
    macro.file("old.gif", "keep");
    // A path in a folder that does not exist and a path that names a folder are both refused with
    // exit code 2, and the message mentions --record.
    const ProgramRun missingFolder =
        macro.run("P", 3, {"--record", macro.folder().file("no/such/out.gif")});
    EXPECT_EQ(missingFolder.exitCode, 2);
    EXPECT_NE(missingFolder.errors.find("--record"), std::string::npos);
    std::filesystem::create_directory(macro.folder().path() / "taken.gif");
    const ProgramRun intoFolder = macro.run("P", 3, {"--record", macro.folder().file("taken.gif")});
    EXPECT_EQ(intoFolder.exitCode, 2);
    // old.gif beside the refused targets keeps its content.
    EXPECT_EQ(macro.folder().read("old.gif"), "keep");
}

} // namespace
