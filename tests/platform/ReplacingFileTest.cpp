/*
 * Tests ReplacingFile, which writes into a temporary file beside the target and renames it over
 * the target only at commit. Without commit the temporary is removed and the target keeps its old
 * content; a second commit fails. A descriptor handed over to the caller can be written and closed
 * by them and still be committed. Opening also removes leftover temporaries named
 * target.tmp-<pid>-<n> whose process has ended, and every other name is kept.
 */
#include "platform/ReplacingFile.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Counts entries so each test can show that no temporary file is left behind.
std::size_t entriesIn(const TempFolder& folder) {
    return static_cast<std::size_t>(std::distance(
        std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()));
}

TEST(ReplacingFile, TheTargetChangesOnlyAtCommit) {
    TempFolder folder;
    const std::string target = folder.write("out.txt", "old");
    ReplacingFile file(target);
    ASSERT_TRUE(file.isOpen());
    std::fputs("new", file.openStream());
    // Until commit the new bytes sit only in the temporary file.
    EXPECT_EQ(folder.read("out.txt"), "old");
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(folder.read("out.txt"), "new");
    EXPECT_EQ(entriesIn(folder), 1u);
}

TEST(ReplacingFile, WithoutCommitNothingIsLeft) {
    TempFolder folder;
    const std::string target = folder.write("out.txt", "old");
    {
        ReplacingFile file(target);
        std::fputs("new", file.openStream());
    }
    EXPECT_EQ(folder.read("out.txt"), "old");
    EXPECT_EQ(entriesIn(folder), 1u);
}

TEST(ReplacingFile, AHandedOverDescriptorIsRenamedAfterItsOwnerClosedIt) {
    TempFolder folder;
    ReplacingFile file(folder.file("out.txt"));
    const int descriptor = file.handOverDescriptor();
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(write(descriptor, "abc", 3), 3);
    // The caller owns the descriptor once it is handed over and closes it before the commit.
    close(descriptor);
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(folder.read("out.txt"), "abc");
}

TEST(ReplacingFile, AMissingFolderFailsAndCreatesNothing) {
    TempFolder folder;
    ReplacingFile file(folder.file("missing/out.txt"));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.openStream(), nullptr);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(entriesIn(folder), 0u);
}

TEST(ReplacingFile, ACommitAfterCommitFails) {
    TempFolder folder;
    ReplacingFile file(folder.file("out.txt"));
    EXPECT_TRUE(file.commit());
    EXPECT_FALSE(file.commit());
    // Committing with nothing written still creates the target, empty.
    EXPECT_EQ(folder.read("out.txt"), "");
}

// The number of a process that is gone: a child that ended and was reaped.
pid_t endedProcess() {
    // The child exits at once and waitpid reaps it, so its number names no running process when
    // the test uses it.
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

TEST(ReplacingFile, RemovesOnlyTheTemporariesOfEndedWritersOfItsTarget) {
    TempFolder folder;
    folder.write("out.txt", "old");
    const std::string ended = std::to_string(endedProcess());
    const std::string stale = "out.txt.tmp-" + ended + "-7";
    folder.write(stale, "half");
    // Only the exact pattern target.tmp-<pid>-<digits> with a pid of an ended process is removed:
    // a running or init pid, another target, a missing or extra part, a leading zero or sign, pid
    // 0 and a pid too big to parse are all kept.
    const std::vector<std::string> kept{
        "out.txt.tmp-" + std::to_string(getpid()) + "-7", // a writer that still runs
        "out.txt.tmp-1-7",                                // init, which never ends
        "other.txt.tmp-" + ended + "-7",                  // another target's
        "xout.txt.tmp-" + ended + "-7",
        "out.txt.tmp-" + ended,
        "out.txt.tmp-" + ended + "-",
        "out.txt.tmp-" + ended + "-7-1",
        "out.txt.tmp-" + ended + "-7.png",
        "out.txt.tmp-0" + ended + "-7",
        "out.txt.tmp--" + ended + "-7",
        "out.txt.tmp-0-7",
        "out.txt.tmp-99999999999999999999-7",
    };
    for (const std::string& name : kept) {
        folder.write(name, "kept");
    }

    ReplacingFile file(folder.file("out.txt"));
    std::fputs("new", file.openStream());
    EXPECT_TRUE(file.commit());

    EXPECT_EQ(folder.read("out.txt"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.file(stale)));
    for (const std::string& name : kept) {
        EXPECT_EQ(folder.read(name), "kept") << name;
    }
    // Besides the kept names, out.txt is the one other entry, so the stale file and the writer's
    // own temporary are gone.
    EXPECT_EQ(entriesIn(folder), kept.size() + 1);
}

} // namespace
