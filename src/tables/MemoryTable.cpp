/*
 * Builds memory tables on their own engine and sets where sequential reading stands.
 */
#include "tables/MemoryTable.h"

#include "tables/MemoryTableEngine.h"

MemoryTable::MemoryTable(std::string_view name, TableType type, StorageType storageType,
                         int32_t rowLimit)
    : TableBase(std::make_unique<MemoryTableEngine>(), name, type, storageType, rowLimit) {}

void MemoryTable::reset() {
    TableBase::reset();
    collectionCursor = 0;
    // TableBase::reset set lastRead to 0; here it ends as -1.
    lastRead = -1;
}

int32_t MemoryTable::whereInTable() {
    // The cursor is one past the row read: 3 gives index 2.
    return collectionCursor - 1;
}
