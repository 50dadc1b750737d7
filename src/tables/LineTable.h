// The macro line table: one row per macro line, keyed by its line number.
#pragma once

#include "tables/MemoryTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#pragma pack(push, 1)
struct LineRow {
    int16_t generation;
    int16_t LINENUM;
    ShortString<150> LINE;
};
#pragma pack(pop)
static_assert(sizeof(LineRow) == 155);

inline constexpr std::array<RowField, 3> lineRowFields{{
    {offsetof(LineRow, generation), 2},
    {offsetof(LineRow, LINENUM), 2},
    {offsetof(LineRow, LINE), 151},
}};

class LineRowStore : public RowStore<LineRow> {
  public:
    using RowStore::RowStore;
    int compare(const LineRow& a, const LineRow& b) const override;
};

class LineRows : public GeneratedTable<LineRow, LineRowStore, 3> {
  public:
    explicit LineRows(std::string_view name); // init
    static std::unique_ptr<LineRows> create(std::string_view name);

    bool bringByKey(int16_t lineNumber);
    void writeByKey(int16_t lineNumber); // the caller fills LINE of current beforehand

    // The row of the line in the store, or null, without copying a row or touching the slots.
    // Lines written in order make line n the n-th row, which is looked at before searching.
    const LineRow* rowOfLine(int16_t lineNumber) const;

  private:
    const LineRow* searchLine(int16_t lineNumber) const;
};
