// The host function registry: named routines of the program offered to the macro language,
// each with a return type and typed parameters, kept as rows of the FUNC and PARM tables.
#pragma once

#include "platform/RunTime.h"
#include "tables/funcdb.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr int16_t dt_void = 0;
constexpr int16_t dt_numeric = 1;
constexpr int16_t dt_integer = 2;
constexpr int16_t dt_longint = 3;
constexpr int16_t dt_string = 4;
constexpr int16_t dt_asciiZ = 5;

constexpr int16_t at_non = 0;
constexpr int16_t at_const = 1;
constexpr int16_t at_all = 2;

constexpr int16_t maxParms = 10;

// One argument or return value; parmType tells which field carries it. The fields are kept
// side by side rather than overlaid, and `int` and `long`, reserved words here, are intValue
// and longValue.
struct TParm {
    int16_t parmType = dt_void;
    int16_t intValue = 0;
    int32_t longValue = 0;
    std::string str;
    const char* asciiZ = nullptr;
    Real numeric = 0;
};
using PParm = TParm*;
using PFuncProc = TFuncProc;

// Element i holds the argument of parameter i during a call; empty between calls.
extern std::array<std::unique_ptr<TParm>, maxParms + 1> ParmArray;
extern TParm ParmReturn;
extern bool funcSuccess;
extern std::unique_ptr<FUNC> FUNCTbl;
extern std::unique_ptr<PARM> PARMTbl;
extern ExitProcedure savedExitProc;

// The registry's start-up: creates its tables and puts its clean-up at the head of the chain
// of exit procedures, so the tables are destroyed at every termination.
void initFuncLib();

bool registerHostFunction(const std::string& name, int16_t returnType, TFuncProc routine);
bool addFunctionParameter(const std::string& name, int16_t parmType, int16_t access);
bool executeFunction(const std::string& name, TParm& result);
bool getFunctionNumOfParms(const std::string& name, int16_t& n);
bool getFunctionParmType(const std::string& name, int16_t position, int16_t& t);
