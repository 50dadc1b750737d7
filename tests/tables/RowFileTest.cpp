/*
 * Tests exporting a line table to a file of raw 155-byte records and importing such files back,
 * including empty, ragged, missing and overfull cases. It also checks that a failed export leaves
 * the earlier file in place. The fixture gives each test its own temporary folder and an empty
 * table.
 */
#include "support/TempFolder.h"
#include "tables/LineTable.h"
#include "tables/TableRows.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace {

class RowFile : public ::testing::Test {
  protected:
    TempFolder folder;
    std::unique_ptr<LineRows> table = LineRows::create("AT");

    std::string exported() {
        table->exportFile(folder.file("rows.dat"));
        return folder.read("rows.dat");
    }

    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()));
    }
};

TEST_F(RowFile, ExportOfAnEmptyTableIsAnEmptyFile) {
    // An empty table still creates the file, just with no bytes in it.
    EXPECT_EQ(exported(), "");
    EXPECT_TRUE(std::filesystem::exists(folder.file("rows.dat")));
}

TEST_F(RowFile, ExportWritesLittleEndianRecordsInKeyOrder) {
    writeLine(*table, 0x0102, "ab");
    writeLine(*table, 3, "c");
    const std::string file = exported();
    ASSERT_EQ(file.size(), 2 * sizeof(LineRow));
    EXPECT_EQ(file.substr(0, 6), std::string("\xFF\xFF\x03\x00\x01"
                                             "c",
                                             6));
    EXPECT_EQ(file.substr(155, 7), std::string("\xFF\xFF\x02\x01\x02"
                                               "ab",
                                               7));
}

TEST_F(RowFile, ExportLeavesTheCursorAtTheEndAndTheLastRowInCurrent) {
    writeLines(*table, {3, 1, 2});
    const std::string file = exported();
    ASSERT_EQ(file.size(), 3 * sizeof(LineRow));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file.substr(i * sizeof(LineRow), sizeof(LineRow)),
                  imageOf(table->rowStore->at(static_cast<int32_t>(i))));
    }
    EXPECT_EQ(table->collectionCursor, 3);
    EXPECT_EQ(int{table->current->LINENUM}, 3);
}

TEST_F(RowFile, ImportOfAnExportRestoresTheRowsByteForByte) {
    writeLines(*table, {3, 1, 2});
    // A full 150-character line checks that no text byte is lost on the way.
    writeLine(*table, 4, std::string(150, 'w'));
    table->exportFile(folder.file("rows.dat"));

    const auto restored = LineRows::create("AT");
    restored->importFile(folder.file("rows.dat"));
    ASSERT_EQ(restored->rowStore->count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(imageOf(restored->rowStore->at(i)), imageOf(table->rowStore->at(i)));
    }
    for (const int16_t number : {1, 2, 3, 4}) {
        EXPECT_TRUE(restored->bringByKey(number)) << number;
    }
}

TEST_F(RowFile, ImportAppendsRowsAsTheyStandInTheFile) {
    LineRow row{};
    // Generation 5 survives the import as in the file, unlike a write by key, which stamps -1.
    row.generation = 5;
    row.LINENUM = 1;
    row.LINE.assign("from file");
    folder.write("one.dat", imageOf(row));
    writeLines(*table, {7});
    table->importFile(folder.file("one.dat"));
    EXPECT_EQ(storedLineNumbers(*table), (std::vector<int>{7, 1}));
    EXPECT_EQ(imageOf(table->rowStore->at(1)), imageOf(row));
}

TEST_F(RowFile, ImportTakesTheWholeRecordsAndIgnoresATail) {
    struct Case {
        std::size_t bytes;
        int32_t rows;
    };
    // Only whole 155-byte records count: 154 bytes give none, 156 give one, and 400 give two with
    // 90 bytes left over.
    const Case cases[] = {{0, 0}, {154, 0}, {155, 1}, {156, 1}, {310, 2}, {400, 2}};
    for (const auto& c : cases) {
        const auto fresh = LineRows::create("AT");
        fresh->importFile(folder.write("ragged.dat", std::string(c.bytes, '\x01')));
        EXPECT_EQ(fresh->rowStore->count(), c.rows) << c.bytes;
    }
}

TEST_F(RowFile, ImportOfAMissingFileAddsNothing) {
    writeLines(*table, {1});
    table->importFile(folder.file("missing.dat"));
    // Neither a missing file nor a missing folder adds rows.
    table->importFile(folder.file("no/folder.dat"));
    EXPECT_EQ(storedLineNumbers(*table), (std::vector<int>{1}));
}

TEST_F(RowFile, ImportStopsWhenTheTableIsFull) {
    writeLines(*table, {1, 2, 3});
    table->exportFile(folder.file("three.dat"));
    const auto nearlyFull = LineRows::create("AT");
    writeLinesUpTo(*nearlyFull, maxCollectionSize - 1);
    nearlyFull->importFile(folder.file("three.dat"));
    // Only one of the three rows fits, which brings the count to maxCollectionSize.
    EXPECT_EQ(nearlyFull->rowStore->count(), maxCollectionSize);
}

TEST_F(RowFile, ExportToAMissingFolderWritesNothing) {
    writeLines(*table, {1});
    table->exportFile(folder.file("no/rows.dat"));
    // A target in a missing folder leaves no file of any kind behind, and the table unchanged.
    EXPECT_EQ(filesInFolder(), 0u);
    EXPECT_EQ(storedLineNumbers(*table), (std::vector<int>{1}));
}

// Runs in a child process: the file size limit makes the writes fail part way, as a full disk
// would.
[[noreturn]] void exportWithFilesOf1000BytesAtMost(LineRows& table, const std::string& target) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    // 1000 bytes hold fewer than seven 155-byte records, so exporting 100 rows fails part way.
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    table.exportFile(target);
    // Exit code 0 shows that exportFile returned instead of crashing.
    std::exit(0);
}

TEST_F(RowFile, AFailedExportLeavesTheExistingFileIntact) {
    writeLinesUpTo(*table, 100);
    const std::string target = folder.write("rows.dat", "old rows");
    // EXPECT_EXIT runs the export in a child process, so the file size limit never applies to the
    // test itself.
    EXPECT_EXIT(exportWithFilesOf1000BytesAtMost(*table, target), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder.read("rows.dat"), "old rows");
    // A single file shows that nothing was left beside rows.dat after the failure.
    EXPECT_EQ(filesInFolder(), 1u);
}

} // namespace
