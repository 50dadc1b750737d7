// The window frontend opened in this process on a private X server: what its keys give, the
// text it shows over the desktop, its help, full screen and its title.
#include "frontends/OnVirtualScreen.h"
#include "platform/Font.h"
#include "platform/SdlFrontend.h"
#include "platform/Surface.h"
#include "platform/TextPanel.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// In sanitizer builds: libdbus, which SDL starts, keeps memory of its own until the process ends;
// that is not the frontend's leak (leaks-outside.supp says the same for the program).
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:libdbus-1.so\n";
}

namespace {

// An environment variable of this process, set while it lives: SDL reads them as it starts.
class EnvironmentVariable {
  public:
    EnvironmentVariable(std::string name, const std::string& value) : name(std::move(name)) {
        const char* old = std::getenv(this->name.c_str());
        if (old != nullptr) {
            before = old;
        }
        ::setenv(this->name.c_str(), value.c_str(), 1);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
    ~EnvironmentVariable() {
        if (before) {
            ::setenv(name.c_str(), before->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

  private:
    std::string name;
    std::optional<std::string> before;
};

constexpr uint32_t background = 0x204060;
constexpr int desktopWidth = 320;
constexpr int desktopHeight = 200;

class WindowControls : public OnVirtualScreen {
  protected:
    void SetUp() override {
        OnVirtualScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        prepareScreen();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        openWindow();
    }

    void TearDown() override { frontend.reset(); }

    // What the screen needs before the window opens.
    virtual void prepareScreen() {}

    // What the window shows, after it has handled its events as the program's loop does.
    Picture shown() {
        frontend->closeRequested();
        return probe().grabWindow(*window);
    }

    std::optional<EnvironmentVariable> display;
    std::optional<EnvironmentVariable> videoDriver;
    Surface desktop{desktopWidth, desktopHeight, background};
    std::unique_ptr<SdlFrontend> frontend;
    std::optional<WindowId> window;

  private:
    void openWindow() {
        display.emplace("DISPLAY", displayName());
        videoDriver.emplace("SDL_VIDEODRIVER", "x11");
        std::string failure;
        frontend = SdlFrontend::open({desktopWidth, desktopHeight, false},
                                     SdlFrontend::Kind::window, failure);
        ASSERT_TRUE(frontend) << failure;
        frontend->present(desktop, desktop.bounds());
        ASSERT_TRUE(eventually([&] {
            window = probe().findWindow("Zelmora");
            if (!window) {
                return false;
            }
            const Picture picture = shown();
            return picture.width == desktopWidth && picture.at(5, 5) == background;
        }));
    }
};

struct KeyCase {
    const char* name;
    std::vector<std::string> keys; // pressed together, released in the reverse order
    std::vector<UserCommand> commands;
};

void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << key.name;
}

class WindowKeys : public WindowControls, public ::testing::WithParamInterface<KeyCase> {};

// G after the keys marks the end: once its command arrives, every command of the keys has.
TEST_P(WindowKeys, GiveTheirCommandsInOrder) {
    probe().pressKeys(*window, GetParam().keys);
    probe().pressKeys(*window, {"g"});
    std::vector<UserCommand> given;
    EXPECT_TRUE(eventually([&] {
        EXPECT_FALSE(frontend->closeRequested());
        const std::vector<UserCommand> taken = frontend->takeCommands();
        given.insert(given.end(), taken.begin(), taken.end());
        return given.size() > GetParam().commands.size();
    }));
    std::vector<UserCommand> expected = GetParam().commands;
    expected.push_back(UserCommand::toggleRecording);
    EXPECT_EQ(given, expected);
    EXPECT_TRUE(frontend->takeCommands().empty());
}

using enum UserCommand;

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    ::testing::Values(
        KeyCase{"Space", {"space"}, {pauseOrResume}}, KeyCase{"Right", {"Right"}, {stepOnce}},
        KeyCase{"Period", {"period"}, {stepOnce}}, KeyCase{"Plus", {"plus"}, {faster}},
        KeyCase{"Equals", {"equal"}, {faster}}, KeyCase{"KeypadPlus", {"KP_Add"}, {faster}},
        KeyCase{"Minus", {"minus"}, {slower}}, KeyCase{"KeypadMinus", {"KP_Subtract"}, {slower}},
        KeyCase{"R", {"r"}, {restart}}, KeyCase{"ShiftR", {"Shift_L", "r"}, {restart}},
        KeyCase{"S", {"s"}, {savePicture}}, KeyCase{"G", {"g"}, {toggleRecording}},
        KeyCase{"SeveralInOrder", {"r", "minus", "space"}, {restart, slower, pauseOrResume}},
        KeyCase{"HeldPeriodRepeats", {"period", "period"}, {stepOnce, stepOnce}},
        KeyCase{"HeldSpaceTogglesOnce", {"space", "space"}, {pauseOrResume}},
        KeyCase{"HeldSOnce", {"s", "s"}, {savePicture}}, KeyCase{"CtrlR", {"Control_L", "r"}, {}},
        KeyCase{"AltS", {"Alt_L", "s"}, {}}, KeyCase{"OtherKeys", {"q", "Return", "a", "F2"}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Pixels of this colour in the area.
int pixelsOf(uint32_t rgb, const Picture& picture, const Rect& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            count += picture.at(x, y) == rgb ? 1 : 0;
        }
    }
    return count;
}

constexpr Rect wholeDesktop{0, 0, desktopWidth, desktopHeight};

bool showsOnlyTheDesktop(const Picture& picture) {
    return picture.width == desktopWidth && picture.height == desktopHeight &&
           pixelsOf(background, picture, wholeDesktop) == desktopWidth * desktopHeight;
}

// The band of two lines lies over the bottom of the desktop: light text on a ground darker than
// the desktop, the desktop above it as it was. The surface given to present never gets it. It
// comes and goes with the next present, also when nothing on the desktop changed.
TEST_F(WindowControls, TheOverlayShowsOverTheDesktopButNeverOnIt) {
    const std::vector<uint32_t> drawn = desktop.copyOfRows();
    frontend->setOverlay({{"error: x = (1 +", "            ^"}});
    frontend->present(desktop, {});
    const int bandTop = desktopHeight - 2 * textLineHeight - 2 * panelMargin;
    const Rect band{0, bandTop, desktopWidth, desktopHeight};
    Picture picture;
    ASSERT_TRUE(eventually([&] {
        picture = shown();
        return picture.width == desktopWidth && pixelsOf(panelTextRgb, picture, band) > 0;
    }));
    EXPECT_EQ(pixelsOf(background, picture, {0, 0, desktopWidth, bandTop}), desktopWidth * bandTop);
    EXPECT_EQ(pixelsOf(background, picture, band), 0);
    EXPECT_LT(picture.at(0, bandTop) & 0xFF, background & 0xFF);
    EXPECT_EQ(desktop.copyOfRows(), drawn);

    frontend->setOverlay({});
    frontend->present(desktop, {});
    EXPECT_TRUE(eventually([&] { return showsOnlyTheDesktop(shown()); }));
    EXPECT_EQ(desktop.copyOfRows(), drawn);
}

TEST_F(WindowControls, TheSameOverlayAgainKeepsShowing) {
    const Overlay overlay{{"one line"}};
    frontend->setOverlay(overlay);
    frontend->present(desktop, desktop.bounds());
    frontend->setOverlay(overlay);
    frontend->present(desktop, desktop.bounds());
    EXPECT_TRUE(eventually([&] { return pixelsOf(panelTextRgb, shown(), wholeDesktop) > 0; }));
}

// A present sends only the area said to have changed.
TEST_F(WindowControls, APresentShowsTheChangedAreaAlone) {
    desktop.setPixel(10, 10, 0xFFFFFF);
    desktop.setPixel(200, 100, 0xFFFFFF);
    frontend->present(desktop, {0, 0, 20, 20});
    Picture picture;
    ASSERT_TRUE(eventually([&] {
        picture = shown();
        return picture.width == desktopWidth && picture.at(10, 10) == 0xFFFFFFu;
    }));
    EXPECT_EQ(picture.at(200, 100), background);
    frontend->present(desktop, {200, 100, 201, 101});
    EXPECT_TRUE(eventually([&] { return shown().at(200, 100) == 0xFFFFFFu; }));
}

class HelpKey : public WindowControls, public ::testing::WithParamInterface<std::string> {};

// The help shows at once, without a present: the program may be paused.
TEST_P(HelpKey, TogglesTheListOfKeys) {
    probe().pressKeys(*window, {GetParam()});
    Picture picture;
    ASSERT_TRUE(eventually([&] {
        picture = shown();
        return pixelsOf(panelTextRgb, picture, wholeDesktop) > 0;
    }));
    // In the middle: the desktop still shows above and below.
    EXPECT_EQ(picture.at(5, 5), background);
    EXPECT_EQ(picture.at(5, desktopHeight - 5), background);
    probe().pressKeys(*window, {GetParam()});
    EXPECT_TRUE(eventually([&] { return showsOnlyTheDesktop(shown()); }));
    EXPECT_TRUE(frontend->takeCommands().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpKey, ::testing::Values("F1", "question"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// Without a window manager nobody resizes the window; SDL's own view of it says whether it asked
// for full screen. WindowControlsManaged shows what a window manager makes of it.
TEST_F(WindowControls, F11TogglesFullScreen) {
    ASSERT_FALSE(frontend->showsFullScreen());
    probe().pressKeys(*window, {"F11"});
    EXPECT_TRUE(eventually([&] {
        frontend->closeRequested();
        return frontend->showsFullScreen();
    }));
    probe().pressKeys(*window, {"F11"});
    EXPECT_TRUE(eventually([&] {
        frontend->closeRequested();
        return !frontend->showsFullScreen();
    }));
    EXPECT_TRUE(frontend->takeCommands().empty());
}

TEST_F(WindowControls, TheTitleNamesTheWindow) {
    frontend->setTitle("Zelmora - paused");
    EXPECT_TRUE(eventually([&] { return probe().findWindow("Zelmora - paused") == window; }));
    frontend->setTitle("Zelmora");
    EXPECT_TRUE(eventually([&] { return probe().findWindow("Zelmora") == window; }));
}

// Full screen as a desktop with a window manager has it: the window fills the screen, with the
// desktop scaled to it, and goes back to its size and place.
class WindowControlsManaged : public WindowControls {
  protected:
    void prepareScreen() override {
        if (!WindowManager::installed()) {
            GTEST_SKIP() << "openbox is not installed";
        }
        manager.emplace(displayName());
        ASSERT_TRUE(eventually([&] { return manager->ready(); }));
    }

    void TearDown() override {
        WindowControls::TearDown();
        manager.reset();
    }

    std::optional<WindowManager> manager;
};

// The desktop keeps its size: 320 x 200 scaled by 3.2 fills the screen's width, with dark bars
// above and below.
TEST_F(WindowControlsManaged, F11FillsTheScreenAndGoesBack) {
    const Rect windowed = probe().placeOf(*window);
    probe().pressKeys(*window, {"F11"});
    const Rect screen{0, 0, screenWidth, screenHeight};
    Picture picture;
    ASSERT_TRUE(eventually([&] {
        picture = shown();
        return picture.width == screenWidth && picture.height == screenHeight &&
               picture.at(512, 384) == background && probe().placeOf(*window) == screen;
    }));
    EXPECT_TRUE(frontend->showsFullScreen());
    EXPECT_EQ(picture.at(5, 5), 0x000000u);
    probe().pressKeys(*window, {"F11"});
    EXPECT_TRUE(eventually([&] {
        frontend->closeRequested();
        return probe().placeOf(*window) == windowed && showsOnlyTheDesktop(shown());
    }));
    EXPECT_FALSE(frontend->showsFullScreen());
}

} // namespace
