/*
 * Tests writePng and readPng against each other and against files made directly with libpng's
 * simplified API. A written surface must read back as the same 0xRRGGBB values. Writes go through
 * a temporary file: they replace the target whole, get mode 0644 under umask 022, and on failure
 * leave the old file and no stray entry. Reads must turn grey, grey-alpha, RGB, RGBA, BGR and
 * paletted files into RGB, lay transparent pixels over a given matte colour, and leave width,
 * height and pixels untouched when the input is not a complete PNG.
 */
#include "platform/Png.h"

#include "platform/Surface.h"
#include "support/TempFolder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

namespace {

// Writes `bytes` in the given libpng format, to give readPng files of every colour type.
std::string writeTestPng(const TempFolder& folder, const std::string& name, png_uint_32 format,
                         int width, int height, const std::vector<png_byte>& bytes) {
    // The simplified libpng API needs the structure zeroed and its version set before any other
    // field is filled in.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    const std::string path = folder.file(name);
    // A row stride of 0 lets libpng work out the stride from the width and format, and the null
    // colour map is fine because none of these formats is paletted.
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr), 0);
    return path;
}

// Every pixel gets a distinct value so a swapped or shifted pixel is noticed; for example x = 4, y
// = 2 gives 0x10203 * 5 + 0x800000 = 0x850A0F.
Surface patternedSurface() {
    Surface surface(5, 3, 0x000000);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            surface.setPixel(x, y, static_cast<uint32_t>(0x10203 * (x + 1) + 0x400000 * y));
        }
    }
    return surface;
}

TEST(Png, WrittenSurfaceReadsBackPixelForPixel) {
    TempFolder folder;
    const Surface surface = patternedSurface();
    ASSERT_TRUE(writePng(folder.file("out.png"), surface));
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(readPng(folder.file("out.png"), width, height, pixels));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(pixels, surface.copyOfRows());
}

TEST(Png, ReplacesAFileCompletelyAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string target = folder.write("out.png", "old content");
    ASSERT_TRUE(writePng(target, patternedSurface()));
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(readPng(target, width, height, pixels));
    // A single entry left in the folder means the temporary file used for the write is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Png, GetsTheUsualPermissions) {
    TempFolder folder;
    // The umask is fixed so the expected mode is known: 0666 masked by 022 is 0644. It is put back
    // before any assertion can end the test early.
    const mode_t saved = umask(022);
    const bool written = writePng(folder.file("out.png"), patternedSurface());
    umask(saved);
    ASSERT_TRUE(written);
    struct stat status {};
    ASSERT_EQ(stat(folder.file("out.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(Png, AFailedWriteLeavesTheOldFileAndNothingElse) {
    TempFolder folder;
    const std::string target = folder.write("out.png", "old content");
    // A surface with no pixels cannot be written, and the old content must stay as it was.
    EXPECT_FALSE(writePng(target, Surface(0, 0)));
    EXPECT_EQ(folder.read("out.png"), "old content");
    // The folder for this target does not exist, so the write fails without creating anything.
    EXPECT_FALSE(writePng(folder.file("missing/out.png"), patternedSurface()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

struct ColourTypeCase {
    const char* name;
    png_uint_32 format;
    // Both vectors describe one row of two pixels: bytes in the libpng format, and expected in
    // 0xRRGGBB.
    std::vector<png_byte> bytes; // two pixels
    std::vector<uint32_t> expected;
};

class PngColourTypes : public testing::TestWithParam<ColourTypeCase> {};

// Transparent pixels are laid over the matte colour given to readPng (here pure blue).
TEST_P(PngColourTypes, ReadAsRgb) {
    TempFolder folder;
    const ColourTypeCase& c = GetParam();
    const std::string path = writeTestPng(folder, "in.png", c.format, 2, 1, c.bytes);
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // The matte 0x0000FF is why the fully transparent second pixels of GreyAlpha and RgbAlpha come
    // back blue, even though RgbAlpha stores 1, 2, 3 there.
    ASSERT_TRUE(readPng(path, width, height, pixels, 0x0000FF));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(pixels, c.expected);
}

// The Bgr case stores 3, 2, 1 and expects 0x010203, so channel order is taken from the format and
// not from the byte order.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngColourTypes,
    testing::Values(
        ColourTypeCase{"Grey", PNG_FORMAT_GRAY, {0x00, 0x80}, {0x000000, 0x808080}},
        ColourTypeCase{"GreyAlpha", PNG_FORMAT_GA, {0xFF, 0xFF, 0xFF, 0x00}, {0xFFFFFF, 0x0000FF}},
        ColourTypeCase{"Rgb", PNG_FORMAT_RGB, {1, 2, 3, 250, 251, 252}, {0x010203, 0xFAFBFC}},
        ColourTypeCase{
            "RgbAlpha", PNG_FORMAT_RGBA, {9, 8, 7, 255, 1, 2, 3, 0}, {0x090807, 0x0000FF}},
        ColourTypeCase{"Bgr", PNG_FORMAT_BGR, {3, 2, 1, 0, 0, 0}, {0x010203, 0x000000}}),
    [](const testing::TestParamInfo<ColourTypeCase>& info) { return info.param.name; });

TEST(Png, ReadsAPalettedImage) {
    TempFolder folder;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    // Colour map entry 0 is red and entry 1 is blue, so the indexes 1, 0, 1 must read as blue,
    // red, blue.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 2;
    const std::vector<png_byte> colours{0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
    const std::vector<png_byte> indexes{1, 0, 1};
    const std::string path = folder.file("paletted.png");
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, indexes.data(), 0, colours.data()),
              0);
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(readPng(path, width, height, pixels));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0x0000FF}));
}

// The four inputs are a PNG cut in half, plain text, a missing file and a folder.
TEST(Png, RefusesWhatIsNoPngAndLeavesTheOutputsAlone) {
    TempFolder folder;
    const std::string full = folder.file("out.png");
    ASSERT_TRUE(writePng(full, patternedSurface()));
    const std::string bytes = folder.read("out.png");
    const std::string cut = folder.write("cut.png", bytes.substr(0, bytes.size() / 2));
    const std::string text = folder.write("text.png", "not a picture");
    for (const std::string& path :
         {cut, text, folder.file("missing.png"), folder.path().string()}) {
        // The outputs start as 7, 9 and {42} so any write to them on a failed read is seen.
        int width = 7, height = 9;
        std::vector<uint32_t> pixels{42};
        EXPECT_FALSE(readPng(path, width, height, pixels)) << path;
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 9);
        EXPECT_EQ(pixels, std::vector<uint32_t>{42});
    }
}

} // namespace
