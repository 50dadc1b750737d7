/*
 * Tests the line table, which keeps rows of a line number and its text in line-number order in its
 * row store. Lookups by key fill the current slot. After reset, sequential reads move a cursor
 * through the rows and rotate the current, prev and next slots. The row count is refreshed only by
 * updateStatus, and putToBuffer with appendRecord adds rows outside key order.
 */
#include "tables/LineTable.h"

#include "tables/TableRows.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class LineTable : public ::testing::Test {
  protected:
    std::unique_ptr<LineRows> table = LineRows::create("AT");
};

TEST_F(LineTable, StartsEmptyWithBlankSlotsAndItsFieldDirectory) {
    EXPECT_EQ(table->tableName, "AT");
    EXPECT_EQ(table->rowStore->count(), 0);
    // A new table searches its own row store.
    EXPECT_EQ(table->indexedStore, table->rowStore.get());
    // A value of 255 means every key field is compared.
    EXPECT_EQ(table->rowStore->keyFieldsCompared, 255);
    for (const LineRow* slot :
         {table->current.get(), table->prev.get(), table->next.get(), table->rowBuffer.get()}) {
        EXPECT_EQ(imageOf(*slot), std::string(sizeof(LineRow), '\0'));
    }
    const auto* buffer = reinterpret_cast<uint8_t*>(table->rowBuffer.get());
    // The field directory points into rowBuffer: generation at offset 0, LINENUM at 2, and LINE at
    // 4. LINE is a length byte plus 150 characters, hence 151.
    EXPECT_EQ(table->fieldOffset[0], buffer);
    EXPECT_EQ(table->fieldOffset[1], buffer + 2);
    EXPECT_EQ(table->fieldOffset[2], buffer + 4);
    EXPECT_EQ(table->fieldLength, (std::array<uint16_t, 3>{2, 2, 151}));
}

TEST(LineTableName, KeepsAtMost38Characters) {
    const std::string name38(38, 'n');
    struct Case {
        std::string name;
        std::string kept;
    };
    // A name over 38 characters is cut, not refused.
    const Case cases[] = {{"AT", "AT"}, {name38, name38}, {name38 + "xy", name38}};
    for (const auto& c : cases) {
        EXPECT_EQ(LineRows::create(c.name)->tableName, c.kept);
    }
}

TEST(LineTableEngine, EachTableOwnsItsEngine) {
    const auto first = LineRows::create("A1");
    const auto second = LineRows::create("A2");
    ASSERT_NE(first->engine, nullptr);
    EXPECT_NE(first->engine, second->engine);
}

TEST_F(LineTable, KeepsRowsInLineNumberOrderWhateverTheWriteOrder) {
    writeLines(*table, {3, 1, 2});
    EXPECT_EQ(storedLineNumbers(*table), (std::vector<int>{1, 2, 3}));
    for (const int16_t number : {1, 2, 3}) {
        ASSERT_TRUE(table->bringByKey(number));
        EXPECT_EQ(table->current->LINE.str(), textOfLine(number));
    }
}

TEST_F(LineTable, ASecondWriteOfALineNumberReplacesTheRow) {
    writeLine(*table, 7, "first");
    writeLine(*table, 7, "second");
    table->updateStatus();
    EXPECT_EQ(table->rowCount, 1);
    ASSERT_TRUE(table->bringByKey(7));
    EXPECT_EQ(table->current->LINE.str(), "second");
}

TEST_F(LineTable, RowsWrittenByKeyCarryTheBlankGeneration) {
    // The 5 is overwritten: the write stamps -1 into both current and the stored row.
    table->current->generation = 5;
    writeLine(*table, 1, "x");
    EXPECT_EQ(int{table->current->generation}, -1);
    EXPECT_EQ(int{table->rowStore->at(0).generation}, -1);
}

TEST_F(LineTable, RowCountFollowsOnlyUpdateStatus) {
    writeLines(*table, {1, 2});
    table->updateStatus();
    writeLines(*table, {3, 4});
    // rowCount still says 2 after four rows, because only updateStatus refreshes it.
    EXPECT_EQ(table->rowCount, 2);
    table->updateStatus();
    EXPECT_EQ(table->rowCount, 4);
    table->empty();
    table->updateStatus();
    EXPECT_EQ(table->rowCount, 0);
}

TEST_F(LineTable, AMissKeepsTheSearchedKeyTheBlankGenerationAndEveryOtherByte) {
    struct Case {
        std::vector<int16_t> stored;
        int16_t searched;
    };
    // The cases are an empty table, and keys below the first row, at -1, after the last row and in
    // a gap.
    const Case cases[] = {{{}, 1}, {{1, 2, 3}, 0}, {{1, 2, 3}, -1}, {{1, 2, 3}, 4}, {{1, 3}, 2}};
    for (const auto& c : cases) {
        auto fresh = LineRows::create("AT");
        writeLines(*fresh, c.stored);
        fresh->current->generation = 9;
        fresh->current->LINE.assign("kept as it was");
        const std::string before = imageOf(*fresh->current);

        EXPECT_FALSE(fresh->bringByKey(c.searched)) << c.searched;
        EXPECT_EQ(int{fresh->current->LINENUM}, c.searched);
        EXPECT_EQ(int{fresh->current->generation}, -1);
        // The first 4 bytes are generation and LINENUM, which the miss sets. Every later byte,
        // including the text assigned above, must stay as it was.
        EXPECT_EQ(imageOf(*fresh->current).substr(4), before.substr(4));
        EXPECT_EQ(fresh->rowStore->count(), static_cast<int32_t>(c.stored.size()));
    }
}

TEST(LineTableRowOfLine, FindsTheHeldLinesWithoutTouchingTheSlots) {
    struct Case {
        std::vector<int16_t> stored;
        std::vector<int16_t> missing;
    };
    const Case cases[] = {
        {{}, {0, 1}},
        {{1, 2, 3}, {-1, 0, 4}},    // in order: line n is the n-th row
        {{3, 1, 2}, {0, 4}},        // written out of order, held in order
        {{2, 5, 9}, {1, 3, 4, 10}}, // gaps: the n-th row holds another line
        {{-3, 0, 1}, {-2, 2}},      // line numbers below 1
    };
    for (const auto& c : cases) {
        auto table = LineRows::create("AT");
        writeLines(*table, c.stored);
        table->current->LINE.assign("kept as it was");
        const std::string slot = imageOf(*table->current);
        for (const int16_t number : c.stored) {
            const LineRow* row = table->rowOfLine(number);
            ASSERT_NE(row, nullptr) << number;
            EXPECT_EQ(int{row->LINENUM}, number);
            EXPECT_EQ(row->LINE.str(), textOfLine(number));
        }
        for (const int16_t number : c.missing) {
            EXPECT_EQ(table->rowOfLine(number), nullptr) << number;
        }
        // rowOfLine returns a pointer into the store and leaves current as it was.
        EXPECT_EQ(imageOf(*table->current), slot);
    }
}

TEST_F(LineTable, LinesAreCutTo150Characters) {
    struct Case {
        std::size_t written;
        std::size_t kept;
    };
    // Lengths 0 and 1 are edge cases, and 151 and 300 lose their tail. The last character is 'z',
    // so a cut visibly drops it.
    const Case cases[] = {{0, 0}, {1, 1}, {150, 150}, {151, 150}, {300, 150}};
    for (const auto& c : cases) {
        std::string line(c.written, 'a');
        if (!line.empty()) {
            line.back() = 'z';
        }
        writeLine(*table, 1, line);
        // Blanking the text first makes sure the text seen after the lookup comes from the store.
        table->current->LINE.assign("");
        ASSERT_TRUE(table->bringByKey(1));
        EXPECT_EQ(table->current->LINE.str(), line.substr(0, c.kept)) << c.written;
    }
}

// After reading row i: next holds row i, current row i - 1, prev row i - 2.
TEST(LineTableReading, ReadsEveryRowOnceAndRotatesTheSlots) {
    for (const int rows : {1, 2, 3, 5}) {
        SCOPED_TRACE(rows);
        auto table = LineRows::create("AT");
        writeLinesUpTo(*table, rows);
        // After reset no row has been read yet, so whereInTable is -1 and readToEnd is false.
        table->reset();
        EXPECT_EQ(table->whereInTable(), -1);
        EXPECT_FALSE(table->readToEnd);
        for (int read = 1; read <= rows; ++read) {
            ASSERT_FALSE(table->eof());
            table->readNextRow();
            EXPECT_EQ(int{table->next->LINENUM}, read);
            if (read >= 2) {
                EXPECT_EQ(int{table->current->LINENUM}, read - 1);
            }
            if (read >= 3) {
                EXPECT_EQ(int{table->prev->LINENUM}, read - 2);
            }
            // readToEnd turns true on the read of the last row itself, not on a later read.
            EXPECT_EQ(table->readToEnd, read == rows);
        }
        EXPECT_TRUE(table->eof());
        // whereInTable is the zero-based index of the row last read, so 5 rows end at 4.
        EXPECT_EQ(table->whereInTable(), rows - 1);
    }
}

TEST_F(LineTable, AdvanceRowExchangesTheSlotsWithoutCopying) {
    const LineRow* oldPrev = table->prev.get();
    const LineRow* oldCurrent = table->current.get();
    const LineRow* oldNext = table->next.get();
    // advanceRow swaps the pointers: the old next becomes current, current becomes prev, and the
    // old prev becomes next, ready to be overwritten by the coming read.
    table->advanceRow();
    EXPECT_EQ(table->next.get(), oldPrev);
    EXPECT_EQ(table->prev.get(), oldCurrent);
    EXPECT_EQ(table->current.get(), oldNext);
}

TEST_F(LineTable, WhereInTableIsTheRowLastRead) {
    writeLinesUpTo(*table, 3);
    table->reset();
    table->readNextRow();
    EXPECT_EQ(table->whereInTable(), 0);
}

TEST_F(LineTable, ReadingPastTheEndChangesNothing) {
    writeLinesUpTo(*table, 2);
    table->reset();
    table->readNextRow();
    table->readNextRow();
    const LineRow* nextSlot = table->next.get();
    EXPECT_EQ(table->readNextRow(), RowRead::pastEnd);
    EXPECT_EQ(table->collectionCursor, 2);
    EXPECT_EQ(table->next.get(), nextSlot);
    EXPECT_EQ(int{table->next->LINENUM}, 2);
}

TEST_F(LineTable, ResetAllowsReadingTheTableAgain) {
    writeLinesUpTo(*table, 2);
    for (int pass = 0; pass < 2; ++pass) {
        table->reset();
        while (!table->eof()) {
            table->readNextRow();
        }
    }
    EXPECT_EQ(int{table->next->LINENUM}, 2);
}

// The guard the original program ended at with exit code 8.
TEST_F(LineTable, ReachingANewLastRowAfterTheEndWasReadIsRefused) {
    writeLinesUpTo(*table, 2);
    table->reset();
    EXPECT_EQ(table->readNextRow(), RowRead::read);
    EXPECT_EQ(table->readNextRow(), RowRead::read);
    writeLines(*table, {3});
    EXPECT_EQ(table->readNextRow(), RowRead::lastRowAgain);
    EXPECT_EQ(table->collectionCursor, 3);
    EXPECT_EQ(lastRowExitCode, 8);
}

TEST_F(LineTable, ModifyCurrentReplacesTheRowLastRead) {
    writeLinesUpTo(*table, 3);
    table->reset();
    table->readNextRow();
    table->readNextRow();
    *table->current = *table->next;
    table->current->LINE.assign("changed");
    table->modifyCurrent();
    EXPECT_EQ(table->rowStore->count(), 3);
    EXPECT_EQ(table->rowStore->at(1).LINE.str(), "changed");
    EXPECT_EQ(table->rowStore->at(0).LINE.str(), textOfLine(1));
}

TEST_F(LineTable, ModifyCurrentWithNoRowReadChangesNothing) {
    writeLinesUpTo(*table, 2);
    table->reset();
    table->current->LINE.assign("changed");
    // After reset no row has been read, so there is no position to write back to.
    table->modifyCurrent();
    EXPECT_EQ(table->rowStore->at(0).LINE.str(), textOfLine(1));
    EXPECT_EQ(table->rowStore->at(1).LINE.str(), textOfLine(2));
}

TEST_F(LineTable, AppendRecordAddsTheBufferAfterTheLastRow) {
    writeLines(*table, {5});
    LineRow row{};
    row.LINENUM = 2;
    row.LINE.assign("appended");
    table->putToBuffer(row);
    table->appendRecord();
    EXPECT_EQ(storedLineNumbers(*table), (std::vector<int>{5, 2}));
    EXPECT_EQ(imageOf(table->rowStore->at(1)), imageOf(row));
    LineRow copy{};
    table->translateBuffer(copy);
    EXPECT_EQ(imageOf(copy), imageOf(row));
}

TEST_F(LineTable, BlankNextFillsNextWithZeroBytes) {
    table->next->LINE.assign("something");
    table->next->LINENUM = 4;
    // blankNext zeroes every byte, generation and LINENUM included.
    table->blankNext();
    EXPECT_EQ(imageOf(*table->next), std::string(sizeof(LineRow), '\0'));
}

TEST_F(LineTable, EmptyKeepsCursorAndEndMark) {
    writeLinesUpTo(*table, 2);
    table->reset();
    table->readNextRow();
    table->readNextRow();
    // empty drops the rows but keeps the reading state: the cursor stays at 2 and readToEnd stays
    // true.
    table->empty();
    EXPECT_EQ(table->rowStore->count(), 0);
    EXPECT_EQ(table->collectionCursor, 2);
    EXPECT_TRUE(table->readToEnd);
}

TEST_F(LineTable, RefusesRowsBeyond16380AndStaysUsable) {
    constexpr auto lastAdmitted = static_cast<int16_t>(maxCollectionSize);
    constexpr auto oneTooMany = static_cast<int16_t>(maxCollectionSize + 1);
    // After filling the table to maxCollectionSize rows, one more row is refused both by key and
    // by append.
    writeLinesUpTo(*table, maxCollectionSize);
    writeLine(*table, oneTooMany, "one too many");
    // After the refused write, current still holds that row, so the append tries the same row.
    table->putToBuffer(*table->current);
    table->appendRecord();
    table->updateStatus();
    EXPECT_EQ(table->rowCount, maxCollectionSize);
    EXPECT_FALSE(table->bringByKey(oneTooMany));

    // Replacing an existing line still works on a full table, since it adds no row.
    writeLine(*table, 100, "replaced when full");
    ASSERT_TRUE(table->bringByKey(100));
    EXPECT_EQ(table->current->LINE.str(), "replaced when full");
    ASSERT_TRUE(table->bringByKey(lastAdmitted));
    EXPECT_EQ(table->current->LINE.str(), textOfLine(lastAdmitted));
}

TEST_F(LineTable, LevelAndIndexOperationsTouchNoRow) {
    writeLines(*table, {1});
    // None of these calls changes the rows: readLevel reports false, and activateIndexed sets
    // hasIndex.
    table->bringAllLevels();
    table->writeLevel(1);
    EXPECT_FALSE(table->readLevel(1));
    std::string indexName = "IDX";
    table->activateIndexed(1, indexName);
    EXPECT_TRUE(table->hasIndex);
    EXPECT_EQ(storedLineNumbers(*table), (std::vector<int>{1}));
}

} // namespace
