// Tables that keep their rows in memory: the row store, ordered by a key comparison with
// bisection search, and the pattern every generated table follows (row type, store and field
// directory are its parameters; the key operations belong to each concrete table).
#pragma once

#include "platform/RecordFile.h"
#include "platform/RunTime.h"
#include "tables/TableBase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class MemoryTable : public TableBase {
  public:
    int16_t collectionCursor = 0; // position of the row the next sequential read takes

    void reset() override;
    int32_t whereInTable() override;
    ~MemoryTable() override = default; // done

  protected:
    // init: creates the table's own memory engine.
    MemoryTable(std::string_view name, TableType type, StorageType storageType, int32_t rowLimit);
};

// The most rows one table holds; writes that would add more are refused.
constexpr int32_t maxCollectionSize = 16380;

// The row store: owned rows in the order of compare, no two keys equal when rows enter by
// insertOrReplace. compare is given by each table's store.
template <typename Row>
class RowStore {
  public:
    // Room for capacity rows at first. Beyond that the vector grows geometrically rather than by
    // growth rows, which keeps loading a large table linear.
    RowStore(int16_t capacity, int16_t /*growth*/) { items.reserve(capacity); }
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;
    virtual ~RowStore() = default;

    bool generationMode = false;
    uint8_t keyFieldsCompared = 255; // leading key fields compare takes, generation the first

    virtual int compare(const Row& a, const Row& b) const = 0;

    int32_t count() const { return static_cast<int32_t>(items.size()); }
    const Row& at(int32_t index) const { return *items[static_cast<std::size_t>(index)]; }

    // Bisection: true and the row's position when the key is held, otherwise false and the
    // position where a row with that key belongs.
    bool search(const Row& key, int32_t& index) const {
        const auto place = std::lower_bound(items.begin(), items.end(), key,
                                            [this](const std::unique_ptr<Row>& item, const Row& k) {
                                                return compare(*item, k) < 0;
                                            });
        index = static_cast<int32_t>(place - items.begin());
        return place != items.end() && compare(**place, key) == 0;
    }

    // Copies row over the held row of the same key and returns true; otherwise inserts row
    // at its place (unless the store is full) and returns false.
    bool insertOrReplace(std::unique_ptr<Row> row) {
        int32_t index = 0;
        if (search(*row, index)) {
            *items[static_cast<std::size_t>(index)] = *row;
            freeItem(std::move(row));
            return true;
        }
        insertAt(index, std::move(row));
        return false;
    }

    // Both refuse the row and return false when the store is full.
    bool insertAt(int32_t index, std::unique_ptr<Row> row) {
        if (count() >= maxCollectionSize) {
            freeItem(std::move(row));
            return false;
        }
        items.insert(items.begin() + index, std::move(row));
        return true;
    }
    bool append(std::unique_ptr<Row> row) { return insertAt(count(), std::move(row)); }

    // Puts row in place of the row at index, which is released.
    void replaceAt(int32_t index, std::unique_ptr<Row> row) {
        freeItem(std::exchange(items[static_cast<std::size_t>(index)], std::move(row)));
    }

    void freeAll() { items.clear(); }

    // Releases a row block the store no longer holds.
    static void freeItem(std::unique_ptr<Row> row) { row.reset(); }

  protected:
    static int compareNumbers(int32_t a, int32_t b) {
        if (a == b) {
            return 0;
        }
        return a < b ? -1 : 1;
    }

  private:
    std::vector<std::unique_ptr<Row>> items;
};

// One entry of a table's field directory: where a field starts in the row and its bytes.
struct RowField {
    std::size_t offset;
    uint16_t length;
};

// The generated-table pattern. Rows are written to and read from files as their byte images,
// which are the little-endian records of the row file.
template <typename Row, typename Store, std::size_t FieldCount>
class GeneratedTable : public MemoryTable {
    static_assert(std::is_trivially_copyable_v<Row>);
    static_assert(std::is_base_of_v<RowStore<Row>, Store>);
    static_assert(std::endian::native == std::endian::little);

  public:
    std::array<uint8_t*, FieldCount> fieldOffset{}; // each field's first byte in rowBuffer
    std::array<uint16_t, FieldCount> fieldLength{};
    std::unique_ptr<Store> rowStore;
    Store* indexedStore = nullptr; // the same store as rowStore
    std::unique_ptr<Row> current;
    std::unique_ptr<Row> prev;
    std::unique_ptr<Row> next;
    std::unique_ptr<Row> rowBuffer;

    // Fetches the row with the key in current into current. On a miss current keeps the
    // searched key with the blank generation and every other byte it had.
    bool bringDirect() {
        *rowBuffer = *current;
        current->generation = blankGeneration;
        int32_t index = 0;
        const bool found = rowStore->search(*current, index);
        if (found) {
            *current = rowStore->at(index);
        }
        return found;
    }

    // Stores a copy of current under its key, replacing the row of an existing key.
    void writeDirect() {
        current->generation = blankGeneration;
        *rowBuffer = *current;
        rowStore->insertOrReplace(std::make_unique<Row>(*rowBuffer));
    }

    void translateBuffer(Row& row) const { row = *rowBuffer; }
    void putToBuffer(const Row& row) { *rowBuffer = row; }

    void blankNext() override { *next = Row{}; }

    // Replaces the row last read sequentially, without comparing keys; does nothing when no
    // such row exists.
    void modifyCurrent() override {
        if (collectionCursor < 1 || collectionCursor > rowStore->count()) {
            return;
        }
        *rowBuffer = *current;
        rowStore->replaceAt(collectionCursor - 1, std::make_unique<Row>(*rowBuffer));
    }

    // Appends the whole records of the file after the last row, without comparing keys. A file
    // that cannot be opened adds nothing; a partial record at its end is ignored.
    void importFile(const std::string& fileName) override {
        RecordFile file(sizeof(Row));
        if (file.reset(fileName) != 0) {
            return;
        }
        Row record{};
        while (!file.eof() && file.read(&record)) {
            *current = record;
            *rowBuffer = *current;
            if (!rowStore->append(std::make_unique<Row>(*rowBuffer))) {
                break;
            }
        }
        file.close();
    }

    // Writes every row in store order. The file is replaced only once completely written.
    void exportFile(const std::string& fileName) override {
        reset();
        RecordFile file(sizeof(Row));
        file.rewrite(fileName);
        while (!eof()) {
            *rowBuffer = rowStore->at(collectionCursor);
            ++collectionCursor;
            *current = *rowBuffer;
            file.write(current.get());
        }
        file.close();
    }

    // prev becomes next, current becomes prev, next becomes current; no row is copied.
    void advanceRow() override {
        std::unique_ptr<Row> oldPrev = std::move(prev);
        prev = std::move(current);
        current = std::move(next);
        next = std::move(oldPrev);
    }

    // Reads the row at collectionCursor into next. Reaching the last row a second time without
    // a reset stops after advancing, before reading. Past the end it does nothing.
    RowRead readNextRow() override {
        if (eof()) {
            return RowRead::pastEnd;
        }
        advanceRow();
        ++collectionCursor;
        if (collectionCursor == rowStore->count()) {
            if (readToEnd) {
                return RowRead::lastRowAgain;
            }
            readToEnd = true;
        }
        *rowBuffer = rowStore->at(collectionCursor - 1);
        *next = *rowBuffer;
        return RowRead::read;
    }

    bool eof() override { return collectionCursor >= rowStore->count(); }
    void empty() override { rowStore->freeAll(); }
    void updateStatus() override { rowCount = rowStore->count(); }

    // Adds a copy of rowBuffer after the last row, without comparing keys.
    void appendRecord() override { rowStore->append(std::make_unique<Row>(*rowBuffer)); }

  protected:
    static constexpr int16_t blankGeneration = static_cast<int16_t>(unsetGeneration);

    // init and initDetails: a detail table on fixed media; the store starts with room for 50
    // rows and grows by 10; row slots and buffer start as zero bytes.
    GeneratedTable(std::string_view name, const std::array<RowField, FieldCount>& fields)
        : MemoryTable(name, TableType::detail, StorageType::fixedMedia, 65000) {
        indexId = 0;
        initDetails(fields);
    }

  private:
    void initDetails(const std::array<RowField, FieldCount>& fields) {
        rowStore = std::make_unique<Store>(50, 10);
        indexedStore = rowStore.get();
        rowBuffer = std::make_unique<Row>();
        for (std::size_t i = 0; i < FieldCount; ++i) {
            fieldOffset[i] = reinterpret_cast<uint8_t*>(rowBuffer.get()) + fields[i].offset;
            fieldLength[i] = fields[i].length;
        }
        current = std::make_unique<Row>();
        prev = std::make_unique<Row>();
        next = std::make_unique<Row>();
    }
};
