#include "tables/TableBase.h"

TableBase::TableBase(std::unique_ptr<TableEngine> dbe, std::string_view name, TableType typ,
                     StorageType strg, int32_t max)
    : dbEngine(std::move(dbe)), tbStorage(strg), tbName(name.substr(0, maxNameLength)),
      tbGroup(typ), tbMaxRows(max) {}

TableBase::~TableBase() = default;

void TableBase::reset() {
    lastRead = 0;
    readToEOT = false;
}

void TableBase::activateIndexed(int16_t /*n*/, const std::string& /*indexName*/) {
    hasIndex = true;
}

void TableBase::gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) {
    if (dbEngine) {
        dbEngine->gregorianToDate(m, d, y, dt);
    }
}

void TableBase::dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) {
    if (dbEngine) {
        dbEngine->dateToGregorian(dt, m, d, y);
    }
}
