#include "tables/FunctionTables.h"

int TFUNCCollection::compare(const dataFUNC& a, const dataFUNC& b) const {
    const int byGeneration = compareNumbers(a.wtGeneration, b.wtGeneration);
    if (byGeneration != 0 || partialKeyNum <= 1) {
        return byGeneration;
    }
    return a.FUNCNAME.compare(b.FUNCNAME);
}

int TPARMCollection::compare(const dataPARM& a, const dataPARM& b) const {
    const int byGeneration = compareNumbers(a.wtGeneration, b.wtGeneration);
    if (byGeneration != 0 || partialKeyNum <= 1) {
        return byGeneration;
    }
    const int byName = a.FUNCNAME.compare(b.FUNCNAME);
    if (byName != 0 || partialKeyNum <= 2) {
        return byName;
    }
    return compareNumbers(a.PARMPOS, b.PARMPOS);
}

FUNC::FUNC(std::string_view name) : generatedTable(name, dataFUNCFields) {}

std::unique_ptr<FUNC> FUNC::create(std::string_view name) {
    return std::make_unique<FUNC>(name);
}

bool FUNC::bringByKey(std::string_view name) {
    current->FUNCNAME.assign(name);
    return bringDirect();
}

PARM::PARM(std::string_view name) : generatedTable(name, dataPARMFields) {}

std::unique_ptr<PARM> PARM::create(std::string_view name) {
    return std::make_unique<PARM>(name);
}

bool PARM::bringByKey(std::string_view name, int16_t position) {
    current->FUNCNAME.assign(name);
    current->PARMPOS = position;
    return bringDirect();
}

void PARM::writeByKey(std::string_view name, int16_t position) {
    current->FUNCNAME.assign(name);
    current->PARMPOS = position;
    writeDirect();
}
