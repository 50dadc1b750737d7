/*
 * Keeps named host routines in two tables. A function row, found by its name, holds the return
 * type, parameter count, internal flag and a handle into `routines`. A parameter row is keyed by
 * the function name and its 1-based position. A function must be registered before its parameters
 * are added, one at a time in order, since each addition takes its position from the function's
 * count.
 */
#include "funclib/HostFunctions.h"

#include <utility>

HostFunctions::HostFunctions()
    : functions(FunctionRows::create("FT")), parameters(ParameterRows::create("PT")) {}

bool HostFunctions::registerFunction(const std::string& name, ValueType returnType,
                                     HostRoutine routine) {
    if (functions->bringByKey(name)) {
        return false;
    }
    FunctionRow& row = *functions->current;
    row.FUNCNAME.assign(name);
    row.RTNTYPE = storedValue(returnType);
    row.PARMNUM = 0;
    row.INTERNAL = 0;
    row.PROCPTR = 0;
    if (routine) {
        routines.push_back(std::move(routine));
        // The handle is the vector's new size, so the first routine gets 1 and `routines[h - 1]`
        // finds it; a row without a routine keeps 0.
        row.PROCPTR = static_cast<uint32_t>(routines.size());
    }
    functions->writeDirect();
    return true;
}

bool HostFunctions::addParameter(const std::string& name, ValueType type, Access access) {
    if (!functions->bringByKey(name)) {
        return false;
    }
    FunctionRow& function = *functions->current;
    // The count is raised and written back before the parameter row is written, so the third
    // parameter added gets position 3.
    ++function.PARMNUM;
    const int16_t position = function.PARMNUM;
    functions->writeDirect();
    ParameterRow& parameter = *parameters->current;
    parameter.PARMTYPE = storedValue(type);
    parameter.ACCESS = storedValue(access);
    parameters->writeByKey(name, position);
    return true;
}

bool HostFunctions::execute(const std::string& name, std::span<const HostValue> arguments) {
    if (!functions->bringByKey(name) || functions->current->INTERNAL != 0) {
        return false;
    }
    const uint32_t handle = functions->current->PROCPTR;
    // A handle of 0, or one beyond the vector's size, is refused rather than used as an index.
    if (handle == 0 || handle > routines.size()) {
        return false;
    }
    return routines[handle - 1](arguments);
}

bool HostFunctions::numberOfParameters(const std::string& name, int16_t& n) {
    if (!functions->bringByKey(name)) {
        return false;
    }
    n = functions->current->PARMNUM;
    return true;
}

bool HostFunctions::parameterType(const std::string& name, int16_t position, ValueType& t) {
    if (!parameters->bringByKey(name, position)) {
        return false;
    }
    t = valueTypeFrom(parameters->current->PARMTYPE);
    return true;
}
