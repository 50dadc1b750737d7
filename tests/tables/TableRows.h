// Helpers of the table suites: filling tables and looking at their rows as bytes.
#pragma once

#include "tables/LineTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

template <typename Row>
std::string imageOf(const Row& row) {
    return std::string(reinterpret_cast<const char*>(&row), sizeof row);
}

// The text every helper stores for a line number.
inline std::string textOfLine(int16_t number) {
    return "line " + std::to_string(number);
}

inline void writeLine(LineRows& table, int16_t number, std::string_view text) {
    table.current->LINE.assign(text);
    table.writeByKey(number);
}

inline void writeLines(LineRows& table, const std::vector<int16_t>& numbers) {
    for (const int16_t number : numbers) {
        writeLine(table, number, textOfLine(number));
    }
}

inline void writeLinesUpTo(LineRows& table, int32_t count) {
    for (int32_t number = 1; number <= count; ++number) {
        writeLine(table, static_cast<int16_t>(number), textOfLine(static_cast<int16_t>(number)));
    }
}

inline std::vector<int> storedLineNumbers(const LineRows& table) {
    std::vector<int> numbers;
    for (int32_t i = 0; i < table.rowStore->count(); ++i) {
        numbers.push_back(table.rowStore->at(i).LINENUM);
    }
    return numbers;
}
