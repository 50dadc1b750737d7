// An animation in the test's own process on a small desktop, its object files in memory;
// macro errors are collected.
#pragma once

#include "macro/Animation.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class InProcessInterpreter : public testing::Test {
  protected:
    void TearDown() override { animation.reset(); }

    // Makes the animation over these numbered lines, as the shell does with a macro file.
    void start(const std::vector<std::pair<int16_t, std::string>>& lines) {
        MacroText text;
        for (const auto& [number, line] : lines) {
            text.store(number, line);
        }
        animation = std::make_unique<Animation>(
            std::move(text),
            AnimationHost{[this](const MacroError& error) { errors.push_back(error.message); },
                          files},
            AnimationSetup{"/windows", 64, 48, 1});
    }
    void start(const std::string& line) { start({{1, line}}); }

    // Each step draws on a fresh canvas, as the shell's ticks do.
    StepResult step() {
        Canvas canvas(desktop, font);
        return animation->step(canvas);
    }

    Surface desktop{64, 48};
    Font font;
    MemoryFiles files;
    std::unique_ptr<Animation> animation;
    std::vector<std::string> errors;
};
