/*
 * Starts one private X server for each test suite when Xvfb can be found, and gives each test a
 * fresh probe connection to it; a test is skipped when there is no server. Tests build the
 * program's environment and macro file through the fixture. They then read results either from the
 * screen through the probe or from a PNG the program writes, and the free functions compare and
 * scan those pictures. SetUpTestSuite must run before SetUp and environment(), since both read the
 * shared screen.
 */
#include "frontends/OnVirtualScreen.h"

#include "platform/Png.h"

#include <algorithm>
#include <cstdlib>

// Shared by every test of a suite: made in SetUpTestSuite and released in TearDownTestSuite, and
// null when Xvfb is not on the path.
std::unique_ptr<VirtualScreen> OnVirtualScreen::screen;

// In sanitizer builds: libdbus, which SDL starts, keeps memory of its own until the process
// ends; that is not the program's leak.
std::string leakCheckOptions() {
    const char* given = std::getenv("LSAN_OPTIONS");
    // The caller's own options come first, joined by ':' to the suppressions, so that
    // "detect_leaks=1" becomes "detect_leaks=1:suppressions=...".
    std::string options = given != nullptr ? std::string(given) + ":" : std::string();
    return options + "suppressions=" ZELMORA_SOURCE_DIR
                     "/tests/frontends/leaks-outside.supp:print_suppressions=0";
}

void OnVirtualScreen::SetUpTestSuite() {
    if (VirtualScreen::installed()) {
        screen = std::make_unique<VirtualScreen>(screenWidth, screenHeight);
    }
}

void OnVirtualScreen::TearDownTestSuite() {
    screen.reset();
}

void OnVirtualScreen::SetUp() {
    if (!screen) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // A screen object without a display name means Xvfb ended before reporting one, and the
    // assertion stops the test there.
    ASSERT_TRUE(screen->running()) << "Xvfb did not start";
    screenProbe = std::make_unique<ScreenProbe>(screen->name());
    ASSERT_TRUE(screenProbe->connected());
}

EnvironmentChanges OnVirtualScreen::environment() const {
    // WAYLAND_DISPLAY gets no value and SDL is held to x11, so the program shows on the private
    // server rather than on any session of the host.
    return {{"DISPLAY", screen->name()}, {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", "x11"},  {"SDL_AUDIODRIVER", "dummy"},
            {"ZELMORA_NO_DIALOGS", "1"}, {"LSAN_OPTIONS", leakCheckOptions()}};
}

std::string OnVirtualScreen::macro(const std::string& text) const {
    return windows.write("zelmora.m3d", text);
}

std::optional<WindowId> OnVirtualScreen::windowShowing(int x, int y, uint32_t rgb) const {
    std::optional<WindowId> window;
    const bool shown = eventually([&] {
        window = probe().findWindow("Zelmora");
        if (!window) {
            return false;
        }
        const Picture picture = probe().grabWindow(*window);
        return x < picture.width && y < picture.height && picture.at(x, y) == rgb;
    });
    // When the wait runs out, the last window found is dropped too: a window that never showed the
    // colour counts as not found.
    return shown ? window : std::nullopt;
}

Picture OnVirtualScreen::lastPictureOf(std::vector<std::string> arguments) const {
    const std::string png = windows.file("last.png");
    // The run limits and the macro path go after the caller's arguments, so the run ends by itself
    // and leaves its picture in the test's folder.
    arguments.insert(arguments.end(), {"--ticks", "2", "--png", png, macro(movingMacro)});
    RunningProgram program(arguments, environment());
    EXPECT_EQ(program.exitCode(), 0) << program.errors();
    return readPicture(png);
}

Picture readPicture(const std::string& path) {
    Picture picture;
    if (!readPng(path, picture.width, picture.height, picture.pixels)) {
        return {};
    }
    return picture;
}

std::size_t differingPixels(const Picture& a, const Picture& b) {
    // Pictures of different sizes count as differing in every pixel of the larger one: 4x4 against
    // 2x2 gives 16.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
        return std::max(a.pixels.size(), b.pixels.size());
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return count;
}

int rightmostWhite(const Picture& picture, int y) {
    // Scans from the right, so the first white found is the rightmost one. y must lie inside the
    // picture, because at() does no bounds check; a picture of width 0 gives -1 without reading
    // anything.
    for (int x = picture.width - 1; x >= 0; --x) {
        if (picture.at(x, y) == 0xFFFFFF) {
            return x;
        }
    }
    return -1;
}
