// What the desktop shows under the drawings: a colour or a centred wallpaper, and both are put
// back by the shut-down repaint.
#include "platform/Surface.h"
#include "support/MacroRun.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

namespace {

// The desktop is 20x10 in 336699 with a line along y 5. Pixel 0 shows the background, and index
// 5*20+3, column 3 of row 5, lies on the line.
TEST(DesktopOptions, BackgroundColourLiesUnderTheDrawings) {
    MacroRun macro;
    const std::string png = macro.folder().file("out.png");
    const ProgramRun run = macro.run("!LINE(0,5,20,5)", 1,
                                     {"--size", "20x10", "--background", "336699", "--png", png});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    int width = 0;
    int height = 0;
    const auto pixels = pngPixels(png, width, height);
    ASSERT_EQ(width, 20);
    EXPECT_EQ(pixels[0], 0x336699u);
    EXPECT_EQ(pixels[5 * 20 + 3], 0x000000u); // the line, in the fresh black pen
}

TEST(DesktopOptions, WallpaperIsCentredOnTheBackground) {
    MacroRun macro;
    // A 2x2 red picture goes on a 6x4 green desktop. Centred, it covers columns 2 to 3 ((6-2)/2 =
    // 2) and rows 1 to 2 ((4-2)/2 = 1), so column 4 is green again.
    Surface picture(2, 2, 0xFF0000);
    picture.repaint();
    const std::string wallpaper = macro.folder().file("wall.png");
    ASSERT_TRUE(writePng(wallpaper, picture));
    const std::string png = macro.folder().file("out.png");
    const ProgramRun run = macro.run(
        "", 1, {"--size", "6x4", "--background", "00ff00", "--wallpaper", wallpaper, "--png", png});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    int width = 0;
    int height = 0;
    const auto pixels = pngPixels(png, width, height);
    EXPECT_EQ(pixels[0], 0x00FF00u);
    EXPECT_EQ(pixels[1 * 6 + 2], 0xFF0000u);
    EXPECT_EQ(pixels[2 * 6 + 3], 0xFF0000u);
    EXPECT_EQ(pixels[2 * 6 + 4], 0x00FF00u);
}

TEST(DesktopOptions, BadValuesAreCommandLineErrors) {
    MacroRun macro;
    macro.file("not.png", "no picture");
    // Each case gives one option a bad value: a colour of five digits, a colour that is not hex, a
    // missing wallpaper, a wallpaper that is not a PNG, and a width of 16385.
    const std::vector<std::vector<std::string>> cases = {
        {"--background", "12345"},
        {"--background", "zzzzzz"},
        {"--wallpaper", macro.folder().file("missing.png")},
        {"--wallpaper", macro.folder().file("not.png")},
        {"--size", "16385x10"},
    };
    for (const auto& arguments : cases) {
        const ProgramRun run = macro.run("P", 1, arguments);
        // Exit code 2 marks a command-line error. The message must name the option, and an empty
        // step trace shows the macro never ran.
        EXPECT_EQ(run.exitCode, 2) << arguments[0] << " " << arguments[1];
        EXPECT_NE(run.errors.find(arguments[0]), std::string::npos) << run.errors;
        EXPECT_TRUE(linesStartingWith(run.trace, "step").empty());
    }
}

} // namespace
