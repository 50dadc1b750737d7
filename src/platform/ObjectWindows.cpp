/*
 * Runs a one-window application on a message queue and a timer loop. postMessage queues messages
 * for a WindowRecord, and TApplication::Run sets up the main window, loops until it closes, then
 * shuts the frontend down. The queue, the frontend, the loop settings, the running application and
 * an atomic close flag are shared across the file. The frontend is a headless one made on first
 * use if none was set. Each pass handles a queued message before any timer, and only the first
 * entry of the main window's timers is served, with the desktop surface presented after each tick.
 */
#include "platform/ObjectWindows.h"

#include "platform/Surface.h"
#include "platform/WindowRecord.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

namespace {

// A message is bound to its window's record rather than the window object. A message for a window
// whose record has lost its owner is dropped in MessageLoop.
struct Posted {
    WindowRecord* window;
    TMessage message;
};

std::deque<Posted> queue;
std::unique_ptr<Frontend> activeFrontend;
LoopSettings loopSettings;
TApplication* runningApplication = nullptr;
std::atomic<bool> closeWanted{false};

// Shows nothing; the message box goes to standard error.
class HeadlessFrontend : public Frontend {
  public:
    void present(const Surface&) override {}
    // The headless frontend never asks to close, so only requestClose or a tick limit ends such a
    // run.
    bool closeRequested() override { return false; }
    void waitUntilDue(int64_t dueMicroseconds) override {
        // Sleeps only for the time remaining; a due time already past returns at once.
        const int64_t wait = dueMicroseconds - monotonicMicroseconds();
        if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
        }
    }
    void showMessageBox(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    void shutDown(const Surface&) override {}
};

} // namespace

void postMessage(WindowRecord* window, const TMessage& message) {
    queue.push_back(Posted{window, message});
}

void setFrontend(std::unique_ptr<Frontend> frontend) {
    activeFrontend = std::move(frontend);
}

Frontend& frontend() {
    if (!activeFrontend) {
        activeFrontend = std::make_unique<HeadlessFrontend>();
    }
    return *activeFrontend;
}

void setLoopSettings(LoopSettings settings) {
    loopSettings = std::move(settings);
}

int64_t monotonicMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void requestClose() {
    closeWanted = true;
}

TWindow::TWindow(TWindow*, const std::string& title) : Title(title) {}

TWindow::~TWindow() = default;

std::string TWindow::GetClassName() {
    return "TWindow";
}

void TWindow::GetWindowClass(TWndClass& windowClass) {
    windowClass = TWndClass{};
}

void TWindow::SetupWindow() {}

void TWindow::Done() {
    // Cutting the record off from its window drops any messages still queued for it and stops its
    // timers.
    if (HWindow != nullptr) {
        HWindow->owner = nullptr;
        HWindow->timers.clear();
    }
}

void TWindow::CloseWindow() {
    // Only the running application's main window can close; the call does nothing for any other
    // window or when no application runs.
    if (runningApplication == nullptr || runningApplication->MainWindow.get() != this) {
        return;
    }
    // The object is freed here; callers do nothing with it afterwards.
    std::unique_ptr<TWindow> closing = std::move(runningApplication->MainWindow);
    // Emptying MainWindow ends MessageLoop's while loop. `closing` destroys the window when it
    // goes out of scope here, after Done.
    closing->Done();
}

void TWindow::respondTo(uint16_t message, Response response) {
    responses[message] = std::move(response);
}

void TWindow::dispatch(TMessage& message) {
    const auto found = responses.find(message.Message);
    if (found != responses.end()) {
        found->second(message);
    }
}

TApplication::TApplication(const std::string& name) : Name(name) {}

TApplication::~TApplication() = default;

void TApplication::initMainWindow() {}

void TApplication::initInstance() {
    InitInstance();
}

void TApplication::InitInstance() {
    initMainWindow();
    if (!MainWindow) {
        return;
    }
    // push_back on a deque keeps earlier elements in place, so every HWindow pointer handed out
    // stays valid for the whole process.
    static std::deque<WindowRecord> records; // records outlive their windows, like handles
    records.push_back(WindowRecord{});
    WindowRecord& record = records.back();
    record.owner = MainWindow.get();
    TWndClass windowClass;
    MainWindow->GetClassName();
    MainWindow->GetWindowClass(windowClass);
    MainWindow->HWindow = &record;
    MainWindow->SetupWindow();
    // SetupWindow may have closed the window, since Run has already set runningApplication. In
    // that case it is never shown.
    if (MainWindow) {
        ShowWindow(&record, CmdShow);
    }
}

void TApplication::Run() {
    runningApplication = this;
    initInstance();
    MessageLoop();
    // The frontend gets the last surface once the loop has ended.
    frontend().shutDown(desktopSurface());
    runningApplication = nullptr;
}

void TApplication::MessageLoop() {
    uint64_t ticks = 0;
    int64_t nextDue = monotonicMicroseconds();
    while (MainWindow) {
        // tickLimit counts the ticks dispatched by this loop. A limit of 3 closes on the first
        // pass after the third tick.
        const bool limitReached = loopSettings.tickLimit && ticks >= *loopSettings.tickLimit;
        if (closeWanted || limitReached || frontend().closeRequested()) {
            // beforeClose runs while the main window still exists.
            if (loopSettings.beforeClose) {
                loopSettings.beforeClose();
            }
            MainWindow->CloseWindow();
            break;
        }
        if (!queue.empty()) {
            Posted posted = queue.front();
            queue.pop_front();
            if (posted.window != nullptr && posted.window->owner != nullptr) {
                posted.window->owner->dispatch(posted.message);
            }
            // The queue drains completely before any timer runs, but a close is still checked
            // between messages.
            continue;
        }
        WindowRecord* timerWindow = MainWindow->HWindow;
        if (timerWindow == nullptr || timerWindow->timers.empty()) {
            // Without a timer, the loop polls every 20 ms for a close or a new message.
            frontend().waitUntilDue(monotonicMicroseconds() + 20000);
            continue;
        }
        const auto [timerId, period] = *timerWindow->timers.begin();
        if (loopSettings.realTime) {
            // Example with a 20 ms period: a tick at 1000005 against nextDue 1000000 sets nextDue
            // to 1020000. A late tick at 1050000 sets it to 1050000, so the next tick comes at
            // once and the one after is due at 1070000.
            const int64_t now = monotonicMicroseconds();
            if (now < nextDue) {
                frontend().waitUntilDue(nextDue);
                continue;
            }
            // Missed ticks are not queued up: after a late tick at most one more is due at
            // once, as with a timer that holds one pending message, and the rate drops.
            nextDue = std::max(nextDue + int64_t{period} * 1000, now);
        }
        // The message carries the timer's id, so the window's WM_TIMER response can tell timers
        // apart.
        TMessage timer{WM_TIMER, timerId, 0};
        MainWindow->dispatch(timer);
        ++ticks;
        if (loopSettings.afterTick) {
            loopSettings.afterTick();
        }
        // Presenting after afterTick means the shown frame includes whatever that hook changed.
        frontend().present(desktopSurface());
    }
}
