// What the program asks of Windows USER: the desktop window, timers, showing windows and message
// boxes. The desktop is a Surface created by the shell.
#pragma once

#include <cstdint>

class Surface;

struct WindowRecord; // a window known to the system: the desktop or a program's window
using HWND = WindowRecord*;
using HINSTANCE = const void*;
using HCURSOR = const char*;
using HICON = const char*;

struct RECT {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

constexpr uint16_t WM_DESTROY = 0x0002;
constexpr uint16_t WM_SIZE = 0x0005;
constexpr uint16_t WM_CLOSE = 0x0010;
constexpr uint16_t WM_TIMER = 0x0113;

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

constexpr uint16_t MB_OK = 0x0000;
constexpr uint16_t MB_ICONEXCLAMATION = 0x0030;
constexpr uint16_t CS_VREDRAW = 0x0001;
constexpr uint16_t CS_HREDRAW = 0x0002;

// The desktop: created once by the shell before any window exists.
void createDesktop(int width, int height);
Surface& desktopSurface();

HWND GetDesktopWindow();
bool BringWindowToTop(HWND window);
void GetClientRect(HWND window, RECT* rect);
void InvalidateRect(HWND window, const RECT* rect, bool erase); // the desktop repaints at once

uint16_t SetTimer(HWND window, uint16_t id, uint16_t elapseMs, void* timerProc);
bool KillTimer(HWND window, uint16_t id);
bool ShowWindow(HWND window, int command);
int MessageBox(HWND owner, const char* text, const char* caption, uint16_t style);

HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, int id);
