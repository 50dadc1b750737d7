#include "tables/MemoryTable.h"

#include "tables/MemoryTableEngine.h"

MemoryTable::MemoryTable(std::string_view name, TableType typ, StorageType strg, int32_t max)
    : TableBase(std::make_unique<MemoryTableEngine>(), name, typ, strg, max) {}

void MemoryTable::reset() {
    TableBase::reset();
    collectionCursor = 0;
    lastRead = -1;
}

int32_t MemoryTable::whereInTable() {
    return collectionCursor - 1;
}
