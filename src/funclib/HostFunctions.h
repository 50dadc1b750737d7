// The host function registry: named routines of the program offered to the macro language,
// each with a return type and typed parameters, kept as rows of the FunctionRows and ParameterRows
// tables.
#pragma once

#include "platform/RunTime.h"
#include "tables/FunctionTables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The numbers are what RTNTYPE and PARMTYPE of the rows hold.
enum class ValueType : int16_t { none = 0, number = 1, integer = 2, longInteger = 3, text = 4 };

// The numbers are what ACCESS of a parameter row holds.
enum class Access : int16_t { none = 0, constant = 1 };

constexpr int16_t storedValue(ValueType type) {
    return static_cast<int16_t>(type);
}
constexpr int16_t storedValue(Access access) {
    return static_cast<int16_t>(access);
}
constexpr ValueType valueTypeFrom(int16_t stored) {
    return static_cast<ValueType>(stored);
}

constexpr int16_t maxArguments = 10; // the most arguments one call takes

// One argument; type tells which field carries it. The fields are kept side by side rather
// than overlaid, and `int` and `long`, reserved words here, are intValue and longValue.
struct HostValue {
    ValueType type = ValueType::none;
    int16_t intValue = 0;
    int32_t longValue = 0;
    std::string str;
    Real numeric = 0;
};

// A host function's routine: arguments[i] is the argument of parameter i + 1. Returns whether
// it succeeded.
using HostRoutine = std::function<bool(std::span<const HostValue> arguments)>;

class HostFunctions {
  public:
    HostFunctions();

    bool registerFunction(const std::string& name, ValueType returnType, HostRoutine routine);
    bool addParameter(const std::string& name, ValueType type, Access access);
    // False for an unknown name, an internal function or a routine that did not succeed.
    bool execute(const std::string& name, std::span<const HostValue> arguments);
    bool numberOfParameters(const std::string& name, int16_t& n);
    bool parameterType(const std::string& name, int16_t position, ValueType& t);

    FunctionRows& functionTable() { return *functions; }
    ParameterRows& parameterTable() { return *parameters; }

  private:
    std::unique_ptr<FunctionRows> functions;
    std::unique_ptr<ParameterRows> parameters;
    // PROCPTR of a function row holds h for routines[h - 1]; 0 stands for no routine.
    std::vector<HostRoutine> routines;
};
