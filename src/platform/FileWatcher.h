// Following a few files to start an animation again when one of them is saved.
// Editors save in many ways: in place, by renaming a new file over the old one, by deleting and
// creating it, or by renaming the old one aside as a backup first. All of them show in the
// file's folder, so each followed file's folder is watched and its events are matched against
// the followed names (ignoring ASCII letter case, as the program finds its files). Other files
// in those folders, such as the program's own pictures and their temporaries, are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SaveTiming {
    // Quiet after a complete save before it is reported, so that a burst gives one report.
    int64_t settleMicroseconds = 30'000;
    // Quiet after which a change that never completed counts as a save: a writer that keeps
    // the file open, or a file deleted and not made again.
    int64_t unfinishedMicroseconds = 1'000'000;
};

class FileWatcher {
  public:
    explicit FileWatcher(SaveTiming timing = {});
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;
    ~FileWatcher();

    bool working() const { return descriptor >= 0; }
    const std::string& failure() const { return failureReason; } // why it is not working

    // A file that may not exist yet: making it is a save. A missing folder is skipped. A
    // symbolic link is followed as well as the file it leads to.
    void follow(const std::string& path);
    // Forgets the followed files and what happened to them so far. Call it before reading the
    // files again and follow them after: a save in between is then still reported.
    void forgetAll();

    // True once a followed file was saved and nothing more happened to the followed files for
    // the settle time; the next report needs another save. Times are monotonicMicroseconds().
    bool saved(int64_t nowMicroseconds);
    // Sleeps until something happens in the followed folders, a pending save falls due or the
    // clock reaches dueMicroseconds; true when saved() has something to look at.
    bool waitForEvent(int64_t dueMicroseconds);

  private:
    struct FollowedName {
        std::string folded; // in ASCII lower case
        bool unfinished = false;
    };
    struct WatchedFolder {
        int watch = -1;
        std::vector<FollowedName> names;
    };

    void followOne(const std::string& path);
    WatchedFolder& folderOf(int watch);
    FollowedName* findName(int watch, const std::string& name);
    bool followsAnything() const;
    bool anyUnfinished() const;
    void readEvents(int64_t nowMicroseconds);
    void noteEvent(int watch, uint32_t mask, const char* name, int64_t nowMicroseconds);
    int64_t reportDue() const; // when saved() reports if nothing more happens; -1 when nothing
    void clearChanges();

    SaveTiming timing;
    int descriptor = -1;
    std::string failureReason;
    std::vector<WatchedFolder> folders;
    bool completed = false; // a followed file was saved completely since the last report
    int64_t lastEventMicroseconds = 0;
};
