#include "platform/FileWatcher.h"

#include "platform/FileNames.h"
#include "platform/Frontends.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <poll.h>
#include <string_view>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A followed file holds a whole save again: closed after writing, or a finished file renamed
// onto its name.
constexpr uint32_t completingEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
// A followed file is being changed and not yet whole: written, made, deleted or renamed aside.
constexpr uint32_t unfinishingEvents = IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

char foldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string foldedName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldAsciiCase);
    return folded;
}

bool matchesFolded(std::string_view name, std::string_view folded) {
    return name.size() == folded.size() &&
           std::equal(name.begin(), name.end(), folded.begin(),
                      [](char c, char lower) { return foldAsciiCase(c) == lower; });
}

} // namespace

FileWatcher::FileWatcher(SaveTiming timing)
    : timing(timing), descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (descriptor < 0) {
        failureReason = "cannot follow files: " + std::generic_category().message(errno);
    }
}

FileWatcher::~FileWatcher() {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

void FileWatcher::follow(const std::string& path) {
    if (!working()) {
        return;
    }
    followOne(path);
    // An edit through a link changes the file it leads to, and shows in that file's folder.
    std::error_code error;
    const std::string found = findFileIgnoringCase(path);
    if (fs::is_symlink(found, error)) {
        const fs::path target = fs::canonical(found, error);
        if (!error) {
            followOne(target.string());
        }
    }
}

void FileWatcher::followOne(const std::string& path) {
    const fs::path written(path);
    const std::string name = written.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return;
    }
    const std::string folder =
        findFileIgnoringCase(written.has_parent_path() ? written.parent_path().string() : ".");
    // The same folder, however it is spelt, gives the same watch.
    const int watch = inotify_add_watch(descriptor, folder.c_str(),
                                        completingEvents | unfinishingEvents | IN_ONLYDIR);
    if (watch < 0) {
        return; // no such folder, or no watch left: nothing to hear from there
    }
    if (findName(watch, name) == nullptr) {
        folderOf(watch).names.push_back({foldedName(name)});
    }
}

FileWatcher::WatchedFolder& FileWatcher::folderOf(int watch) {
    const auto found = std::find_if(folders.begin(), folders.end(),
                                    [watch](const WatchedFolder& f) { return f.watch == watch; });
    if (found != folders.end()) {
        return *found;
    }
    folders.push_back({watch, {}});
    return folders.back();
}

FileWatcher::FollowedName* FileWatcher::findName(int watch, const std::string& name) {
    for (WatchedFolder& folder : folders) {
        if (folder.watch != watch) {
            continue;
        }
        for (FollowedName& followed : folder.names) {
            if (matchesFolded(name, followed.folded)) {
                return &followed;
            }
        }
    }
    return nullptr;
}

void FileWatcher::forgetAll() {
    if (!working()) {
        return;
    }
    readEvents(0);
    clearChanges();
    // A folder nobody followed again since the last time goes; the others keep their watch, so
    // that what happens there before their files are followed again stays in the queue.
    std::erase_if(folders, [this](const WatchedFolder& folder) {
        if (folder.names.empty()) {
            inotify_rm_watch(descriptor, folder.watch);
            return true;
        }
        return false;
    });
    for (WatchedFolder& folder : folders) {
        folder.names.clear();
    }
}

bool FileWatcher::followsAnything() const {
    return std::any_of(folders.begin(), folders.end(),
                       [](const WatchedFolder& folder) { return !folder.names.empty(); });
}

bool FileWatcher::anyUnfinished() const {
    return std::any_of(folders.begin(), folders.end(), [](const WatchedFolder& folder) {
        return std::any_of(folder.names.begin(), folder.names.end(),
                           [](const FollowedName& name) { return name.unfinished; });
    });
}

void FileWatcher::readEvents(int64_t nowMicroseconds) {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            return; // EAGAIN: nothing more for now
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            noteEvent(event->wd, event->mask, event->len > 0 ? event->name : "", nowMicroseconds);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void FileWatcher::noteEvent(int watch, uint32_t mask, const char* name, int64_t nowMicroseconds) {
    if ((mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost, a save among them perhaps.
        if (followsAnything()) {
            completed = true;
            lastEventMicroseconds = nowMicroseconds;
        }
        return;
    }
    FollowedName* followed = name[0] == '\0' ? nullptr : findName(watch, name);
    if (followed == nullptr) {
        return;
    }
    if ((mask & unfinishingEvents) != 0) {
        followed->unfinished = true;
    }
    if ((mask & completingEvents) != 0) {
        followed->unfinished = false;
        completed = true;
    }
    lastEventMicroseconds = nowMicroseconds;
}

int64_t FileWatcher::reportDue() const {
    if (anyUnfinished()) {
        return lastEventMicroseconds + timing.unfinishedMicroseconds;
    }
    return completed ? lastEventMicroseconds + timing.settleMicroseconds : -1;
}

void FileWatcher::clearChanges() {
    completed = false;
    for (WatchedFolder& folder : folders) {
        for (FollowedName& followed : folder.names) {
            followed.unfinished = false;
        }
    }
}

bool FileWatcher::saved(int64_t nowMicroseconds) {
    if (!working()) {
        return false;
    }
    readEvents(nowMicroseconds);
    const int64_t due = reportDue();
    if (due < 0 || nowMicroseconds < due) {
        return false;
    }
    clearChanges();
    return true;
}

bool FileWatcher::waitForEvent(int64_t dueMicroseconds) {
    const int64_t pending = reportDue();
    const int64_t until = pending >= 0 ? std::min(dueMicroseconds, pending) : dueMicroseconds;
    const int64_t wait = until - monotonicMicroseconds();
    // Rounded up, so that a wait for a pending save never wakes just before it falls due.
    const int timeout =
        wait <= 0 ? 0 : static_cast<int>(std::min<int64_t>((wait + 999) / 1000, INT_MAX));
    pollfd watched{descriptor, POLLIN, 0}; // a descriptor below 0 is ignored: a plain sleep
    const bool readable = poll(&watched, 1, timeout) > 0;
    return readable || (pending >= 0 && monotonicMicroseconds() >= pending);
}
