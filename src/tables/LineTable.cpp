#include "tables/LineTable.h"

int TANIMCollection::compare(const dataANIM& a, const dataANIM& b) const {
    const int byGeneration = compareNumbers(a.wtGeneration, b.wtGeneration);
    if (byGeneration != 0 || partialKeyNum <= 1) {
        return byGeneration;
    }
    return compareNumbers(a.LINENUM, b.LINENUM);
}

ANIM::ANIM(std::string_view name) : generatedTable(name, dataANIMFields) {}

std::unique_ptr<ANIM> ANIM::create(std::string_view name) {
    return std::make_unique<ANIM>(name);
}

bool ANIM::bringByKey(int16_t lineNumber) {
    current->LINENUM = lineNumber;
    return bringDirect();
}

void ANIM::writeByKey(int16_t lineNumber) {
    current->LINENUM = lineNumber;
    writeDirect();
}
