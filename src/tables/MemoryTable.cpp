#include "tables/MemoryTable.h"

#include "tables/MemoryTableEngine.h"

memoryTableObject::memoryTableObject(std::string_view name, tbType typ, tbStorageTypes strg,
                                     int32_t max)
    : tableBaseObject(std::make_unique<databaseEngineMemory>(), name, typ, strg, max) {}

void memoryTableObject::reset() {
    tableBaseObject::reset();
    collectionCursor = 0;
    lastRead = -1;
}

int32_t memoryTableObject::whereInTable() {
    return collectionCursor - 1;
}
