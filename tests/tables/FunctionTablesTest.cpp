/*
 * Tests the function and parameter tables. They cover lookup by name (and by position for
 * parameters), the cut of names to 30 characters, row order by generation, name and position, and
 * the byte layout of exported records. Each test gets fresh tables from the fixture. A lookup that
 * misses leaves the searched key in the current slot, so filling the other fields and calling
 * writeDirect stores a row under that key.
 */
#include "tables/FunctionTables.h"

#include "support/TempFolder.h"
#include "tables/TableRows.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using ParameterKey = std::pair<std::string, int>;

// Lists (name, position) of the stored rows in storage order, so the ordering test can compare it
// with key order.
std::vector<ParameterKey> parameterKeysOf(const ParameterRows& table) {
    std::vector<ParameterKey> keys;
    for (int32_t i = 0; i < table.rowStore->count(); ++i) {
        const ParameterRow& row = table.rowStore->at(i);
        keys.emplace_back(row.FUNCNAME.str(), int{row.PARMPOS});
    }
    return keys;
}

class FunctionTables : public ::testing::Test {
  protected:
    std::unique_ptr<FunctionRows> functions = FunctionRows::create("FT");
    std::unique_ptr<ParameterRows> parameters = ParameterRows::create("PT");

    // Registers a function the way the registry does: a miss, then the fields and writeDirect.
    void registerFunction(std::string_view name, int16_t returnType) {
        // The miss puts the name into current, so the fields set below complete the row that
        // writeDirect stores. ASSERT here returns only from this helper, not from the test.
        ASSERT_FALSE(functions->bringByKey(name)) << name;
        functions->current->RTNTYPE = returnType;
        functions->current->PARMNUM = 0;
        functions->current->INTERNAL = 0;
        functions->current->PROCPTR = 1;
        functions->writeDirect();
    }

    void writeParameter(std::string_view name, int16_t position, int16_t type) {
        parameters->current->PARMTYPE = type;
        parameters->current->ACCESS = 0;
        parameters->writeByKey(name, position);
    }
};

TEST_F(FunctionTables, AFunctionIsFoundOnlyUnderItsExactName) {
    registerFunction("LINE", 3);
    struct Case {
        std::string name;
        bool found;
    };
    // Matching is exact and case-sensitive: prefixes, extensions and the empty name all miss.
    const Case cases[] = {{"LINE", true}, {"line", false},  {"Line", false},
                          {"LIN", false}, {"LINES", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(functions->bringByKey(c.name), c.found) << c.name;
    }
    ASSERT_TRUE(functions->bringByKey("LINE"));
    EXPECT_EQ(int{functions->current->RTNTYPE}, 3);
    EXPECT_EQ(uint32_t{functions->current->PROCPTR}, 1u);
}

TEST_F(FunctionTables, NamesAgreeingInTheirFirst30CharactersDenoteOneRow) {
    const std::string first30(30, 'F');
    registerFunction(first30 + "ONE", 1);
    // All three names cut to the same 30 F's, so each one finds the single row, whose stored name
    // is the cut one.
    for (const std::string& name : {first30, first30 + "ONE", first30 + "TWO"}) {
        EXPECT_TRUE(functions->bringByKey(name)) << name;
        EXPECT_EQ(functions->current->FUNCNAME.str(), first30);
    }
    // 29 characters make a different key, so this lookup misses.
    EXPECT_FALSE(functions->bringByKey(first30.substr(0, 29)));
}

TEST_F(FunctionTables, AMissLeavesTheCutNameForTheNextWrite) {
    const std::string longName = std::string(30, 'G') + "TAIL";
    // Even on a miss, current holds the name cut to 30 G's, and writeDirect stores the row under
    // that cut name.
    EXPECT_FALSE(functions->bringByKey(longName));
    EXPECT_EQ(functions->current->FUNCNAME.str(), std::string(30, 'G'));
    functions->writeDirect();
    EXPECT_TRUE(functions->bringByKey(std::string(30, 'G')));
}

TEST_F(FunctionTables, RewritingAFoundFunctionReplacesItsRow) {
    registerFunction("ELLIPSE", 0);
    ASSERT_TRUE(functions->bringByKey("ELLIPSE"));
    // After a hit, current holds the found row, so writeDirect replaces it instead of adding a
    // second ELLIPSE row. rowCount is refreshed only by updateStatus.
    functions->current->PARMNUM = static_cast<int16_t>(functions->current->PARMNUM + 1);
    functions->writeDirect();
    ASSERT_TRUE(functions->bringByKey("ELLIPSE"));
    EXPECT_EQ(int{functions->current->PARMNUM}, 1);
    functions->updateStatus();
    EXPECT_EQ(functions->rowCount, 1);
}

TEST_F(FunctionTables, ParametersStandByFunctionNameThenPosition) {
    using Key = std::pair<std::string, int16_t>;
    // The three keys start in sorted order ("A" before "AB" as its prefix), so next_permutation
    // walks all six write orders before returning false.
    std::array<Key, 3> writes{{{"A", 1}, {"A", 2}, {"AB", 1}}};
    do {
        const auto fresh = ParameterRows::create("PT");
        for (const auto& [name, position] : writes) {
            fresh->current->PARMTYPE = 0;
            fresh->writeByKey(name, position);
        }
        EXPECT_EQ(parameterKeysOf(*fresh),
                  (std::vector<ParameterKey>{{"A", 1}, {"A", 2}, {"AB", 1}}));
    } while (std::next_permutation(writes.begin(), writes.end()));
}

TEST_F(FunctionTables, AParameterIsFoundOnlyAtAnExistingPosition) {
    writeParameter("RECTANGLE", 1, 2);
    writeParameter("RECTANGLE", 2, 3);
    struct Case {
        std::string name;
        int16_t position;
        bool found;
    };
    // Positions 0, 3 and -1 miss, and so does the lowercase name at an existing position.
    const Case cases[] = {{"RECTANGLE", 1, true},   {"RECTANGLE", 2, true},
                          {"RECTANGLE", 0, false},  {"RECTANGLE", 3, false},
                          {"RECTANGLE", -1, false}, {"rectangle", 1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(parameters->bringByKey(c.name, c.position), c.found)
            << c.name << " " << c.position;
    }
    ASSERT_TRUE(parameters->bringByKey("RECTANGLE", 2));
    EXPECT_EQ(int{parameters->current->PARMTYPE}, 3);
}

TEST_F(FunctionTables, NamesCompareAsUnsignedBytesAndPartialKeysStopEarly) {
    ParameterRow lower{};
    ParameterRow higher{};
    struct Case {
        std::string lowerName;
        int16_t lowerPosition;
        std::string higherName;
        int16_t higherPosition;
        uint8_t keyFieldsCompared;
        int expected;
    };
    // "\xE9" sorts above "z" only when bytes compare unsigned. A keyFieldsCompared of 255 compares
    // every key field. With 2 it stops after generation and name, so positions 1 and 2 tie; with 1
    // only the generation counts, so "A" and "B" tie. Each case is also checked reversed, with the
    // opposite sign.
    const Case cases[] = {
        {"z", 1, "\xE9", 1, 255, -1}, {"A", 1, "a", 1, 255, -1}, {"A", 1, "AB", 1, 255, -1},
        {"A", 1, "A", 2, 255, -1},    {"A", 1, "A", 2, 2, 0},    {"A", 1, "B", 1, 1, 0},
        {"A", 1, "A", 1, 255, 0},
    };
    for (const auto& c : cases) {
        lower.FUNCNAME.assign(c.lowerName);
        lower.PARMPOS = c.lowerPosition;
        higher.FUNCNAME.assign(c.higherName);
        higher.PARMPOS = c.higherPosition;
        parameters->rowStore->keyFieldsCompared = c.keyFieldsCompared;
        EXPECT_EQ(parameters->rowStore->compare(lower, higher), c.expected) << c.lowerName;
        EXPECT_EQ(parameters->rowStore->compare(higher, lower), -c.expected) << c.lowerName;
    }
}

TEST_F(FunctionTables, TheGenerationDecidesFirst) {
    // The generation is compared before the name: -1 sorts below 0 although "B" follows "A".
    // Comparing only the generation, two rows of generation -1 tie.
    FunctionRow blank{};
    blank.generation = -1;
    blank.FUNCNAME.assign("B");
    FunctionRow generation0{};
    generation0.FUNCNAME.assign("A");
    EXPECT_EQ(functions->rowStore->compare(blank, generation0), -1);
    functions->rowStore->keyFieldsCompared = 1;
    generation0.generation = -1;
    EXPECT_EQ(functions->rowStore->compare(blank, generation0), 0);
}

TEST_F(FunctionTables, RowFilesHoldTheRecordLayouts) {
    TempFolder folder;
    // A distinct byte in each field makes the field order and byte order in the file visible.
    registerFunction("TEXTOUT", 0x0102);
    functions->current->PARMNUM = 0x0304;
    functions->current->INTERNAL = 0x0506;
    functions->current->PROCPTR = 0x0A090807;
    functions->writeDirect();
    functions->exportFile(folder.file("func.dat"));
    const std::string func = folder.read("func.dat");
    // 43 bytes: a 2-byte generation, a length byte and 30 name bytes, then RTNTYPE, PARMNUM and
    // INTERNAL at 2 bytes each and PROCPTR at 4, all little-endian.
    ASSERT_EQ(func.size(), 43u);
    // FF FF is generation -1 as stamped on the write, followed by length 7 and the name.
    EXPECT_EQ(func.substr(0, 10), std::string("\xFF\xFF\x07TEXTOUT", 10));
    EXPECT_EQ(func.substr(33), std::string("\x02\x01\x04\x03\x06\x05\x07\x08\x09\x0A", 10));

    parameters->current->PARMTYPE = 0x0B0C;
    parameters->current->ACCESS = 0x0D0E;
    parameters->writeByKey("GOTOXY", 0x0201);
    parameters->exportFile(folder.file("parm.dat"));
    const std::string parm = folder.read("parm.dat");
    // 39 bytes: the same 33 bytes of generation and name, then PARMPOS, PARMTYPE and ACCESS at 2
    // bytes each.
    ASSERT_EQ(parm.size(), 39u);
    EXPECT_EQ(parm.substr(0, 9), std::string("\xFF\xFF\x06GOTOXY", 9));
    EXPECT_EQ(parm.substr(33), std::string("\x01\x02\x0C\x0B\x0E\x0D", 6));

    const auto restored = FunctionRows::create("FT");
    restored->importFile(folder.file("func.dat"));
    ASSERT_EQ(restored->rowStore->count(), 1);
    // Importing the file into a new table reproduces the stored row byte for byte.
    EXPECT_EQ(imageOf(restored->rowStore->at(0)), imageOf(functions->rowStore->at(0)));
}

TEST_F(FunctionTables, DamagedNameLengthsReadAsTheLongestName) {
    FunctionRow row{};
    row.FUNCNAME.assign(std::string(30, 'x'));
    // A length byte above 30 reads as 30, so str() stops at the 30 stored characters.
    row.FUNCNAME.length = 200;
    EXPECT_EQ(row.FUNCNAME.str(), std::string(30, 'x'));
}

} // namespace
