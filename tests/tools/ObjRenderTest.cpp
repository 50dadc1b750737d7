// render: a still through the program's own projection, as the object library paints it.
#include "ToolTestSupport.h"
#include "platform/Png.h"

namespace {

// Holds a decoded PNG as rows of `width` values. Each pixel is compared whole against 24-bit
// colours such as `white` and `black`, the same form the --colour and --background hex values
// take.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // Reads row-major at y * width + x; vector::at throws std::out_of_range when that index passes
    // the end.
    uint32_t at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
    // Counts exact matches only. When black and white together make up every pixel, this also
    // shows that no third shade was painted.
    int count(uint32_t rgb) const {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), rgb));
    }
};

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;

class RenderTest : public ToolTest {
  protected:
    // Runs before every test. It builds a one-line object from (0, 0, 0) to (100, 0, 0) into
    // segment.3d2, the file each render call draws.
    void SetUp() override {
        succeed({"build", write("segment.txt", "simple\npoints 2\n0 0 0\n100 0 0\nlines 1\n1 2\n"),
                 path("segment.3d2")});
    }
    // Options follow the object and picture paths. A failed PNG read is only recorded with EXPECT,
    // so a picture is still returned.
    Picture render(const std::vector<std::string>& options) const {
        std::vector<std::string> arguments{"render", path("segment.3d2"), path("out.png")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        succeed(arguments);
        Picture picture;
        EXPECT_TRUE(readPng(path("out.png"), picture.width, picture.height, picture.pixels));
        return picture;
    }
};

// On 640 x 480 the segment runs from (320, 240) to (365, 274), its last pixel left out.
TEST_F(RenderTest, DrawsBlackOnWhiteThroughTheParallelProjection) {
    const Picture picture = render({});
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    EXPECT_EQ(picture.at(320, 240), black);
    EXPECT_EQ(picture.at(365, 274), white);
    // The 45 black pixels and the white count below add up to all 640 × 480 = 307200, so no other
    // colour appears.
    EXPECT_EQ(picture.count(black), 45);
    EXPECT_EQ(picture.count(white), 640 * 480 - 45);
}

TEST_F(RenderTest, PerspectiveShowsTheFrontView) {
    const Picture picture = render({"--perspective"});
    EXPECT_EQ(picture.at(320, 240), black);
    EXPECT_EQ(picture.at(383, 240), black);
    // 64 black pixels match a run from x 320 through 383 inclusive, both of whose ends are checked
    // above.
    EXPECT_EQ(picture.count(black), 64);
}

// Turned about its centroid (50, 0, 0), the segment runs along y: from (365, 240) to (320, 274)
// on the screen, one end drawn and one left out.
TEST_F(RenderTest, TurnsAboutTheCentroid) {
    const Picture picture = render({"--turn", "z:90"});
    EXPECT_EQ(picture.count(black), 45);
    // Compares two booleans, so it passes when exactly one end pixel is black, whichever end that
    // is.
    EXPECT_NE(picture.at(365, 240) == black, picture.at(320, 274) == black);
    // Two 45° turns about z must give the same pixels as one 90° turn, so repeated --turn options
    // add up.
    EXPECT_EQ(render({"--turn", "z:45", "--turn", "z:45"}).pixels, picture.pixels);
}

TEST_F(RenderTest, ColoursAndSizeAreChosen) {
    const Picture picture =
        render({"--size", "100x50", "--colour", "ff0000", "--background", "#000000"});
    ASSERT_EQ(picture.width, 100);
    ASSERT_EQ(picture.height, 50);
    EXPECT_EQ(picture.at(50, 25), 0xFF0000u);
    EXPECT_EQ(picture.count(0xFF0000), 7); // to (57.07, 27.94) rounded
    // The background colour fills the rest: 100 × 50 = 5000 pixels less the 7 red ones.
    EXPECT_EQ(picture.count(black), 100 * 50 - 7);
}

TEST_F(RenderTest, ACompoundObjectDrawsEveryChild) {
    // Both children are the same segment, so their pixels coincide and the count stays at the
    // single segment's 45.
    succeed({"compound", path("pair.3ds"), path("segment.3d2"), path("segment.3d2")});
    succeed({"render", path("pair.3ds"), path("pair.png")});
    Picture picture;
    ASSERT_TRUE(readPng(path("pair.png"), picture.width, picture.height, picture.pixels));
    EXPECT_EQ(picture.count(black), 45);
}

TEST_F(RenderTest, AnUnwritablePictureIsNamed) {
    // Exit code 1 and a message naming the picture path. The folder "nowhere" is never created.
    expectRefusal({"render", path("segment.3d2"), path("nowhere/out.png")}, 1,
                  {path("nowhere/out.png") + ": cannot write"});
}

} // namespace
