// The host function registry over its two tables.
#include "expr/ChildProcess.h"
#include "funclib/funcLib.h"

#include <gtest/gtest.h>

namespace {

int firstCalls = 0;
int secondCalls = 0;

void first() {
    ++firstCalls;
    funcSuccess = true;
}

void second() {
    ++secondCalls;
    funcSuccess = true;
}

void silent() {} // leaves funcSuccess as it finds it

// Fresh tables for every test, as the registry's start-up makes them.
class RegistryTest : public testing::Test {
  protected:
    RegistryTest() {
        FUNCTbl = FUNC::create("FT");
        PARMTbl = PARM::create("PT");
        firstCalls = 0;
        secondCalls = 0;
        funcSuccess = false;
    }
    ~RegistryTest() override {
        FUNCTbl.reset();
        PARMTbl.reset();
    }
};

TEST_F(RegistryTest, NewFunctionHasNoParameters) {
    ASSERT_TRUE(registerHostFunction("NEW", dt_void, first));
    int16_t count = -1;
    EXPECT_TRUE(getFunctionNumOfParms("NEW", count));
    EXPECT_EQ(count, 0);
}

TEST_F(RegistryTest, ParametersAreDescribedInOrder) {
    ASSERT_TRUE(registerHostFunction("TWO", dt_void, first));
    EXPECT_TRUE(addFunctionParameter("TWO", dt_longint, at_non));
    EXPECT_TRUE(addFunctionParameter("TWO", dt_longint, at_const));
    int16_t count = 0;
    EXPECT_TRUE(getFunctionNumOfParms("TWO", count));
    EXPECT_EQ(count, 2);
    for (const int16_t position : {1, 2}) {
        int16_t type = -1;
        EXPECT_TRUE(getFunctionParmType("TWO", position, type)) << position;
        EXPECT_EQ(type, dt_longint);
    }
    for (const int16_t position : {0, 3, -1}) {
        int16_t type = -1;
        EXPECT_FALSE(getFunctionParmType("TWO", position, type)) << position;
        EXPECT_EQ(type, -1);
    }
}

TEST_F(RegistryTest, ParametersOfOneFunctionDoNotMixWithAnother) {
    ASSERT_TRUE(registerHostFunction("A", dt_void, first));
    ASSERT_TRUE(registerHostFunction("B", dt_void, second));
    addFunctionParameter("A", dt_string, at_non);
    addFunctionParameter("B", dt_numeric, at_non);
    addFunctionParameter("A", dt_integer, at_non);
    int16_t type = 0;
    EXPECT_TRUE(getFunctionParmType("A", 2, type));
    EXPECT_EQ(type, dt_integer);
    EXPECT_TRUE(getFunctionParmType("B", 1, type));
    EXPECT_EQ(type, dt_numeric);
    EXPECT_FALSE(getFunctionParmType("B", 2, type));
}

TEST_F(RegistryTest, SecondRegistrationIsRefusedAndTheFirstStays) {
    ASSERT_TRUE(registerHostFunction("GOTOXY", dt_void, first));
    addFunctionParameter("GOTOXY", dt_longint, at_non);
    EXPECT_FALSE(registerHostFunction("GOTOXY", dt_numeric, second));
    TParm result;
    EXPECT_TRUE(executeFunction("GOTOXY", result));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    int16_t count = 0;
    getFunctionNumOfParms("GOTOXY", count);
    EXPECT_EQ(count, 1);
}

// Names compare exactly: the registry reaches a lower-case name, a macro (which upper-cases
// what it reads) never does.
TEST_F(RegistryTest, NamesKeepTheirLetterCase) {
    ASSERT_TRUE(registerHostFunction("lower", dt_void, first));
    TParm result;
    EXPECT_TRUE(executeFunction("lower", result));
    EXPECT_FALSE(executeFunction("LOWER", result));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(registerHostFunction("LOWER", dt_void, second));
}

TEST_F(RegistryTest, ExecuteReturnsWhatTheRoutineReports) {
    ASSERT_TRUE(registerHostFunction("OK", dt_void, first));
    ASSERT_TRUE(registerHostFunction("SILENT", dt_void, silent));
    TParm result;
    result.parmType = dt_numeric;
    result.numeric = 2.5;
    EXPECT_TRUE(executeFunction("OK", result));
    EXPECT_EQ(result.parmType, dt_numeric);
    EXPECT_EQ(result.numeric, 2.5);
    // funcSuccess is not reset before the call: a silent routine returns the last value.
    EXPECT_TRUE(executeFunction("SILENT", result));
    funcSuccess = false;
    EXPECT_FALSE(executeFunction("SILENT", result));
}

TEST_F(RegistryTest, UnregisteredNameIsNotCalledAndChangesNothing) {
    TParm result;
    funcSuccess = true;
    EXPECT_FALSE(executeFunction("MISSING", result));
    EXPECT_TRUE(funcSuccess);
    funcSuccess = false;
    EXPECT_FALSE(executeFunction("MISSING", result));
    EXPECT_FALSE(funcSuccess);
    int16_t count = 7;
    EXPECT_FALSE(getFunctionNumOfParms("MISSING", count));
    EXPECT_EQ(count, 7);
    EXPECT_FALSE(addFunctionParameter("MISSING", dt_integer, at_non));
    EXPECT_EQ(PARMTbl->tbCollection->count(), 0);
}

TEST_F(RegistryTest, InternalFunctionIsNotCalled) {
    ASSERT_TRUE(registerHostFunction("INNER", dt_void, first));
    ASSERT_TRUE(FUNCTbl->bringByKey("INNER"));
    FUNCTbl->current->INTERNAL = 1;
    FUNCTbl->writeDirect();
    TParm result;
    EXPECT_FALSE(executeFunction("INNER", result));
    EXPECT_EQ(firstCalls, 0);
}

// Names keep their first 30 characters.
TEST_F(RegistryTest, NameOf31CharactersIsItsFirst30) {
    const std::string thirty(30, 'N');
    ASSERT_TRUE(registerHostFunction(thirty + "X", dt_void, first));
    EXPECT_FALSE(registerHostFunction(thirty, dt_void, second));
    EXPECT_TRUE(addFunctionParameter(thirty + "Y", dt_string, at_non));
    int16_t type = 0;
    EXPECT_TRUE(getFunctionParmType(thirty, 1, type));
    EXPECT_EQ(type, dt_string);
    TParm result;
    EXPECT_TRUE(executeFunction(thirty, result));
    EXPECT_EQ(firstCalls, 1);
}

// The registry accepts more parameters than ParmArray holds; the call command refuses them.
TEST_F(RegistryTest, MoreThanTenParametersAreStored) {
    ASSERT_TRUE(registerHostFunction("MANY", dt_void, first));
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(addFunctionParameter("MANY", dt_integer, at_non));
    }
    int16_t count = 0;
    EXPECT_TRUE(getFunctionNumOfParms("MANY", count));
    EXPECT_EQ(count, 12);
}

// Installed before the registry's start-up, like the clean-up of an earlier unit.
void reportTables() {
    std::printf("%s", FUNCTbl == nullptr && PARMTbl == nullptr ? "gone" : "still there");
}

// The start-up creates both tables and puts their clean-up at the head of the exit chain:
// at termination it runs before what was installed earlier, which then still runs.
TEST(RegistryStartUpTest, TablesAreDestroyedFirstAtTermination) {
    const ChildResult child = runInChild([] {
        ExitProc = reportTables;
        initFuncLib();
        const bool created = FUNCTbl != nullptr && PARMTbl != nullptr && FUNCTbl->tbName == "FT" &&
                             PARMTbl->tbName == "PT";
        std::printf("%s", created ? "created, " : "missing, ");
        Halt(3);
    });
    EXPECT_EQ(child.exitCode, 3);
    EXPECT_EQ(child.output, "created, gone");
}

} // namespace
