// Following files for a reload: every way an editor saves is reported once, a save still being
// written is waited for, and the other files of the folder never count.
#include "platform/FileWatcher.h"

#include "platform/Frontends.h"
#include "platform/ReplacingFile.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int64_t reportBound = 2'000'000; // a save shows within milliseconds; this is the limit
constexpr int64_t quietPeriod = 150'000;   // well past both times of `anyChange`

// Only a completed save is reported within the bound.
constexpr SaveTiming completedOnly{30'000, 3'600'000'000};
// Any change to a followed file is reported within the quiet period, even one left unfinished.
constexpr SaveTiming anyChange{30'000, 60'000};

// One open, write and close, as an editor that writes in place does.
void writeInPlace(const std::string& path, const std::string& content) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ASSERT_GE(descriptor, 0) << path;
    ASSERT_EQ(write(descriptor, content.data(), content.size()),
              static_cast<ssize_t>(content.size()));
    close(descriptor);
}

bool reportedWithin(FileWatcher& watcher, int64_t bound) {
    const int64_t end = monotonicMicroseconds() + bound;
    for (;;) {
        const int64_t now = monotonicMicroseconds();
        if (watcher.saved(now)) {
            return true;
        }
        if (now >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The last look comes after the whole period, so whatever the first look saw is due by then.
int reportsDuring(FileWatcher& watcher, int64_t period) {
    const int64_t end = monotonicMicroseconds() + period;
    int reports = 0;
    for (;;) {
        const int64_t now = monotonicMicroseconds();
        reports += watcher.saved(now) ? 1 : 0;
        if (now >= end) {
            return reports;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void saveInPlace(const TempFolder& folder, const std::string& name) {
    writeInPlace(folder.file(name), "saved");
}

void saveByRenamingOver(const TempFolder& folder, const std::string& name) {
    writeInPlace(folder.file(name + ".new"), "saved");
    ASSERT_EQ(std::rename(folder.file(name + ".new").c_str(), folder.file(name).c_str()), 0);
}

void saveByDeletingAndMaking(const TempFolder& folder, const std::string& name) {
    unlink(folder.file(name).c_str());
    writeInPlace(folder.file(name), "saved");
}

void saveAfterRenamingABackupAside(const TempFolder& folder, const std::string& name) {
    const std::string backup = folder.file(name + "~");
    ASSERT_EQ(std::rename(folder.file(name).c_str(), backup.c_str()), 0);
    writeInPlace(folder.file(name), "saved");
    unlink(backup.c_str());
}

struct SaveStyle {
    const char* name;
    const char* followed; // as the program names it
    const char* onDisk;   // as the editor saves it
    bool existsBefore;
    void (*save)(const TempFolder&, const std::string&);
};

class SaveStyles : public testing::TestWithParam<SaveStyle> {};

TEST_P(SaveStyles, GiveOneReport) {
    const SaveStyle& style = GetParam();
    TempFolder folder;
    fs::create_directories(fs::path(folder.file(style.onDisk)).parent_path());
    if (style.existsBefore) {
        folder.write(style.onDisk, "old");
    }
    FileWatcher watcher(completedOnly);
    ASSERT_TRUE(watcher.working()) << watcher.failure();
    watcher.follow(folder.file(style.followed));
    style.save(folder, style.onDisk);
    EXPECT_TRUE(reportedWithin(watcher, reportBound));
    EXPECT_EQ(reportsDuring(watcher, quietPeriod), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, SaveStyles,
    testing::Values(
        SaveStyle{"InPlace", "demo.m3d", "demo.m3d", true, saveInPlace},
        SaveStyle{"RenamedOver", "demo.m3d", "demo.m3d", true, saveByRenamingOver},
        SaveStyle{"DeletedAndMade", "demo.m3d", "demo.m3d", true, saveByDeletingAndMaking},
        SaveStyle{"BackupAsideThenWritten", "demo.m3d", "demo.m3d", true,
                  saveAfterRenamingABackupAside},
        SaveStyle{"MissingFileMade", "cube.3d2", "cube.3d2", false, saveInPlace},
        SaveStyle{"MissingFileRenamedIn", "cube.3d2", "cube.3d2", false, saveByRenamingOver},
        SaveStyle{"OtherLetterCaseOnDisk", "demo.m3d", "Demo.M3D", true, saveInPlace},
        SaveStyle{"OtherLetterCaseAsked", "DEMO.M3D", "demo.m3d", true, saveInPlace},
        SaveStyle{"FolderOfOtherLetterCase", "Objects/Cube.3d2", "objects/CUBE.3D2", true,
                  saveByRenamingOver}),
    [](const testing::TestParamInfo<SaveStyle>& info) { return info.param.name; });

// A watcher following demo.m3d of a fresh folder.
class FollowingADemo : public testing::Test {
  protected:
    explicit FollowingADemo(SaveTiming timing) : watcher(timing) {}

    void SetUp() override {
        ASSERT_TRUE(watcher.working()) << watcher.failure();
        followed = folder.write("demo.m3d", "old");
        watcher.follow(followed);
    }

    TempFolder folder;
    FileWatcher watcher;
    std::string followed;
};

class FileWatcherTest : public FollowingADemo {
  protected:
    FileWatcherTest() : FollowingADemo(anyChange) {}
};

// The program writes its pictures beside the macro: those must not start it again.
TEST_F(FileWatcherTest, OtherFilesOfTheFolderNeverCount) {
    for (const char* name : {"demo.gif.tmp-123-1", "demo.png", "demo.m3d~", "cube.3d2", "4913"}) {
        writeInPlace(folder.file(name), "other");
    }
    ReplacingFile picture(folder.file("demo.gif"));
    std::fputs("GIF89a", picture.openStream());
    ASSERT_TRUE(picture.commit());
    unlink(folder.file("demo.png").c_str());
    EXPECT_EQ(reportsDuring(watcher, quietPeriod), 0);

    writeInPlace(followed, "saved");
    EXPECT_TRUE(reportedWithin(watcher, reportBound));
    EXPECT_EQ(reportsDuring(watcher, quietPeriod), 0);
}

// The clock is given to saved(), so the times below are chosen, not waited for; each write's
// event is queued before the write returns.
constexpr SaveTiming timing{30'000, 1'000'000};
constexpr int64_t start = 5'000'000;

class TimedFileWatcherTest : public FollowingADemo {
  protected:
    TimedFileWatcherTest() : FollowingADemo(timing) {}
};

TEST_F(TimedFileWatcherTest, ABurstGivesOneReportAfterItsLastWrite) {
    for (int64_t at = start; at < start + 100'000; at += 20'000) {
        writeInPlace(followed, "part");
        EXPECT_FALSE(watcher.saved(at));
    }
    const int64_t lastSeen = start + 80'000;
    EXPECT_FALSE(watcher.saved(lastSeen + timing.settleMicroseconds - 1));
    EXPECT_TRUE(watcher.saved(lastSeen + timing.settleMicroseconds));
    EXPECT_FALSE(watcher.saved(lastSeen + 10 * timing.unfinishedMicroseconds));
}

TEST_F(TimedFileWatcherTest, AFileStillOpenForWritingIsWaitedFor) {
    const int descriptor = open(followed.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(write(descriptor, "half", 4), 4);
    EXPECT_FALSE(watcher.saved(start));
    EXPECT_FALSE(watcher.saved(start + timing.unfinishedMicroseconds / 2));

    ASSERT_EQ(write(descriptor, " and the rest", 13), 13);
    close(descriptor);
    const int64_t closedSeen = start + timing.unfinishedMicroseconds / 2 + 1;
    EXPECT_FALSE(watcher.saved(closedSeen));
    EXPECT_TRUE(watcher.saved(closedSeen + timing.settleMicroseconds));
}

// `cat > file` left open: after a long quiet the content so far counts, and the close later
// is one more save.
TEST_F(TimedFileWatcherTest, AWriterThatNeverClosesCountsAfterALongQuiet) {
    const int descriptor = open(followed.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(write(descriptor, "typed", 5), 5);
    EXPECT_FALSE(watcher.saved(start));
    EXPECT_FALSE(watcher.saved(start + timing.unfinishedMicroseconds - 1));
    EXPECT_TRUE(watcher.saved(start + timing.unfinishedMicroseconds));

    close(descriptor);
    const int64_t closedSeen = start + 2 * timing.unfinishedMicroseconds;
    EXPECT_FALSE(watcher.saved(closedSeen));
    EXPECT_TRUE(watcher.saved(closedSeen + timing.settleMicroseconds));
}

TEST_F(TimedFileWatcherTest, ADeletedFileCountsAfterALongQuiet) {
    unlink(followed.c_str());
    EXPECT_FALSE(watcher.saved(start));
    EXPECT_FALSE(watcher.saved(start + timing.unfinishedMicroseconds - 1));
    EXPECT_TRUE(watcher.saved(start + timing.unfinishedMicroseconds));
}

TEST_F(FileWatcherTest, ForgetAllStopsTheReports) {
    writeInPlace(followed, "saved before");
    watcher.forgetAll();
    writeInPlace(followed, "saved after");
    EXPECT_EQ(reportsDuring(watcher, quietPeriod), 0);

    watcher.follow(folder.file("other.m3d"));
    writeInPlace(folder.file("other.m3d"), "saved");
    EXPECT_TRUE(reportedWithin(watcher, reportBound));
}

// The reload that follows a forgetAll reads the files as they are then.
TEST_F(FileWatcherTest, ASaveBeforeForgetAllIsNotReportedAgain) {
    writeInPlace(followed, "saved before");
    watcher.forgetAll();
    watcher.follow(followed);
    EXPECT_EQ(reportsDuring(watcher, quietPeriod), 0);
}

// A reload forgets, reads the files and follows them again: a save while it reads is not lost.
TEST_F(FileWatcherTest, ASaveBeforeFollowingAgainIsReported) {
    watcher.forgetAll();
    writeInPlace(followed, "saved while reading");
    watcher.follow(followed);
    EXPECT_TRUE(reportedWithin(watcher, reportBound));
}

TEST_F(FileWatcherTest, AMissingFolderIsSkipped) {
    watcher.follow(folder.file("absent/cube.3d2"));
    EXPECT_TRUE(watcher.working());
    writeInPlace(followed, "saved");
    EXPECT_TRUE(reportedWithin(watcher, reportBound));
}

TEST_F(FileWatcherTest, AnEditThroughALinkIsSeen) {
    fs::create_directory(folder.path() / "real");
    const std::string target = folder.write("real/cube.3d2", "old");
    fs::create_symlink(target, folder.file("cube.3d2"));
    watcher.follow(folder.file("cube.3d2"));
    writeInPlace(target, "saved");
    EXPECT_TRUE(reportedWithin(watcher, reportBound));
}

// More events than the queue holds: the lost ones may have been saves.
TEST_F(FileWatcherTest, ALostEventCountsAsASave) {
    std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
    long limit = 0;
    if (!(limitFile >> limit) || limit <= 0 || limit > 1'000'000) {
        GTEST_SKIP() << "the queue's length is unknown or too large to fill";
    }
    const std::string other = folder.file("other.txt");
    for (long events = 0; events <= limit; events += 2) { // made and deleted at least
        writeInPlace(other, "");
        unlink(other.c_str());
    }
    EXPECT_TRUE(reportedWithin(watcher, reportBound));
}

TEST_F(FileWatcherTest, AWaitEndsWithASave) {
    const int64_t farAway = monotonicMicroseconds() + 60'000'000;
    writeInPlace(followed, "saved");
    EXPECT_TRUE(watcher.waitForEvent(farAway));
    EXPECT_FALSE(watcher.saved(monotonicMicroseconds())); // still settling
    EXPECT_TRUE(watcher.waitForEvent(farAway));           // until the report is due
    EXPECT_TRUE(watcher.saved(monotonicMicroseconds()));
    EXPECT_LT(monotonicMicroseconds(), farAway);
}

TEST_F(FileWatcherTest, AWaitWithoutEventsLastsUntilItsDue) {
    const int64_t due = monotonicMicroseconds() + 20'000;
    EXPECT_FALSE(watcher.waitForEvent(due));
    EXPECT_GE(monotonicMicroseconds(), due);
}

} // namespace
