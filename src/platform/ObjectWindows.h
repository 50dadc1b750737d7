// The application framework: an application object that creates its main window and runs the
// message loop, and window objects that receive messages by number. Time is either virtual
// (timer ticks back to back) or real (one tick per period; missed ticks are not queued up).
#pragma once

#include "platform/User.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct TMessage {
    uint16_t Message = 0;
    uint16_t WParam = 0;
    int32_t LParam = 0;
};

struct TWndClass {
    uint16_t style = 0;
    HCURSOR hCursor = nullptr;
    HICON hIcon = nullptr;
};

class TWindow {
  public:
    TWindow(TWindow* parent, const std::string& title);
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    virtual ~TWindow();

    virtual std::string GetClassName();
    virtual void GetWindowClass(TWndClass& windowClass);
    virtual void SetupWindow();
    // Runs when the window is destroyed, before the object is freed; overrides call it.
    virtual void Done();

    // Destroys the window; for the main window this ends the message loop.
    void CloseWindow();

    HWND HWindow = nullptr;
    std::string Title;

  protected:
    using Response = std::function<void(TMessage&)>;
    void respondTo(uint16_t message, Response response);

  private:
    friend class TApplication;
    void dispatch(TMessage& message);
    std::map<uint16_t, Response> responses;
};

// Seen by the message loop: what shows the desktop, and what the user does to the program.
class Frontend {
  public:
    virtual ~Frontend() = default;
    virtual void present(const Surface& desktop) = 0;       // after every tick and after a repaint
    virtual bool closeRequested() = 0;                      // the user closed the program's icon
    virtual void waitUntilDue(int64_t dueMicroseconds) = 0; // real time only; may return early
    virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
    virtual void shutDown(const Surface& desktop) = 0; // the desktop after the final repaint
};

struct LoopSettings {
    bool realTime = false;
    std::optional<uint64_t> tickLimit; // close the main window after this many ticks
    std::function<void()> afterTick;   // after each timer message has been handled
    std::function<void()> beforeClose; // before the loop closes the main window
};

void setFrontend(std::unique_ptr<Frontend> frontend);
Frontend& frontend();
void setLoopSettings(LoopSettings settings);
int64_t monotonicMicroseconds();

class TApplication {
  public:
    explicit TApplication(const std::string& name);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    virtual ~TApplication();

    virtual void initMainWindow();
    virtual void initInstance();
    void Run();

    std::string Name;
    std::unique_ptr<TWindow> MainWindow;
    int HAccTable = 0;
    int CmdShow = SW_SHOWMINIMIZED;

  protected:
    // The framework's own instance set-up: the main window is made, created and shown.
    void InitInstance();

  private:
    void MessageLoop();
};

// Requests from outside the loop, e.g. a signal handler: close the program as its icon would.
void requestClose();
