#include "tables/LineTable.h"

int LineRowStore::compare(const LineRow& a, const LineRow& b) const {
    const int byGeneration = compareNumbers(a.generation, b.generation);
    if (byGeneration != 0 || keyFieldsCompared <= 1) {
        return byGeneration;
    }
    return compareNumbers(a.LINENUM, b.LINENUM);
}

LineRows::LineRows(std::string_view name) : GeneratedTable(name, lineRowFields) {}

std::unique_ptr<LineRows> LineRows::create(std::string_view name) {
    return std::make_unique<LineRows>(name);
}

bool LineRows::bringByKey(int16_t lineNumber) {
    current->LINENUM = lineNumber;
    return bringDirect();
}

void LineRows::writeByKey(int16_t lineNumber) {
    current->LINENUM = lineNumber;
    writeDirect();
}
