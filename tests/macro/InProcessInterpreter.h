// An animation in the test's own process on a small desktop, its object files in memory;
// macro errors are collected.
#pragma once

#include "macro/p3dA.h"
#include "platform/User.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class InProcessInterpreter : public testing::Test {
  protected:
    void SetUp() override {
        createDesktop(64, 48);
        dc = GetDC(GetDesktopWindow());
    }

    void TearDown() override {
        animation.reset();
        ReleaseDC(GetDesktopWindow(), dc);
    }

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

    StepResult step() { return animation->step(dc); }

    HDC dc = nullptr;
    MemoryFiles files;
    std::unique_ptr<Animation> animation;
    std::vector<std::string> errors;
};
