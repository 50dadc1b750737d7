/*
 * Records a Surface into a GIF with GifRecorder and decodes the result with giflib to check it
 * tick by tick. The Recording fixture draws through a Canvas on a 16 × 12 surface, hands each
 * changed area to addFrame and saves a copy of the surface per tick. picturesPerTick replays the
 * decoded frames over each other to rebuild the same sequence. The tests cover merging of
 * unchanged ticks, transparency for unchanged pixels, the power-of-two global palette, splitting
 * long delays, finishing with no ticks or in the destructor, writing only on completion, memory
 * sinks, unwritable paths, noise at several palette sizes and reduction of a many-coloured
 * wallpaper.
 */
#include "platform/GifRecorder.h"

#include "platform/ByteSink.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"
#include "support/TempFolder.h"

#include <cstring>
#include <filesystem>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

constexpr uint32_t desktopBlue = 0x123456; // not a pen colour

// Sixteen colours handed to each recorder as drawing colours, which the palette must keep exact.
const std::vector<uint32_t> penColours{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// One image as giflib decodes it, with its graphics control values: the delay in the GIF's units
// and the disposal mode.
struct DecodedFrame {
    int left, top, width, height;
    int delay;
    int disposal;
    int transparentIndex; // NO_TRANSPARENT_COLOR for none
    std::vector<uint8_t> indexes;
};

struct DecodedGif {
    int width = 0, height = 0;
    std::vector<uint32_t> palette;
    std::vector<DecodedFrame> frames;
    // Set when the first image carries the looping application extension with a count of 0.
    bool loopsForever = false;
};

struct GifClose {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

bool isLoopForever(const SavedImage& image) {
    // Checks each pair of neighbouring blocks: an 11-byte NETSCAPE2.0 application block, then a
    // 3-byte sub-block of id 1 and loop count 0, which means looping forever.
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const ExtensionBlock& next = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
            next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0) {
            return true;
        }
    }
    return false;
}

DecodedGif decode(const std::string& path) {
    int error = 0;
    // GifClose closes the file however decode returns.
    std::unique_ptr<GifFileType, GifClose> gif(DGifOpenFileName(path.c_str(), &error));
    DecodedGif decoded;
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path;
        return decoded;
    }
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    // The global table is packed as red, green, blue bytes, the same layout as the colours the
    // tests use.
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        decoded.palette.push_back((static_cast<uint32_t>(c.Red) << 16) |
                                  (static_cast<uint32_t>(c.Green) << 8) | c.Blue);
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        // Each frame must have a graphics control block; its delay, disposal and transparent index
        // go into the decoded frame.
        EXPECT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        const GifImageDesc& desc = image.ImageDesc;
        // Frames must use the global table; no local table is expected.
        EXPECT_EQ(desc.ColorMap, nullptr);
        decoded.frames.push_back(
            {desc.Left, desc.Top, desc.Width, desc.Height, control.DelayTime, control.DisposalMode,
             control.TransparentColor,
             std::vector<uint8_t>(image.RasterBits, image.RasterBits + desc.Width * desc.Height)});
    }
    // Looping is looked for in the first image's extensions only.
    decoded.loopsForever = gif->ImageCount > 0 && isLoopForever(gif->SavedImages[0]);
    return decoded;
}

// The picture at every tick: each frame drawn over the ones before, its transparent pixels
// leaving what was there, and shown for its delay.
std::vector<std::vector<uint32_t>> picturesPerTick(const DecodedGif& gif) {
    // Each pixel starts at a filler value; if the first frame does not cover the whole screen, the
    // filler stays and the comparison with the saved states fails.
    std::vector<uint32_t> screen(static_cast<std::size_t>(gif.width * gif.height), 0xDEAD);
    std::vector<std::vector<uint32_t>> ticks;
    for (const DecodedFrame& frame : gif.frames) {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const uint8_t index = frame.indexes[static_cast<std::size_t>(y * frame.width + x)];
                // giflib's NO_TRANSPARENT_COLOR is -1, which no index from 0 to 255 equals, so
                // frames without transparency paint every pixel.
                if (index != frame.transparentIndex) {
                    screen[static_cast<std::size_t>((frame.top + y) * gif.width + frame.left + x)] =
                        gif.palette[index];
                }
            }
        }
        // Delays must be whole multiples of the recorder's tick so that each frame maps to a whole
        // number of ticks.
        EXPECT_EQ(frame.delay % GifRecorder::tickDelay, 0);
        // A frame of delay d repeats the current picture d / tickDelay times, one entry per tick.
        ticks.insert(ticks.end(), static_cast<std::size_t>(frame.delay / GifRecorder::tickDelay),
                     screen);
    }
    return ticks;
}

std::vector<uint32_t> drawingColours() {
    return penColours; // black and white, the text's colours, are among them
}

class Recording : public testing::Test {
  protected:
    // Canvas is built from surface and font, which are declared before it and so are already
    // constructed.
    Recording() : surface(16, 12, desktopBlue), canvas(surface, font) {}

    // Hands the area changed since the last take to the recorder, then saves the picture this tick
    // must show.
    void tick(GifRecorder& recorder) {
        recorder.addFrame(surface, surface.takeChangedArea());
        states.push_back(surface.copyOfRows());
    }

    TempFolder folder;
    Surface surface;
    Font font;
    Canvas canvas;
    std::vector<std::vector<uint32_t>> states;
};

TEST_F(Recording, FramesReproduceTheDesktopAtEveryTick) {
    const std::string path = folder.file("run.gif");
    {
        GifRecorder recorder(path, surface, drawingColours());
        ASSERT_TRUE(recorder.isOpen());
        canvas.moveTo(1, 1);
        canvas.lineTo(14, 9);
        tick(recorder); // the whole desktop
        tick(recorder); // nothing changed: merged into the frame before
        canvas.rectangle(3, 4, 6, 6);
        canvas.rectangle(3, 4, 6, 6);
        tick(recorder);
        canvas.rectangle(3, 4, 6, 6); // drawn again the same: nothing changed
        tick(recorder);
        surface.repaint();
        tick(recorder);
        surface.repaint();
        tick(recorder);
        EXPECT_TRUE(recorder.finish());
    }
    const DecodedGif gif = decode(path);
    EXPECT_EQ(gif.width, 16);
    EXPECT_EQ(gif.height, 12);
    EXPECT_TRUE(gif.loopsForever);
    // Six ticks make three frames, ticks 1–2, 3–4 and 5–6, each unchanged second tick merged into
    // the frame before.
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(picturesPerTick(gif), states);
    EXPECT_EQ(gif.frames[0].delay, 4);
    EXPECT_EQ(gif.frames[1].delay, 4);
    EXPECT_EQ(gif.frames[2].delay, 4);
    for (const DecodedFrame& frame : gif.frames) {
        EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
    }
    // Only the rectangle changed at the third tick; the repaint took back what was drawn.
    const DecodedFrame& rectangle = gif.frames[1];
    // rectangle(3, 4, 6, 6) leaves out its right and bottom edges, so it covers x 3–5 and y 4–5: a
    // 3 × 2 frame at (3, 4).
    EXPECT_EQ(rectangle.left, 3);
    EXPECT_EQ(rectangle.top, 4);
    EXPECT_EQ(rectangle.width, 3);
    EXPECT_EQ(rectangle.height, 2);
    // The repaint frame is the box of everything drawn: the line from (1, 1) to (14, 9) without
    // its end point spans x 1–13 and y 1–8, 13 × 8, and holds the rectangle.
    EXPECT_EQ(gif.frames[2].width * gif.frames[2].height, 13 * 8);
}

TEST_F(Recording, PixelsAFrameLeavesAsTheyWereAreTransparent) {
    const std::string path = folder.file("run.gif");
    GifRecorder recorder(path, surface, drawingColours());
    tick(recorder);
    surface.setPixel(2, 3, 0xFFFFFF);
    surface.setPixel(9, 3, 0xFFFFFF);
    tick(recorder);
    ASSERT_TRUE(recorder.finish());
    const DecodedGif gif = decode(path);
    ASSERT_EQ(gif.frames.size(), 2u);
    // The first frame has no earlier picture to keep, so it has no transparent entry.
    EXPECT_EQ(gif.frames[0].transparentIndex, NO_TRANSPARENT_COLOR);
    const DecodedFrame& points = gif.frames[1];
    ASSERT_NE(points.transparentIndex, NO_TRANSPARENT_COLOR);
    // The changed area runs from (2, 3) to (9, 3): eight pixels in one row, white at both ends and
    // six unchanged ones between.
    ASSERT_EQ(points.width * points.height, 8);
    EXPECT_EQ(gif.palette[points.indexes.front()], 0xFFFFFFu);
    EXPECT_EQ(gif.palette[points.indexes.back()], 0xFFFFFFu);
    EXPECT_EQ(std::count(points.indexes.begin(), points.indexes.end(), points.transparentIndex), 6);
    EXPECT_EQ(picturesPerTick(gif), states);
}

TEST_F(Recording, IsAGif89aWithAPowerOfTwoPaletteOfEveryColourUsed) {
    const std::string path = folder.file("run.gif");
    GifRecorder recorder(path, surface, drawingColours());
    tick(recorder);
    ASSERT_TRUE(recorder.finish());
    const std::string bytes = folder.read("run.gif");
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    const DecodedGif gif = decode(path);
    // Sixteen pens and the desktop blue are 17 colours, 18 with the transparent entry, so the
    // table rounds up to 32.
    EXPECT_EQ(gif.palette.size(), 32u);
    std::vector<uint32_t> used = penColours;
    used.push_back(desktopBlue);
    for (const uint32_t colour : used) {
        EXPECT_NE(std::find(gif.palette.begin(), gif.palette.end(), colour), gif.palette.end());
    }
}

TEST_F(Recording, LongPausesSplitAtTheLargestDelay) {
    const std::string path = folder.file("run.gif");
    GifRecorder recorder(path, surface, drawingColours());
    constexpr int ticks = 40000;
    for (int i = 0; i < ticks; ++i) {
        recorder.addFrame(surface, surface.takeChangedArea());
    }
    ASSERT_TRUE(recorder.finish());
    const DecodedGif gif = decode(path);
    int total = 0;
    for (const DecodedFrame& frame : gif.frames) {
        // A GIF delay is a 16-bit field, so no frame may exceed 65535.
        EXPECT_LE(frame.delay, 65535);
        total += frame.delay;
    }
    // The surface never changes, so all ticks merge; their total delay passes one frame's limit
    // and takes two frames.
    EXPECT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(total, ticks * GifRecorder::tickDelay);
}

TEST_F(Recording, WithoutTicksHoldsTheDesktopAsItWas) {
    const std::string path = folder.file("run.gif");
    canvas.moveTo(0, 0);
    canvas.lineTo(8, 8);
    GifRecorder recorder(path, surface, drawingColours());
    ASSERT_TRUE(recorder.finish());
    const DecodedGif gif = decode(path);
    ASSERT_EQ(gif.frames.size(), 1u);
    // With no ticks, the single frame shows the surface as it was when the recorder was built, for
    // one tick.
    EXPECT_EQ(picturesPerTick(gif), std::vector<std::vector<uint32_t>>{surface.copyOfRows()});
}

TEST_F(Recording, TheTargetChangesOnlyWhenTheRecordingIsComplete) {
    // An older file at the target must survive until finish.
    const std::string path = folder.write("run.gif", "older recording");
    {
        GifRecorder recorder(path, surface, drawingColours());
        tick(recorder);
        EXPECT_EQ(folder.read("run.gif"), "older recording");
        EXPECT_TRUE(recorder.finish());
        EXPECT_TRUE(recorder.finish()); // again: the same answer, nothing more
    }
    EXPECT_EQ(folder.read("run.gif").substr(0, 6), "GIF89a");
    // Exactly one entry remains in the folder: the finished GIF, with nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(Recording, InMemoryTheSameBytesAsInAFile) {
    const std::string path = folder.file("run.gif");
    std::vector<uint8_t> inMemory;
    {
        GifRecorder toFile(path, surface, drawingColours());
        GifRecorder toMemory(std::make_unique<MemorySink>(inMemory), surface, drawingColours());
        for (const int corner : {2, 9}) {
            surface.setPixel(corner, 3, 0xFFFFFF);
            // The changed area is taken once and given to both recorders, so both see the same
            // change.
            const Rect changed = surface.takeChangedArea();
            toFile.addFrame(surface, changed);
            toMemory.addFrame(surface, changed);
        }
        EXPECT_TRUE(toFile.finish());
        EXPECT_TRUE(toMemory.finish());
    }
    EXPECT_EQ(std::string(inMemory.begin(), inMemory.end()), folder.read("run.gif"));
}

TEST_F(Recording, TheDestructorFinishes) {
    const std::string path = folder.file("run.gif");
    {
        GifRecorder recorder(path, surface, drawingColours());
        tick(recorder);
    }
    // The recorder went out of scope without finish, yet the file decodes with its one frame.
    EXPECT_EQ(decode(path).frames.size(), 1u);
}

TEST_F(Recording, AnUnwritablePathIsReportedAndLeavesNothing) {
    // The folder named in the path does not exist, so the file cannot be created.
    GifRecorder recorder(folder.file("missing/run.gif"), surface, drawingColours());
    EXPECT_FALSE(recorder.isOpen());
    // addFrame is still called after the failed open and must create nothing.
    tick(recorder);
    EXPECT_FALSE(recorder.finish());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Noise over a desktop large enough to fill the compressor's string table many times, in two
// colours (with the background and the transparent entry, the smallest code size), forty, and
// so many that the palette is full; a part of it drawn anew at every tick. Every
// tick's picture comes back.
class NoiseRecording : public testing::TestWithParam<uint32_t> {};

TEST_P(NoiseRecording, ReproducesEveryTick) {
    std::vector<uint32_t> colours;
    // Distinct colours: red counts up as green counts down, so each i gives its own colour.
    for (uint32_t i = 0; i < GetParam(); ++i) {
        colours.push_back((i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF));
    }
    TempFolder folder;
    Surface surface(200, 150);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, colours.size() - 1);
    std::vector<std::vector<uint32_t>> states;
    GifRecorder recorder(folder.file("run.gif"), surface, colours);
    for (int tick = 0; tick < 4; ++tick) {
        // Tick t redraws rows from 30t down and columns 40t to 199 − 10t, so each area shrinks;
        // tick 3 covers x 120–169, y 90–149.
        for (int y = tick * 30; y < 150; ++y) {
            for (int x = tick * 40; x < 200 - tick * 10; ++x) {
                surface.setPixel(x, y, colours[pick(random)]);
            }
        }
        recorder.addFrame(surface, surface.takeChangedArea());
        states.push_back(surface.copyOfRows());
    }
    ASSERT_TRUE(recorder.finish());
    const DecodedGif gif = decode(folder.file("run.gif"));
    ASSERT_EQ(gif.frames.size(), 4u);
    // Even in a full palette, an entry no changed pixel needs leaves the others as they were.
    EXPECT_NE(gif.frames[3].transparentIndex, NO_TRANSPARENT_COLOR);
    EXPECT_EQ(picturesPerTick(gif), states);
}

// PrintToStringParamName names each instance after its colour count.
INSTANTIATE_TEST_SUITE_P(ColourCounts, NoiseRecording, testing::Values(2u, 40u, 255u),
                         testing::PrintToStringParamName());

// Lines drawn, then wiped in black, the first entry, past a white pixel: the wiping frame needs
// black alone, and the entry after it serves as the transparent one as well as white would, so
// the frame codes at the smallest code size with the global colour table and brings no table of
// its own (decode expects none).
TEST(RecordingEntries, AFrameOfTheFirstEntriesNeedsNoColourTableOfItsOwn) {
    TempFolder folder;
    Surface surface(200, 150, 0x000000);
    surface.setPixel(190, 10, 0xFFFFFF);
    Font font;
    Canvas canvas(surface, font);
    std::vector<std::vector<uint32_t>> states;
    GifRecorder recorder(folder.file("run.gif"), surface, penColours);
    // First maroon lines, then the same lines in black, the first pen colour, which wipes them.
    for (const uint32_t pen : {penColours[1], penColours[0]}) {
        canvas.setPen(pen);
        // Twenty-five lines, x = 0, 8, …, 192, each from the top edge to the mirrored point on the
        // bottom edge.
        for (int16_t x = 0; x < 200; x += 8) {
            canvas.moveTo(x, 0);
            canvas.lineTo(static_cast<int16_t>(199 - x), 149);
        }
        recorder.addFrame(surface, surface.takeChangedArea());
        states.push_back(surface.copyOfRows());
    }
    ASSERT_TRUE(recorder.finish());

    const DecodedGif gif = decode(folder.file("run.gif"));
    ASSERT_EQ(gif.frames.size(), 2u);
    // The wiping frame's transparent entry is 1, right after black.
    EXPECT_EQ(gif.frames[1].transparentIndex, 1);
    EXPECT_EQ(picturesPerTick(gif), states);
}

// A wallpaper of 400 colours with 16 pen colours passes 256: the pens stay exact and the
// wallpaper comes close.
TEST(RecordingPalette, AWallpaperOfManyColoursIsReduced) {
    TempFolder folder;
    Surface surface(24, 24, desktopBlue);
    std::vector<uint32_t> wallpaper;
    for (uint32_t y = 0; y < 20; ++y) {
        for (uint32_t x = 0; x < 20; ++x) {
            // x * 12 is computed before the shift, so each channel stays within 0–228, and every
            // (x, y) gives its own colour: 400 in all.
            wallpaper.push_back((x * 12 << 16) | (y * 12 << 8) | ((x + y) * 6));
        }
    }
    // repaint puts the wallpaper onto the surface before the recorder is built.
    surface.setWallpaper(20, 20, wallpaper);
    surface.repaint();
    Font font;
    Canvas canvas(surface, font);
    canvas.setPen(0xFF00FF);
    GifRecorder recorder(folder.file("run.gif"), surface, penColours);
    canvas.moveTo(0, 5);
    canvas.lineTo(24, 5);
    recorder.addFrame(surface, surface.takeChangedArea());
    ASSERT_TRUE(recorder.finish());

    const DecodedGif gif = decode(folder.file("run.gif"));
    EXPECT_EQ(gif.palette.size(), 256u);
    // The recording has one frame, so the first tick holds the whole picture.
    const std::vector<uint32_t> shown = picturesPerTick(gif).at(0);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const uint32_t expected = surface.rows()[i];
        // Pen colours, including any wallpaper pixel that equals one, must come back exactly;
        // every other colour must come within 16 per channel.
        if (std::find(penColours.begin(), penColours.end(), expected) != penColours.end()) {
            ASSERT_EQ(shown[i], expected) << i;
            continue;
        }
        for (int shift : {0, 8, 16}) {
            const int difference = static_cast<int>((shown[i] >> shift) & 0xFF) -
                                   static_cast<int>((expected >> shift) & 0xFF);
            ASSERT_LE(std::abs(difference), 16) << i;
        }
    }
}

} // namespace
