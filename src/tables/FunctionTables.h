// The host function tables: FunctionRows, one row per function keyed by its name, and
// ParameterRows, one row per parameter keyed by the function's name and the parameter's position.
// Names keep their first 30 characters; letter case counts.
#pragma once

#include "tables/MemoryTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#pragma pack(push, 1)
struct FunctionRow {
    int16_t generation;
    ShortString<30> FUNCNAME;
    int16_t RTNTYPE;
    int16_t PARMNUM;
    int16_t INTERNAL;
    // A routine does not fit 4 bytes, so PROCPTR holds a handle its registry hands out for it.
    // Written to a row file the handle means nothing to another run.
    uint32_t PROCPTR;
};

struct ParameterRow {
    int16_t generation;
    ShortString<30> FUNCNAME;
    int16_t PARMPOS;
    int16_t PARMTYPE;
    int16_t ACCESS;
};
#pragma pack(pop)
static_assert(sizeof(FunctionRow) == 43);
static_assert(sizeof(ParameterRow) == 39);

inline constexpr std::array<RowField, 6> functionRowFields{{
    {offsetof(FunctionRow, generation), 2},
    {offsetof(FunctionRow, FUNCNAME), 31},
    {offsetof(FunctionRow, RTNTYPE), 2},
    {offsetof(FunctionRow, PARMNUM), 2},
    {offsetof(FunctionRow, INTERNAL), 2},
    {offsetof(FunctionRow, PROCPTR), 4},
}};

inline constexpr std::array<RowField, 5> parameterRowFields{{
    {offsetof(ParameterRow, generation), 2},
    {offsetof(ParameterRow, FUNCNAME), 31},
    {offsetof(ParameterRow, PARMPOS), 2},
    {offsetof(ParameterRow, PARMTYPE), 2},
    {offsetof(ParameterRow, ACCESS), 2},
}};

class FunctionRowStore : public RowStore<FunctionRow> {
  public:
    using RowStore::RowStore;
    int compare(const FunctionRow& a, const FunctionRow& b) const override;
};

class ParameterRowStore : public RowStore<ParameterRow> {
  public:
    using RowStore::RowStore;
    int compare(const ParameterRow& a, const ParameterRow& b) const override;
};

// A function row is stored by filling every field of current and calling writeDirect.
class FunctionRows : public GeneratedTable<FunctionRow, FunctionRowStore, 6> {
  public:
    explicit FunctionRows(std::string_view name); // init
    static std::unique_ptr<FunctionRows> create(std::string_view name);

    bool bringByKey(std::string_view name);
};

class ParameterRows : public GeneratedTable<ParameterRow, ParameterRowStore, 5> {
  public:
    explicit ParameterRows(std::string_view name); // init
    static std::unique_ptr<ParameterRows> create(std::string_view name);

    bool bringByKey(std::string_view name, int16_t position);
    // The caller fills PARMTYPE and ACCESS of current beforehand.
    void writeByKey(std::string_view name, int16_t position);
};
