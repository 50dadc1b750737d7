/*
 * Offers the same registry through globals. `initFuncLib` creates the FUNC and PARM tables and
 * chains its clean-up into `ExitProc`. It must run before any other function here, since each of
 * them dereferences those tables. A function row is registered by name, and its parameters are
 * then appended with positions 1, 2, and so on, taken from its count. A call finds the row by name
 * again and runs its stored routine, which takes no arguments and reports through `funcSuccess`.
 */
#include "funclib/funcLib.h"

std::array<std::unique_ptr<TParm>, maxParms + 1> ParmArray;
TParm ParmReturn;
bool funcSuccess = false;
std::unique_ptr<FUNC> FUNCTbl;
std::unique_ptr<PARM> PARMTbl;
ExitProcedure savedExitProc = nullptr;

namespace {

void funcLibExit() {
    // Puts back the exit procedure saved at start-up before freeing both tables.
    ExitProc = savedExitProc;
    FUNCTbl.reset();
    PARMTbl.reset();
}

} // namespace

void initFuncLib() {
    FUNCTbl = FUNC::create("FT");
    PARMTbl = PARM::create("PT");
    savedExitProc = ExitProc;
    ExitProc = funcLibExit;
}

bool registerHostFunction(const std::string& name, int16_t returnType, TFuncProc routine) {
    if (FUNCTbl->bringByKey(name)) {
        return false;
    }
    dataFUNC& row = *FUNCTbl->current;
    row.FUNCNAME.assign(name);
    row.RTNTYPE = returnType;
    row.PARMNUM = 0;
    row.INTERNAL = 0;
    row.setProc(routine);
    FUNCTbl->writeDirect();
    return true;
}

bool addFunctionParameter(const std::string& name, int16_t parmType, int16_t access) {
    if (!FUNCTbl->bringByKey(name)) {
        return false;
    }
    dataFUNC& function = *FUNCTbl->current;
    ++function.PARMNUM;
    // The incremented count becomes the new parameter's position, so a function's first parameter
    // is stored at position 1.
    const int16_t position = function.PARMNUM;
    FUNCTbl->writeDirect();
    dataPARM& parameter = *PARMTbl->current;
    parameter.PARMTYPE = parmType;
    parameter.ACCESS = access;
    PARMTbl->writeByKey(name, position);
    return true;
}

bool executeFunction(const std::string& name, TParm&) {
    if (!FUNCTbl->bringByKey(name) || FUNCTbl->current->INTERNAL != 0) {
        return false;
    }
    const TFuncProc routine = FUNCTbl->current->proc();
    if (routine == nullptr) {
        return false;
    }
    routine();
    // The result is whatever `funcSuccess` holds after the routine runs; a routine that never sets
    // it returns the value left from an earlier call.
    return funcSuccess;
}

bool getFunctionNumOfParms(const std::string& name, int16_t& n) {
    if (!FUNCTbl->bringByKey(name)) {
        return false;
    }
    n = FUNCTbl->current->PARMNUM;
    return true;
}

bool getFunctionParmType(const std::string& name, int16_t position, int16_t& t) {
    if (!PARMTbl->bringByKey(name, position)) {
        return false;
    }
    t = PARMTbl->current->PARMTYPE;
    return true;
}
