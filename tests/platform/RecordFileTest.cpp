/*
 * Tests RecordFile, which reads and writes fixed-size records: the constructor takes the record
 * size, reset opens for reading and rewrite for writing, each giving back 0 or an ioError code. A
 * read past the end fails with diskRead, which status and close then report, while readAvailable
 * returns a short count at the end with no error. Opening for reading finds names that differ only
 * in case, and a rewrite that is never closed leaves the old file in place.
 */
#include "platform/RecordFile.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(RecordFile, WritesAndReadsRecordsAndReportsEndOfFile) {
    TempFolder folder;
    RecordFile out(2);
    ASSERT_EQ(out.rewrite(folder.file("r.bin")), 0);
    EXPECT_TRUE(out.write("ab"));
    EXPECT_TRUE(out.write("cd"));
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(folder.read("r.bin"), "abcd");

    RecordFile in(2);
    ASSERT_EQ(in.reset(folder.file("r.bin")), 0);
    char record[2];
    EXPECT_FALSE(in.eof());
    EXPECT_TRUE(in.read(record));
    EXPECT_TRUE(in.read(record));
    // After two 2-byte records all four bytes are used, so eof is already true before the next
    // read fails.
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.read(record));
    EXPECT_EQ(in.status(), ioError::diskRead);
    EXPECT_EQ(in.close(), ioError::diskRead);
}

TEST(RecordFile, ReadAvailableStopsAtTheEndWithoutAnError) {
    TempFolder folder;
    folder.write("r.bin", "abcde");
    RecordFile in(1);
    ASSERT_EQ(in.reset(folder.file("r.bin")), 0);
    char bytes[8] = {};
    EXPECT_EQ(in.readAvailable(bytes, 3), 3u);
    // Only two bytes are left after the first three, so asking for five gives 2 and close still
    // reports 0.
    EXPECT_EQ(in.readAvailable(bytes + 3, 5), 2u);
    EXPECT_EQ(std::string(bytes, 5), "abcde");
    EXPECT_EQ(in.close(), 0);
}

TEST(RecordFile, OpenErrorsCarryTheirNumbers) {
    TempFolder folder;
    struct Case {
        std::string path;
        uint16_t code;
    };
    // A missing file, a missing folder and a folder opened as a file each map to their own code.
    const Case cases[] = {
        {folder.file("missing.bin"), ioError::fileNotFound},
        {folder.file("nofolder/missing.bin"), ioError::pathNotFound},
        {folder.path().string(), ioError::accessDenied},
    };
    for (const auto& c : cases) {
        RecordFile in(6);
        EXPECT_EQ(in.reset(c.path), c.code) << c.path;
        char record[6];
        // A read after a failed open fails as well, and status keeps the open's code instead of a
        // read error.
        EXPECT_FALSE(in.read(record));
        EXPECT_EQ(in.status(), c.code);
    }
    RecordFile out(6);
    EXPECT_EQ(out.rewrite(folder.file("nofolder/x.bin")), ioError::pathNotFound);
}

TEST(RecordFile, ReadingFindsANameThatDiffersOnlyInCase) {
    TempFolder folder;
    folder.write("Sub/CUBE.3D2", "xy");
    RecordFile in(2);
    // Only the case of the folder and the file names differs from what was written.
    EXPECT_EQ(in.reset(folder.file("sub/cube.3d2")), 0);
    char record[2];
    EXPECT_TRUE(in.read(record));
}

TEST(RecordFile, AnUnfinishedRewriteLeavesTheOldFileAndNoTemporary) {
    TempFolder folder;
    folder.write("keep.bin", "old");
    {
        RecordFile out(3);
        ASSERT_EQ(out.rewrite(folder.file("keep.bin")), 0);
        out.write("new");
        // destroyed without close: as if the program died mid-write
    }
    EXPECT_EQ(folder.read("keep.bin"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
