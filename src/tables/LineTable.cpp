/*
 * Orders line rows by generation, then line number, and finds a line's row by looking first where
 * lines written in order put it, then by bisection.
 */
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

const LineRow* LineRows::rowOfLine(int16_t lineNumber) const {
    const int32_t inOrder = int32_t{lineNumber} - 1;
    if (inOrder >= 0 && inOrder < rowStore->count()) {
        const LineRow& row = rowStore->at(inOrder);
        if (row.generation == blankGeneration && row.LINENUM == lineNumber) {
            return &row;
        }
    }
    return searchLine(lineNumber);
}

// Apart from rowOfLine: the key row it builds would make every fetch set up a stack frame.
[[gnu::noinline]] const LineRow* LineRows::searchLine(int16_t lineNumber) const {
    LineRow key{};
    key.generation = blankGeneration;
    key.LINENUM = lineNumber;
    int32_t index = 0;
    // The pointer is to the row's own block, so insertions elsewhere keep it valid; replaceAt or
    // freeAll releases it.
    return rowStore->search(key, index) ? &rowStore->at(index) : nullptr;
}
