// A fixture for tests that run the program on a private X server: the server lives for the
// suite, each test has a Windows directory of its own with the macro in it.
#pragma once

#include "frontends/VirtualScreen.h"
#include "support/RunningProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

// Draws a white rectangle at (10, 20) ... (109, 79), then a small one on the row band 200 ... 207
// that moves 2 pixels to the right every pass (3 ticks), so that a test can see the program
// tick on.
constexpr char movingMacro[] = "!RECTANGLE(10,20,110,80)\nV1=V1+2\n!RECTANGLE(V1,200,V1+8,208)\n";
constexpr int movingRow = 204;

class OnVirtualScreen : public ::testing::Test {
  public:
    static constexpr int screenWidth = 1024;
    static constexpr int screenHeight = 768;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

  protected:
    void SetUp() override;

    // The environment of a program that shows on the private server and never opens a dialog.
    EnvironmentChanges environment() const;
    std::string macro(const std::string& text) const; // writes zelmora.m3d; returns its path
    // The program's window, once it shows `rgb` at (x, y), which proves that ticks are running;
    // nullopt when it never does.
    std::optional<WindowId> windowShowing(int x, int y, uint32_t rgb) const;
    // The picture two ticks of the moving macro leave, run with these arguments and --png; its
    // size is the desktop's.
    Picture lastPictureOf(std::vector<std::string> arguments) const;
    const std::string& displayName() const { return screen->name(); } // such as ":3"
    const ScreenProbe& probe() const { return *screenProbe; }
    ScreenProbe& probe() { return *screenProbe; }

    TempFolder windows;

  private:
    static std::unique_ptr<VirtualScreen> screen;
    std::unique_ptr<ScreenProbe> screenProbe;
};

// Leak checking of a program under test that shows on a display (sanitizer builds only).
std::string leakCheckOptions();
// The picture of a PNG file; empty when it cannot be read.
Picture readPicture(const std::string& path);
// The largest x of a white pixel in row y; -1 when there is none.
int rightmostWhite(const Picture& picture, int y);
// How many pixels differ; pictures of different sizes differ in all of them.
std::size_t differingPixels(const Picture& a, const Picture& b);
