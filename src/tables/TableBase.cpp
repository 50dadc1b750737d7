/*
 * Sets up a table's identity and engine and the default behaviour of its non-abstract operations.
 */
#include "tables/TableBase.h"

TableBase::TableBase(std::unique_ptr<TableEngine> tableEngine, std::string_view name,
                     TableType type, StorageType storageType, int32_t rowLimit)
    : engine(std::move(tableEngine)), storage(storageType),
      tableName(name.substr(0, maxNameLength)), tableType(type), maxRows(rowLimit) {}

TableBase::~TableBase() = default;

void TableBase::reset() {
    lastRead = 0;
    // After this the last row may be reached once more without being refused.
    readToEnd = false;
}

void TableBase::activateIndexed(int16_t /*n*/, const std::string& /*indexName*/) {
    // Only marks the table indexed; the number and name are unused.
    hasIndex = true;
}

void TableBase::gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) {
    // Without an engine dt is left as the caller passed it.
    if (engine) {
        engine->gregorianToDate(m, d, y, dt);
    }
}

void TableBase::dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) {
    if (engine) {
        engine->dateToGregorian(dt, m, d, y);
    }
}
