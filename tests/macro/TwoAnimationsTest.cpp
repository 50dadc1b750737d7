// Two animations in one process, stepped in turn: each sees and draws exactly what it would alone.
#include "macro/Animation.h"
#include "objects3d/Real48.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// An object file of a segment from the origin along x.
std::string segmentFile(Real length) {
    // Each of the ten values is encoded as a Real48 and appended in order, so the file is ten
    // encodings back to back.
    std::string bytes;
    for (const Real value : {2.0, 0.0, 0.0, 0.0, length, 0.0, 0.0, 1.0, 1.0, 2.0}) {
        const Real48 encoded = encodeReal48(value);
        bytes.append(encoded.begin(), encoded.end());
    }
    return bytes;
}

// The events of one animation: each step with its cursor, the drawing calls and the errors.
class EventLog : public CanvasObserver {
  public:
    void createPen(uint8_t r, uint8_t g, uint8_t b) override { add("pen", r, g, b); }
    void moveTo(int16_t x, int16_t y) override { add("move", x, y); }
    void lineTo(int16_t x, int16_t y) override { add("line", x, y); }
    void ellipse(int16_t l, int16_t t, int16_t r, int16_t b) override {
        add("ellipse", l, t, r, b);
    }
    void rectangle(int16_t l, int16_t t, int16_t r, int16_t b) override {
        add("rectangle", l, t, r, b);
    }
    void textOut(int16_t x, int16_t y, std::string_view text) override {
        add("text", x, y);
        // The text goes after the coordinates, on the same event line.
        events.back() += " " + std::string(text);
    }

    // Appends a blank and the decimal text of each number, so add("move", 3, 4) gives "move 3 4";
    // colour bytes go through integer promotion and print as numbers, not characters.
    template <typename... Numbers>
    void add(const char* event, Numbers... numbers) {
        std::string line = event;
        ((line += ' ', line += std::to_string(numbers)), ...);
        events.push_back(line);
    }

    std::vector<std::string> events;
};

// One animation with its own surface, files and log.
class SteppedAnimation {
  public:
    // Both object files are written before the animation exists, so any load by a macro finds
    // them.
    SteppedAnimation(const std::string& macro, uint16_t width, uint16_t height, uint64_t seed)
        : surface(width, height) {
        files.add("/windows/seg.3d2", segmentFile(100));
        files.add("/windows/long.3d2", segmentFile(300));
        animation = std::make_unique<Animation>(
            MacroText::fromBytes(macro),
            AnimationHost{[this](const MacroError& error) { log.add(error.message.c_str()); },
                          files},
            AnimationSetup{"/windows", width, height, seed});
    }
    // Copying is deleted because the error callback captures this; a copy's callback would still
    // write into the original's log.
    SteppedAnimation(const SteppedAnimation&) = delete;
    SteppedAnimation& operator=(const SteppedAnimation&) = delete;

    // Each step draws on a fresh canvas, as the shell's ticks do.
    void step() {
        Canvas canvas(surface, font, &log);
        // The cursor is logged before the step and the result after it, so the log shows the order
        // of steps as well as what each one drew.
        log.add("step", animation->line(), animation->column(), animation->characterAtCursor());
        const StepResult result = animation->step(canvas);
        log.add("result", static_cast<int>(result.kind), result.exitCode);
    }

    Surface surface;
    Font font;
    MemoryFiles files;
    EventLog log;
    // Declared last, the animation is destroyed first, before the log its error callback writes
    // to.
    std::unique_ptr<Animation> animation;
};

// Both macros draw and call @RANDOM, so matching logs show that each animation's random sequence
// depends only on its own seed, not on the other's steps.
const std::string first = "E1 lseg #9 P >3 rz 30 P V1=V1+@RANDOM(100) < O1 P\n"
                          "!GOTOXY(5,6) !TEXTOUT('a') Q";
const std::string second =
    "V4=V4+@RANDOM(1000) E2 llong B P ry V3 V3=V3+17 ?V3>40 [ !ELLIPSE(20,20,8,4) |\n"
    "!RECTANGLE(1,1,9,9) ] V4=@RANDOM(1000) E7 P";
constexpr int steps = 400;

TEST(TwoAnimationsTest, InterleavedTickByTickTheyGoAsEachAlone) {
    // Each animation first runs all its steps with nothing between them, as the reference.
    SteppedAnimation firstAlone(first, 320, 200, 11);
    SteppedAnimation secondAlone(second, 200, 300, 12);
    for (int i = 0; i < steps; ++i) {
        firstAlone.step();
    }
    for (int i = 0; i < steps; ++i) {
        secondAlone.step();
    }

    SteppedAnimation firstBeside(first, 320, 200, 11);
    SteppedAnimation secondBeside(second, 200, 300, 12);
    // Fresh animations with the same macros, sizes and seeds are then stepped in turn, one tick
    // each.
    for (int i = 0; i < steps; ++i) {
        firstBeside.step();
        secondBeside.step();
    }

    EXPECT_EQ(firstBeside.log.events, firstAlone.log.events);
    EXPECT_EQ(secondBeside.log.events, secondAlone.log.events);
    EXPECT_EQ(firstBeside.animation->variables(), firstAlone.animation->variables());
    EXPECT_EQ(secondBeside.animation->variables(), secondAlone.animation->variables());
    // The surfaces are compared too, so drawing that reaches the pixels without passing the
    // observer would still be caught.
    EXPECT_EQ(firstBeside.surface.copyOfRows(), firstAlone.surface.copyOfRows());
    EXPECT_EQ(secondBeside.surface.copyOfRows(), secondAlone.surface.copyOfRows());
    // The two macros did differ, and drew, and drew differently.
    EXPECT_NE(firstAlone.log.events, secondAlone.log.events);
    EXPECT_NE(firstAlone.animation->variables()[1], 0);
    EXPECT_NE(secondAlone.animation->variables()[4], 0);
    EXPECT_TRUE(firstAlone.animation->projection().perspective);
}

} // namespace
