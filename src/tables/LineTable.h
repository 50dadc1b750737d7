// The macro line table: one row per macro line, keyed by its line number.
#pragma once

#include "tables/MemoryTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#pragma pack(push, 1)
struct dataANIM {
    int16_t wtGeneration;
    int16_t LINENUM;
    shortString<150> LINE;
};
#pragma pack(pop)
static_assert(sizeof(dataANIM) == 155);

inline constexpr std::array<rowField, 3> dataANIMFields{{
    {offsetof(dataANIM, wtGeneration), 2},
    {offsetof(dataANIM, LINENUM), 2},
    {offsetof(dataANIM, LINE), 151},
}};

class TANIMCollection : public wtCollection<dataANIM> {
  public:
    using wtCollection::wtCollection;
    int compare(const dataANIM& a, const dataANIM& b) const override;
};

class ANIM : public generatedTable<dataANIM, TANIMCollection, 3> {
  public:
    explicit ANIM(std::string_view name); // init
    static std::unique_ptr<ANIM> create(std::string_view name);

    bool bringByKey(int16_t lineNumber);
    void writeByKey(int16_t lineNumber); // the caller fills LINE of current beforehand
};
