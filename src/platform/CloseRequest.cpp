#include "platform/CloseRequest.h"

#include <atomic>

namespace {

std::atomic<bool> closeAsked{false}; // set by signal handlers: one for the process

} // namespace

void requestClose() {
    closeAsked = true;
}

bool closeWanted() {
    return closeAsked;
}
