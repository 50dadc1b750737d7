/*
 * Stores routine pointers in records as small numeric handles, and orders function and parameter
 * records by generation, name and position. A process-wide registry gives each distinct routine a
 * handle counted from 1, and proc maps a handle back to its routine, with 0 meaning no routine.
 * The collection comparers stop after as many key parts as partialKeyNum allows, so a search can
 * match on a prefix of the key. FUNC and PARM fill the key fields of the current record before
 * calling bringDirect or writeDirect.
 */
#include "tables/funcdb.h"

#include <unordered_map>
#include <vector>

namespace {

// The routines of this run and their handles: handle h stands for routines[h - 1].
struct routineHandles {
    std::vector<TFuncProc> routines;
    std::unordered_map<TFuncProc, uint32_t> handles;
};

// Built on first use, so the registry exists before any handle is asked for, whatever the order of
// static initialization.
routineHandles& knownRoutines() {
    static routineHandles known;
    return known;
}

// Returns the routine's existing handle, or appends the routine and hands out its 1-based
// position: the first routine registered gets 1, the second gets 2. A routine registered twice
// keeps one handle.
uint32_t handleOf(TFuncProc routine) {
    routineHandles& known = knownRoutines();
    const auto found = known.handles.find(routine);
    if (found != known.handles.end()) {
        return found->second;
    }
    known.routines.push_back(routine);
    const auto handle = static_cast<uint32_t>(known.routines.size());
    known.handles.emplace(routine, handle);
    return handle;
}

} // namespace

void dataFUNC::setProc(TFuncProc routine) {
    // A null routine is stored as 0, which proc turns back into nullptr.
    PROCPTR = routine == nullptr ? 0 : handleOf(routine);
}

TFuncProc dataFUNC::proc() const {
    const std::vector<TFuncProc>& routines = knownRoutines().routines;
    const uint32_t handle = PROCPTR;
    // A handle of 0, or one beyond the registered routines, reads as nullptr instead of indexing
    // past the list.
    if (handle == 0 || handle > routines.size()) {
        return nullptr;
    }
    return routines[handle - 1];
}

int TFUNCCollection::compare(const dataFUNC& a, const dataFUNC& b) const {
    const int byGeneration = compareNumbers(a.wtGeneration, b.wtGeneration);
    // With partialKeyNum of 1 or less only the generation counts, so all records of one generation
    // compare equal.
    if (byGeneration != 0 || partialKeyNum <= 1) {
        return byGeneration;
    }
    return a.FUNCNAME.compare(b.FUNCNAME);
}

int TPARMCollection::compare(const dataPARM& a, const dataPARM& b) const {
    const int byGeneration = compareNumbers(a.wtGeneration, b.wtGeneration);
    if (byGeneration != 0 || partialKeyNum <= 1) {
        return byGeneration;
    }
    const int byName = a.FUNCNAME.compare(b.FUNCNAME);
    // partialKeyNum 2 compares generation and name; 3 or more also compares the parameter
    // position.
    if (byName != 0 || partialKeyNum <= 2) {
        return byName;
    }
    return compareNumbers(a.PARMPOS, b.PARMPOS);
}

FUNC::FUNC(std::string_view name) : generatedTable(name, dataFUNCFields) {}

std::unique_ptr<FUNC> FUNC::create(std::string_view name) {
    return std::make_unique<FUNC>(name);
}

bool FUNC::bringByKey(std::string_view name) {
    // Only the name key is set in the current record before the lookup; its other fields keep
    // whatever they held.
    current->FUNCNAME.assign(name);
    return bringDirect();
}

PARM::PARM(std::string_view name) : generatedTable(name, dataPARMFields) {}

std::unique_ptr<PARM> PARM::create(std::string_view name) {
    return std::make_unique<PARM>(name);
}

bool PARM::bringByKey(std::string_view name, int16_t position) {
    current->FUNCNAME.assign(name);
    current->PARMPOS = position;
    return bringDirect();
}

void PARM::writeByKey(std::string_view name, int16_t position) {
    current->FUNCNAME.assign(name);
    current->PARMPOS = position;
    writeDirect();
}
