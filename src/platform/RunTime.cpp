#include "platform/RunTime.h"

#include <chrono>
#include <cmath>
#include <limits>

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

} // namespace

int32_t truncReal(Real value) {
    return saturate(std::trunc(value));
}

int32_t roundReal(Real value) {
    return saturate(std::round(value));
}

void RandomGenerator::seed(uint64_t value) {
    engine.seed(value);
}

uint32_t RandomGenerator::below(uint32_t range) {
    if (range == 0) {
        return 0;
    }
    return static_cast<uint32_t>(engine() % range);
}

uint64_t seedFromClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
