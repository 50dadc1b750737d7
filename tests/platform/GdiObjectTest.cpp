/*
 * Tests the device-context and GDI object emulation behind GdiCanvas. A fresh context starts with
 * a black pen, a white brush and its position at the origin, and SelectObject swaps pens and
 * brushes separately, answering the previous one of the same kind. DeleteObject refuses stock,
 * null and already deleted objects, and a pen deleted while selected keeps working until every
 * context holding it replaces it or is released. Null contexts make every call fail without
 * drawing, and an installed GdiObserver sees each drawing call with its raw arguments until it is
 * removed.
 */
#include "GdiCanvas.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Draws a short horizontal line starting at (0, y) and reads back its first pixel, which therefore
// holds the selected pen's colour; it also moves the current position and overwrites the start of
// row y.
uint32_t lineColour(GdiCanvas& canvas, int y) {
    MoveTo(canvas.dc, 0, static_cast<int16_t>(y));
    LineTo(canvas.dc, 2, static_cast<int16_t>(y));
    return canvas.surface.pixel(0, y);
}

TEST(DeviceContext, StartsWithBlackPenWhiteBrushAtTheOrigin) {
    GdiCanvas canvas(4, 4);
    // MoveTo answers the position it left, which is 0 for the origin.
    EXPECT_EQ(MoveTo(canvas.dc, 1, 1), 0u);
    EXPECT_EQ(lineColour(canvas, 1), 0x000000u);
    // Pixel (1, 1) lies inside the rectangle's border, so it shows the brush rather than the pen.
    Rectangle(canvas.dc, 0, 0, 4, 4);
    EXPECT_EQ(canvas.surface.pixel(1, 1), 0xFFFFFFu);
}

TEST(DeviceContext, EachFreshContextHasTheDefaults) {
    GdiCanvas canvas(4, 4);
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    MoveTo(canvas.dc, 3, 3);
    HDC second = createDeviceContext(canvas.surface);
    // The first context moved to (3, 3) and chose the white pen, yet the second still starts at
    // the origin with the black pen: this state belongs to each context, not to the surface.
    EXPECT_EQ(MoveTo(second, 0, 0), 0u);
    EXPECT_EQ(SelectObject(second, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    releaseDeviceContext(second);
}

TEST(Pens, CreatePenDrawsItsColourAsRgbPixels) {
    GdiCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x12, 0x34, 0x56));
    ASSERT_NE(pen, nullptr);
    SelectObject(canvas.dc, pen);
    EXPECT_EQ(lineColour(canvas, 2), 0x123456u);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Pens, SelectObjectAnswersThePreviousObjectOfItsKind) {
    GdiCanvas canvas(4, 4);
    HGDIOBJ blackPen = GetStockObject(BLACK_PEN);
    HGDIOBJ whitePen = GetStockObject(WHITE_PEN);
    HGDIOBJ whiteBrush = GetStockObject(WHITE_BRUSH);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    EXPECT_EQ(SelectObject(canvas.dc, red), blackPen);
    EXPECT_EQ(SelectObject(canvas.dc, whitePen), red);
    // Brushes have their own slot: selecting the white brush answers the default white brush, and
    // the white pen stays selected, as the next line shows.
    EXPECT_EQ(SelectObject(canvas.dc, whiteBrush), whiteBrush); // brushes apart from pens
    EXPECT_EQ(lineColour(canvas, 0), 0xFFFFFFu);
    // A null object or a null context changes nothing and answers null.
    EXPECT_EQ(SelectObject(canvas.dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, red), nullptr);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(Pens, StockAndNullObjectsAreNotDeleted) {
    EXPECT_FALSE(DeleteObject(nullptr));
    for (int stock : {BLACK_PEN, WHITE_PEN, WHITE_BRUSH}) {
        ASSERT_NE(GetStockObject(stock), nullptr);
        EXPECT_FALSE(DeleteObject(GetStockObject(stock)));
    }
    // An unknown stock number gives null.
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(Pens, ADeletedPenIsGoneForGood) {
    GdiCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    // Selecting a deleted handle fails, and the default black pen stays in place.
    EXPECT_EQ(SelectObject(canvas.dc, pen), nullptr);
    EXPECT_EQ(lineColour(canvas, 0), 0x000000u);
}

// A pen deleted while selected keeps drawing where it is selected and is freed when it is
// replaced there (the sanitizer run checks that nothing then touches it).
TEST(Pens, APenDeletedWhileSelectedLivesUntilReplaced) {
    GdiCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    SelectObject(canvas.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    // The deleted pen still draws blue here, and a second DeleteObject on it answers false.
    EXPECT_EQ(lineColour(canvas, 0), 0x0000FFu);
    EXPECT_FALSE(DeleteObject(pen));
    // Replacing it answers the deleted pen's handle; from here on nothing may use it.
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_PEN)), pen);
    EXPECT_EQ(lineColour(canvas, 1), 0xFFFFFFu);
}

TEST(Pens, APenDeletedWhileSelectedInTwoContextsLivesUntilBothLetGo) {
    GdiCanvas canvas(4, 4);
    HDC second = createDeviceContext(canvas.surface);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    SelectObject(canvas.dc, pen);
    SelectObject(second, pen);
    EXPECT_TRUE(DeleteObject(pen));
    // Releasing one context drops only its hold; the other context still draws green.
    releaseDeviceContext(second);
    EXPECT_EQ(lineColour(canvas, 0), 0x00FF00u);
    // Replacing the pen in the last context that holds it lets it go.
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
}

TEST(Pens, APenDeletedWhileSelectedIsFreedWithItsContext) {
    Surface surface(4, 4);
    HDC dc = createDeviceContext(surface);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    SelectObject(dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    // Here no SelectObject replaces the pen, so releasing the context is the last hold on it.
    releaseDeviceContext(dc); // the leak check of the sanitizer run sees it freed
}

TEST(NullContext, DrawsNothingAndFails) {
    EXPECT_EQ(MoveTo(nullptr, 1, 1), 0u);
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 2, 2));
    EXPECT_FALSE(Ellipse(nullptr, 0, 0, 2, 2));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "a", 1));
    // Releasing a null context is accepted and does nothing.
    releaseDeviceContext(nullptr);
}

// Writes each call as one text line, so a test can compare the whole sequence with one string.
class RecordingObserver : public GdiObserver {
  public:
    void createPen(uint8_t red, uint8_t green, uint8_t blue) override {
        // The unary plus prints the bytes as numbers, not as characters.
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

TEST(Observer, SeesEveryDrawingCallWithItsArguments) {
    GdiCanvas canvas(8, 8);
    RecordingObserver observer;
    setGdiObserver(&observer);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(10, 20, 30));
    // Coordinates outside the 8 × 8 surface, the ends of the 16-bit range and an ellipse with
    // swapped corners all reach the observer unchanged.
    MoveTo(canvas.dc, -5, 300);
    LineTo(canvas.dc, 32767, -32768);
    Ellipse(canvas.dc, 9, 8, 1, 2);
    Rectangle(canvas.dc, 1, 2, 3, 4);
    // Only the first 2 characters, "Hi", are drawn and reported.
    TextOut(canvas.dc, -1, 2, "Hi there", 2);
    // Calls after removal, this LineTo and the DeleteObject, are not recorded.
    setGdiObserver(nullptr);
    LineTo(canvas.dc, 0, 0);
    DeleteObject(pen);
    EXPECT_EQ(observer.calls.str(), "CreatePen 10 20 30\n"
                                    "MoveTo -5 300\n"
                                    "LineTo 32767 -32768\n"
                                    "Ellipse 9 8 1 2\n"
                                    "Rectangle 1 2 3 4\n"
                                    "TextOut -1 2 \"Hi\"\n");
}

} // namespace
