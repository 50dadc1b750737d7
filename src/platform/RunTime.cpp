#include "platform/RunTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace {

int32_t saturate(Real whole) {
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole <= static_cast<Real>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (whole >= static_cast<Real>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(whole);
}

std::mt19937_64& generator() {
    static std::mt19937_64 engine{0};
    return engine;
}

} // namespace

int32_t truncReal(Real value) {
    return saturate(std::trunc(value));
}

int32_t roundReal(Real value) {
    return saturate(std::round(value));
}

ExitProcedure ExitProc = nullptr;
int ExitCode = 0;

namespace {
HaltHandler haltHandler = nullptr;
}

void runExitProcedures() {
    while (ExitProc != nullptr) {
        const ExitProcedure procedure = ExitProc;
        ExitProc = nullptr;
        procedure();
    }
}

void setHaltHandler(HaltHandler handler) {
    haltHandler = handler;
}

void Halt(int code) {
    ExitCode = code;
    runExitProcedures();
    std::fflush(stdout);
    std::fflush(stderr);
    if (haltHandler != nullptr) {
        haltHandler(ExitCode);
    }
    std::exit(ExitCode);
}

void RandSeed(uint64_t seed) {
    generator().seed(seed);
}

void Randomize() {
    RandSeed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

uint32_t Random(uint32_t range) {
    if (range == 0) {
        return 0;
    }
    return static_cast<uint32_t>(generator()() % range);
}
