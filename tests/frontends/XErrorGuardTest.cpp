// The X error guard on a private X server. A window is destroyed through one connection and
// named afterwards through another, as SDL's wake-up event does when the server handles it
// late; here the order is forced, so the race the window frontend met by chance always happens.
#include "platform/XErrorGuard.h"

#include "frontends/VirtualScreen.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Last: Xlib's macros (None among them) break gtest's headers.
#include <X11/Xlib.h>

namespace {

// The codes of the errors that reached the handler installed before the guard.
std::vector<int> errorsPassedOn;

int recordError(Display*, XErrorEvent* error) {
    errorsPassedOn.push_back(error->error_code);
    return 0;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, DisplayCloser>;

class XErrorGuardTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        if (VirtualScreen::installed()) {
            screen = std::make_unique<VirtualScreen>(64, 64);
        }
    }
    static void TearDownTestSuite() { screen.reset(); }

  protected:
    void SetUp() override {
        if (!screen) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(screen->running()) << "Xvfb did not start";
        errorsPassedOn.clear();
        handlerBefore = XSetErrorHandler(recordError);
        owner.reset(XOpenDisplay(screen->name().c_str()));
        other.reset(XOpenDisplay(screen->name().c_str()));
        ASSERT_TRUE(owner && other);
    }

    void TearDown() override {
        owner.reset();
        other.reset();
        if (handlerBefore != nullptr) {
            XSetErrorHandler(handlerBefore);
        }
    }

    Window newWindow() const {
        const Window window =
            XCreateSimpleWindow(owner.get(), DefaultRootWindow(owner.get()), 0, 0, 8, 8, 0, 0, 0);
        XSync(owner.get(), False);
        return window;
    }

    // A window that the server has destroyed before anything else names it.
    Window goneWindow() const {
        const Window window = newWindow();
        XDestroyWindow(owner.get(), window);
        XSync(owner.get(), False);
        return window;
    }

    Connection owner;
    Connection other;

  private:
    static std::unique_ptr<VirtualScreen> screen;
    XErrorHandler handlerBefore = nullptr;
};

std::unique_ptr<VirtualScreen> XErrorGuardTest::screen;

void sendWakeUp(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WAKE_UP", False);
    event.xclient.format = 8;
    XSendEvent(display, window, False, NoEventMask, &event);
}

void draw(Display* display, Window window) {
    XFillRectangle(display, window, DefaultGC(display, DefaultScreen(display)), 0, 0, 4, 4);
}

void map(Display* display, Window window) {
    XMapWindow(display, window);
}

struct LateRequest {
    const char* name;
    void (*make)(Display* display, Window window);
};

void PrintTo(const LateRequest& request, std::ostream* out) {
    *out << request.name;
}

class LateRequestOnAGoneWindow : public XErrorGuardTest,
                                 public ::testing::WithParamInterface<LateRequest> {};

TEST_P(LateRequestOnAGoneWindow, EndsNothingAndSaysTheWindowIsGone) {
    const XErrorGuard guard;
    const Window window = goneWindow();
    GetParam().make(other.get(), window);
    XSync(other.get(), False);
    EXPECT_EQ(errorsPassedOn, std::vector<int>{});
    EXPECT_TRUE(XErrorGuard::saidGone(window));
}

INSTANTIATE_TEST_SUITE_P(Requests, LateRequestOnAGoneWindow,
                         ::testing::Values(LateRequest{"AnEvent", sendWakeUp},
                                           LateRequest{"ADrawing", draw},
                                           LateRequest{"AMapping", map}),
                         [](const ::testing::TestParamInfo<LateRequest>& info) {
                             return info.param.name;
                         });

TEST_F(XErrorGuardTest, AWindowThatIsThereIsNotGone) {
    const XErrorGuard guard;
    const Window window = newWindow();
    sendWakeUp(other.get(), window);
    XSync(other.get(), False);
    EXPECT_FALSE(XErrorGuard::saidGone(window));
}

// A window of width 0 is a fault of the request, not of the moment it arrives.
TEST_F(XErrorGuardTest, OtherErrorsGoOnToTheHandlerBefore) {
    const XErrorGuard guard;
    XCreateSimpleWindow(other.get(), DefaultRootWindow(other.get()), 0, 0, 0, 8, 0, 0, 0);
    XSync(other.get(), False);
    EXPECT_EQ(errorsPassedOn, std::vector<int>{BadValue});
}

TEST_F(XErrorGuardTest, TheLastGuardToGoPutsTheHandlerBeforeBack) {
    auto outer = std::make_unique<XErrorGuard>();
    std::make_unique<XErrorGuard>().reset();
    draw(other.get(), goneWindow());
    XSync(other.get(), False);
    EXPECT_EQ(errorsPassedOn, std::vector<int>{});
    outer.reset();
    draw(other.get(), goneWindow());
    XSync(other.get(), False);
    EXPECT_EQ(errorsPassedOn, std::vector<int>{BadDrawable});
}

} // namespace
