// The base of every table: its identity, its engine and the operations every table offers.
// Rows are fixed-size records; their string fields are length-prefixed short strings.
#pragma once

#include "tables/TableEngine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

enum class StorageType : uint8_t { memory = 0, removableMedia = 1, fixedMedia = 2 };
enum class TableType : uint8_t { control = 0, detail = 1 };

// What a sequential read did. Reaching the last row a second time without a reset is refused:
// the original program ended there with exit code 8 (lastRowExitCode).
enum class RowRead : uint8_t { read, pastEnd, lastRowAgain };
constexpr int lastRowExitCode = 8;

// The generation of every row written by key; in the signed 16-bit field it reads -1.
constexpr uint16_t unsetGeneration = 65535;

#pragma pack(push, 1)

// A string of at most Max characters stored as a length byte and Max character bytes, the
// bytes beyond the length meaning nothing. A length byte above Max (a damaged row file) reads
// as Max.
template <std::size_t Max>
struct ShortString {
    static_assert(Max <= 255);

    uint8_t length;
    std::array<char, Max> chars;

    std::size_t size() const { return std::min<std::size_t>(length, Max); }
    std::string str() const { return std::string(chars.data(), size()); }

    // Longer texts are cut to their first Max characters.
    void assign(std::string_view text) {
        const std::size_t kept = std::min(text.size(), Max);
        std::memcpy(chars.data(), text.data(), kept);
        length = static_cast<uint8_t>(kept);
    }

    // Character codes compare as unsigned bytes; on a common prefix the shorter is smaller.
    int compare(const ShortString& other) const {
        const std::size_t common = std::min(size(), other.size());
        const int byBytes = std::memcmp(chars.data(), other.chars.data(), common);
        if (byBytes != 0) {
            return byBytes < 0 ? -1 : 1;
        }
        if (size() == other.size()) {
            return 0;
        }
        return size() < other.size() ? -1 : 1;
    }
};

#pragma pack(pop)

class TableBase {
  public:
    static constexpr std::size_t maxNameLength = 38;

    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    std::unique_ptr<TableEngine> engine; // owned: destroying the table closes its engine
    StorageType storage;
    int16_t indexId = 0;
    std::string tableName; // at most maxNameLength characters
    TableType tableType;
    bool readToEnd = false;
    bool isOpen = false;
    int32_t lastRead = 0;
    int32_t maxRows; // not enforced
    bool readAllRows = true;
    bool hasIndex = false;
    int32_t rowCount = 0; // the row count taken by the last updateStatus

    // Virtual operations, in their fixed slot order.
    virtual void blankNext() = 0;
    virtual void bringAllLevels() {}
    virtual void modifyCurrent() = 0;
    virtual void writeLevel(uint8_t /*level*/) {}
    virtual bool readLevel(uint8_t /*level*/) { return false; }
    // import and export of the row file; export is a reserved word in C++.
    virtual void importFile(const std::string& fileName) = 0;
    virtual void exportFile(const std::string& fileName) = 0;
    virtual void advanceRow() = 0;
    virtual RowRead readNextRow() = 0;
    virtual void reset();
    virtual bool eof() = 0;
    virtual void activateIndexed(int16_t n, const std::string& indexName);
    virtual int32_t whereInTable() = 0;
    virtual void empty() = 0;
    virtual void updateStatus() = 0;
    virtual void gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt);
    virtual void dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y);
    virtual ~TableBase(); // done
    virtual void appendRecord() = 0;

  protected:
    // init; a name longer than maxNameLength characters is cut.
    TableBase(std::unique_ptr<TableEngine> tableEngine, std::string_view name, TableType type,
              StorageType storageType, int32_t rowLimit);
};
