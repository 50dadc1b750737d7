/*
 * Gives the function and parameter tables their key order and their fetch and write by key. Rows
 * order by generation first, then by name, and for parameters by position, unless
 * keyFieldsCompared stops the comparison earlier. bringByKey and writeByKey only put the key into
 * current; bringDirect and writeDirect then set the blank generation and search or store.
 */
#include "tables/FunctionTables.h"

int FunctionRowStore::compare(const FunctionRow& a, const FunctionRow& b) const {
    const int byGeneration = compareNumbers(a.generation, b.generation);
    // With keyFieldsCompared at 1 the generation alone orders rows, so rows that differ only in
    // name compare equal.
    if (byGeneration != 0 || keyFieldsCompared <= 1) {
        return byGeneration;
    }
    // Bytes compare unsigned, and on a common prefix the shorter name comes first.
    return a.FUNCNAME.compare(b.FUNCNAME);
}

int ParameterRowStore::compare(const ParameterRow& a, const ParameterRow& b) const {
    const int byGeneration = compareNumbers(a.generation, b.generation);
    if (byGeneration != 0 || keyFieldsCompared <= 1) {
        return byGeneration;
    }
    const int byName = a.FUNCNAME.compare(b.FUNCNAME);
    if (byName != 0 || keyFieldsCompared <= 2) {
        return byName;
    }
    // Positions widen to 32 bits, so a negative position sorts before 0.
    return compareNumbers(a.PARMPOS, b.PARMPOS);
}

FunctionRows::FunctionRows(std::string_view name) : GeneratedTable(name, functionRowFields) {}

std::unique_ptr<FunctionRows> FunctionRows::create(std::string_view name) {
    return std::make_unique<FunctionRows>(name);
}

bool FunctionRows::bringByKey(std::string_view name) {
    // A name is cut to its first 30 characters, so two names sharing those find the same row.
    current->FUNCNAME.assign(name);
    return bringDirect();
}

ParameterRows::ParameterRows(std::string_view name) : GeneratedTable(name, parameterRowFields) {}

std::unique_ptr<ParameterRows> ParameterRows::create(std::string_view name) {
    return std::make_unique<ParameterRows>(name);
}

bool ParameterRows::bringByKey(std::string_view name, int16_t position) {
    // The other fields of current stay as they were, and a miss keeps them.
    current->FUNCNAME.assign(name);
    current->PARMPOS = position;
    return bringDirect();
}

void ParameterRows::writeByKey(std::string_view name, int16_t position) {
    current->FUNCNAME.assign(name);
    current->PARMPOS = position;
    writeDirect();
}
