// The host function tables: FUNC, one row per function keyed by its name, and PARM, one row
// per parameter keyed by the function's name and the parameter's position. Names keep their
// first 30 characters; letter case counts.
#pragma once

#include "tables/MemoryTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#pragma pack(push, 1)
struct dataFUNC {
    int16_t wtGeneration;
    shortString<30> FUNCNAME;
    int16_t RTNTYPE;
    int16_t PARMNUM;
    int16_t INTERNAL;
    // A routine does not fit 4 bytes, so PROCPTR holds a handle its registry hands out for it.
    // Written to a row file the handle means nothing to another run.
    uint32_t PROCPTR;
};

struct dataPARM {
    int16_t wtGeneration;
    shortString<30> FUNCNAME;
    int16_t PARMPOS;
    int16_t PARMTYPE;
    int16_t ACCESS;
};
#pragma pack(pop)
static_assert(sizeof(dataFUNC) == 43);
static_assert(sizeof(dataPARM) == 39);

inline constexpr std::array<rowField, 6> dataFUNCFields{{
    {offsetof(dataFUNC, wtGeneration), 2},
    {offsetof(dataFUNC, FUNCNAME), 31},
    {offsetof(dataFUNC, RTNTYPE), 2},
    {offsetof(dataFUNC, PARMNUM), 2},
    {offsetof(dataFUNC, INTERNAL), 2},
    {offsetof(dataFUNC, PROCPTR), 4},
}};

inline constexpr std::array<rowField, 5> dataPARMFields{{
    {offsetof(dataPARM, wtGeneration), 2},
    {offsetof(dataPARM, FUNCNAME), 31},
    {offsetof(dataPARM, PARMPOS), 2},
    {offsetof(dataPARM, PARMTYPE), 2},
    {offsetof(dataPARM, ACCESS), 2},
}};

class TFUNCCollection : public wtCollection<dataFUNC> {
  public:
    using wtCollection::wtCollection;
    int compare(const dataFUNC& a, const dataFUNC& b) const override;
};

class TPARMCollection : public wtCollection<dataPARM> {
  public:
    using wtCollection::wtCollection;
    int compare(const dataPARM& a, const dataPARM& b) const override;
};

// A function row is stored by filling every field of current and calling writeDirect.
class FUNC : public generatedTable<dataFUNC, TFUNCCollection, 6> {
  public:
    explicit FUNC(std::string_view name); // init
    static std::unique_ptr<FUNC> create(std::string_view name);

    bool bringByKey(std::string_view name);
};

class PARM : public generatedTable<dataPARM, TPARMCollection, 5> {
  public:
    explicit PARM(std::string_view name); // init
    static std::unique_ptr<PARM> create(std::string_view name);

    bool bringByKey(std::string_view name, int16_t position);
    // The caller fills PARMTYPE and ACCESS of current beforehand.
    void writeByKey(std::string_view name, int16_t position);
};
