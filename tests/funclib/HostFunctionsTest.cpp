// The host function registry over its two tables.
#include "funclib/HostFunctions.h"

#include <gtest/gtest.h>

namespace {

// Each counter is bumped only by its own routine, so a test can tell which of two routines
// registered under one name actually ran; the fixture constructor zeroes both before every test.
int firstCalls = 0;
int secondCalls = 0;

// A routine reports success through its bool result, which execute hands back unchanged, as the
// test with the failing routine shows.
const HostRoutine first = [](std::span<const HostValue>) {
    ++firstCalls;
    return true;
};

const HostRoutine second = [](std::span<const HostValue>) {
    ++secondCalls;
    return true;
};

const HostRoutine failing = [](std::span<const HostValue>) { return false; };

// A fresh registry for every test.
class HostFunctionsTest : public testing::Test {
  protected:
    // gtest builds a new fixture object for each test, so both the counters and the registry
    // member start empty every time and no registration carries over between tests.
    HostFunctionsTest() {
        firstCalls = 0;
        secondCalls = 0;
    }

    HostFunctions functions;
};

TEST_F(HostFunctionsTest, NewFunctionHasNoParameters) {
    // The count starts at -1 so the test can see that numberOfParameters really wrote 0 for a
    // function that was given no parameters.
    ASSERT_TRUE(functions.registerFunction("NEW", ValueType::none, first));
    int16_t count = -1;
    EXPECT_TRUE(functions.numberOfParameters("NEW", count));
    EXPECT_EQ(count, 0);
}

TEST_F(HostFunctionsTest, ParametersAreDescribedInOrder) {
    ASSERT_TRUE(functions.registerFunction("TWO", ValueType::none, first));
    EXPECT_TRUE(functions.addParameter("TWO", ValueType::longInteger, Access::none));
    EXPECT_TRUE(functions.addParameter("TWO", ValueType::longInteger, Access::constant));
    int16_t count = 0;
    EXPECT_TRUE(functions.numberOfParameters("TWO", count));
    EXPECT_EQ(count, 2);
    // Positions are 1-based: with two parameters added, only 1 and 2 are valid.
    for (const int16_t position : {1, 2}) {
        ValueType type = valueTypeFrom(-1);
        EXPECT_TRUE(functions.parameterType("TWO", position, type)) << position;
        EXPECT_EQ(type, ValueType::longInteger);
    }
    // Position 0, one past the last, and a negative position are all refused, and the sentinel
    // from valueTypeFrom(-1) stays in type, so a failed lookup leaves its output alone.
    for (const int16_t position : {0, 3, -1}) {
        ValueType type = valueTypeFrom(-1);
        EXPECT_FALSE(functions.parameterType("TWO", position, type)) << position;
        EXPECT_EQ(type, valueTypeFrom(-1));
    }
}

// Parameters are added to A and B in turns, yet A's second position holds integer rather than B's
// number, so positions are counted per function and not over the whole parameter table.
TEST_F(HostFunctionsTest, ParametersOfOneFunctionDoNotMixWithAnother) {
    ASSERT_TRUE(functions.registerFunction("A", ValueType::none, first));
    ASSERT_TRUE(functions.registerFunction("B", ValueType::none, second));
    functions.addParameter("A", ValueType::text, Access::none);
    functions.addParameter("B", ValueType::number, Access::none);
    functions.addParameter("A", ValueType::integer, Access::none);
    ValueType type = ValueType::none;
    EXPECT_TRUE(functions.parameterType("A", 2, type));
    EXPECT_EQ(type, ValueType::integer);
    EXPECT_TRUE(functions.parameterType("B", 1, type));
    EXPECT_EQ(type, ValueType::number);
    EXPECT_FALSE(functions.parameterType("B", 2, type));
}

TEST_F(HostFunctionsTest, SecondRegistrationIsRefusedAndTheFirstStays) {
    ASSERT_TRUE(functions.registerFunction("GOTOXY", ValueType::none, first));
    functions.addParameter("GOTOXY", ValueType::longInteger, Access::none);
    // The refused registration has a different result type and routine; execute still calls first,
    // and the parameter count stays 1, so a refusal leaves the existing row and its parameters
    // untouched.
    EXPECT_FALSE(functions.registerFunction("GOTOXY", ValueType::number, second));
    EXPECT_TRUE(functions.execute("GOTOXY", {}));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    int16_t count = 0;
    functions.numberOfParameters("GOTOXY", count);
    EXPECT_EQ(count, 1);
}

// Names compare exactly: the registry reaches a lower-case name, a macro (which upper-cases
// what it reads) never does.
TEST_F(HostFunctionsTest, NamesKeepTheirLetterCase) {
    ASSERT_TRUE(functions.registerFunction("lower", ValueType::none, first));
    EXPECT_TRUE(functions.execute("lower", {}));
    // The upper-case name is not found and is then free to be registered as a separate function.
    EXPECT_FALSE(functions.execute("LOWER", {}));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(functions.registerFunction("LOWER", ValueType::none, second));
}

TEST_F(HostFunctionsTest, ExecuteReturnsWhatTheRoutineReports) {
    ASSERT_TRUE(functions.registerFunction("OK", ValueType::none, first));
    ASSERT_TRUE(functions.registerFunction("FAILS", ValueType::none, failing));
    EXPECT_TRUE(functions.execute("OK", {}));
    EXPECT_FALSE(functions.execute("FAILS", {}));
}

TEST_F(HostFunctionsTest, RoutineReceivesTheArguments) {
    std::vector<int32_t> received;
    // The routine captures received by reference, so a registered routine may carry its own state.
    ASSERT_TRUE(functions.registerFunction("TAKE", ValueType::none,
                                           [&](std::span<const HostValue> arguments) {
                                               for (const HostValue& argument : arguments) {
                                                   received.push_back(argument.longValue);
                                               }
                                               return true;
                                           }));
    // Two values are passed in the order 4, -9 and the routine must see them in that same order.
    std::vector<HostValue> arguments(2);
    arguments[0].longValue = 4;
    arguments[1].longValue = -9;
    EXPECT_TRUE(functions.execute("TAKE", arguments));
    EXPECT_EQ(received, (std::vector<int32_t>{4, -9}));
}

// A routine's handle in its row belongs to the registry that handed it out.
TEST_F(HostFunctionsTest, RoutinesAreHandedOutOneHandleEach) {
    ASSERT_TRUE(functions.registerFunction("A", ValueType::none, first));
    ASSERT_TRUE(functions.registerFunction("B", ValueType::none, second));
    ASSERT_TRUE(functions.registerFunction("NONE", ValueType::none, nullptr));
    // Reads the handle straight from the function table's row: bringByKey makes that row current,
    // and PROCPTR holds the handle.
    const auto handleOf = [this](const char* name) {
        functions.functionTable().bringByKey(name);
        return functions.functionTable().current->PROCPTR;
    };
    // Handles are given out from 1 in registration order, while a null routine gets 0.
    EXPECT_EQ(handleOf("A"), 1u);
    EXPECT_EQ(handleOf("B"), 2u);
    EXPECT_EQ(handleOf("NONE"), 0u);
    // Handle 0 is not executable; overwriting it with 7 and writing the row back still fails,
    // since 7 was never handed out.
    EXPECT_FALSE(functions.execute("NONE", {}));
    functions.functionTable().current->PROCPTR = 7; // a handle never handed out
    functions.functionTable().writeDirect();
    EXPECT_FALSE(functions.execute("NONE", {}));
}

TEST_F(HostFunctionsTest, UnregisteredNameIsNotCalledAndChangesNothing) {
    // None of the three calls finds the name: count keeps its 7, and the parameter table gets no
    // row.
    EXPECT_FALSE(functions.execute("MISSING", {}));
    int16_t count = 7;
    EXPECT_FALSE(functions.numberOfParameters("MISSING", count));
    EXPECT_EQ(count, 7);
    EXPECT_FALSE(functions.addParameter("MISSING", ValueType::integer, Access::none));
    EXPECT_EQ(functions.parameterTable().rowStore->count(), 0);
}

TEST_F(HostFunctionsTest, InternalFunctionIsNotCalled) {
    ASSERT_TRUE(functions.registerFunction("INNER", ValueType::none, first));
    ASSERT_TRUE(functions.functionTable().bringByKey("INNER"));
    // The INTERNAL flag is set directly in the stored row and written back, and execute then
    // refuses the function without calling it.
    functions.functionTable().current->INTERNAL = 1;
    functions.functionTable().writeDirect();
    EXPECT_FALSE(functions.execute("INNER", {}));
    EXPECT_EQ(firstCalls, 0);
}

// Names keep their first 30 characters.
TEST_F(HostFunctionsTest, NameOf31CharactersIsItsFirst30) {
    const std::string thirty(30, 'N');
    // The 31st character is dropped, so this stores thirty N's; registering plain thirty then
    // clashes, and a different 31st character in addParameter still reaches the same function.
    ASSERT_TRUE(functions.registerFunction(thirty + "X", ValueType::none, first));
    EXPECT_FALSE(functions.registerFunction(thirty, ValueType::none, second));
    EXPECT_TRUE(functions.addParameter(thirty + "Y", ValueType::text, Access::none));
    ValueType type = ValueType::none;
    EXPECT_TRUE(functions.parameterType(thirty, 1, type));
    EXPECT_EQ(type, ValueType::text);
    EXPECT_TRUE(functions.execute(thirty, {}));
    EXPECT_EQ(firstCalls, 1);
}

// The registry accepts more parameters than a call takes; the call command refuses them.
TEST_F(HostFunctionsTest, MoreThanTenParametersAreStored) {
    ASSERT_TRUE(functions.registerFunction("MANY", ValueType::none, first));
    // All twelve additions succeed and the count reads 12, so the registry sets no limit here.
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(functions.addParameter("MANY", ValueType::integer, Access::none));
    }
    int16_t count = 0;
    EXPECT_TRUE(functions.numberOfParameters("MANY", count));
    EXPECT_EQ(count, 12);
}

TEST(RegistryTablesTest, EveryRegistryHasItsOwnTables) {
    HostFunctions one;
    HostFunctions other;
    // Both registries use the same table names, yet a registration in one leaves the other's
    // function table at zero rows, so the names do not cause sharing.
    EXPECT_EQ(one.functionTable().tableName, "FT");
    EXPECT_EQ(one.parameterTable().tableName, "PT");
    ASSERT_TRUE(one.registerFunction("ONLY", ValueType::none, first));
    int16_t count = 0;
    EXPECT_FALSE(other.numberOfParameters("ONLY", count));
    EXPECT_EQ(other.functionTable().rowStore->count(), 0);
}

} // namespace
