#include "platform/ReplacingFile.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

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
    EXPECT_EQ(folder.read("out.txt"), "");
}

} // namespace
