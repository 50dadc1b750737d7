#include "tables/TableBase.h"

tableBaseObject::tableBaseObject(std::unique_ptr<databaseEngine> dbe, std::string_view name,
                                 tbType typ, tbStorageTypes strg, int32_t max)
    : dbEngine(std::move(dbe)), tbStorage(strg), tbName(name.substr(0, maxNameLength)),
      tbGroup(typ), tbMaxRows(max) {}

tableBaseObject::~tableBaseObject() = default;

void tableBaseObject::reset() {
    lastRead = 0;
    readToEOT = false;
}

void tableBaseObject::activateIndexed(int16_t /*n*/, const std::string& /*indexName*/) {
    hasIndex = true;
}

void tableBaseObject::gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) {
    if (dbEngine) {
        dbEngine->gregorianToDate(m, d, y, dt);
    }
}

void tableBaseObject::dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) {
    if (dbEngine) {
        dbEngine->dateToGregorian(dt, m, d, y);
    }
}
