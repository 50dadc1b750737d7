// The system's record of a window, shared by USER and the application framework.
#pragma once

#include <cstdint>
#include <map>

struct TMessage;
class TWindow;

struct WindowRecord {
    TWindow* owner = nullptr;
    bool isDesktop = false;
    bool shown = false;
    bool minimised = false;
    std::map<uint16_t, uint16_t> timers; // id to period in milliseconds
};

void postMessage(WindowRecord* window, const TMessage& message);
