/*
 * Checks a Canvas's starting state, that pen colours reach the pixels as RGB values, and that an
 * observer is told of each drawing call with its arguments as given. The line helper draws a short
 * line and reads its first pixel back.
 */
#include "TestPicture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Draws a line from (0,y) to (2,y) and reads back its first pixel as the pen colour in use.
uint32_t lineColour(TestPicture& picture, int y) {
    picture.canvas.moveTo(0, static_cast<int16_t>(y));
    picture.canvas.lineTo(2, static_cast<int16_t>(y));
    return picture.surface.pixel(0, y);
}

TEST(Canvas, StartsWithBlackPenWhiteBrushAtTheOrigin) {
    TestPicture picture(4, 4);
    EXPECT_EQ(picture.canvas.position(), (CanvasPoint{0, 0}));
    EXPECT_EQ(picture.canvas.pen(), blackRgb);
    EXPECT_EQ(lineColour(picture, 1), 0x000000u);
    picture.canvas.rectangle(0, 0, 4, 4);
    // Pixel (1,1) lies inside the 4x4 rectangle's outline, so it shows the brush.
    EXPECT_EQ(picture.surface.pixel(1, 1), 0xFFFFFFu);
}

TEST(Canvas, EachFreshCanvasHasTheDefaults) {
    TestPicture picture(4, 4);
    picture.canvas.setPen(whiteRgb);
    picture.canvas.moveTo(3, 3);
    // A second Canvas on the same surface and font still starts at the origin with a black pen, so
    // position and pen are kept per Canvas object.
    Canvas second(picture.surface, picture.font);
    EXPECT_EQ(second.position(), (CanvasPoint{0, 0}));
    EXPECT_EQ(second.pen(), blackRgb);
}

TEST(Pens, DrawTheirColourAsRgbPixels) {
    TestPicture picture(4, 4);
    // rgbOf packs red, green and blue as 0xRRGGBB: 0x12, 0x34, 0x56 gives 0x123456.
    picture.canvas.setPen(rgbOf(0x12, 0x34, 0x56));
    EXPECT_EQ(picture.canvas.pen(), 0x123456u);
    EXPECT_EQ(lineColour(picture, 2), 0x123456u);
    // makePen changes the drawing colour just as setPen does.
    picture.canvas.makePen(rgbOf(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(lineColour(picture, 3), 0xABCDEFu);
}

// Writes one line per call, in call order, so the test can compare the whole sequence as one
// string.
class RecordingObserver : public CanvasObserver {
  public:
    void createPen(uint8_t red, uint8_t green, uint8_t blue) override {
        // The unary + promotes each uint8_t to int, so it prints as a number rather than a
        // character.
        calls << "CreatePen " << +red << " " << +green << " " << +blue << "\n";
    }
    void moveTo(int16_t x, int16_t y) override { calls << "MoveTo " << x << " " << y << "\n"; }
    void lineTo(int16_t x, int16_t y) override { calls << "LineTo " << x << " " << y << "\n"; }
    void ellipse(int16_t left, int16_t top, int16_t right, int16_t bottom) override {
        calls << "Ellipse " << left << " " << top << " " << right << " " << bottom << "\n";
    }
    void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) override {
        calls << "Rectangle " << left << " " << top << " " << right << " " << bottom << "\n";
    }
    void textOut(int16_t x, int16_t y, std::string_view text) override {
        calls << "TextOut " << x << " " << y << " \"" << text << "\"\n";
    }
    std::ostringstream calls;
};

// A pen set for show and hide is no pen made: the observer sees only made ones.
TEST(Observer, SeesEveryDrawingCallWithItsArguments) {
    RecordingObserver observer;
    TestPicture picture(8, 8, &observer);
    picture.canvas.makePen(rgbOf(10, 20, 30));
    picture.canvas.setPen(whiteRgb);
    // The observer gets coordinates as given: unclipped, at the int16_t ends, and with the
    // ellipse's corners still swapped.
    picture.canvas.moveTo(-5, 300);
    picture.canvas.lineTo(32767, -32768);
    picture.canvas.ellipse(9, 8, 1, 2);
    picture.canvas.rectangle(1, 2, 3, 4);
    picture.canvas.text(-1, 2, "Hi");
    EXPECT_EQ(observer.calls.str(), "CreatePen 10 20 30\n"
                                    "MoveTo -5 300\n"
                                    "LineTo 32767 -32768\n"
                                    "Ellipse 9 8 1 2\n"
                                    "Rectangle 1 2 3 4\n"
                                    "TextOut -1 2 \"Hi\"\n");
}

} // namespace
