/*
 * Turns Real into 32-bit integers by truncating or rounding and then clamping, reads Real from
 * text, and drives the seeded generator. Where libc++ lacks floating from_chars, strtod reads a
 * copy of the text.
 */
#include "platform/RunTime.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The range is checked before the cast because casting an out-of-range double to int32_t is
// undefined; 3e9 gives 2147483647.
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
    // std::round sends halves away from zero: -2.5 gives -3.
    return saturate(std::round(value));
}

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
std::from_chars_result realFromChars(const char* first, const char* last, Real& value) {
    const std::string text(first, last); // strtod needs the end marked
    char* stop = nullptr;
    errno = 0;
    const Real read = std::strtod(text.c_str(), &stop);
    // stop points into the copy, so its offset is carried back into the caller's range.
    const char* const end = first + (stop - text.c_str());
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // Only underflow to 0 or overflow to infinity fails; "1e999" gives result_out_of_range and
    // leaves value unchanged.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}
#else
std::from_chars_result realFromChars(const char* first, const char* last, Real& value) {
    return std::from_chars(first, last, value);
}
#endif

void RandomGenerator::seed(uint64_t value) {
    engine.seed(value);
}

uint32_t RandomGenerator::below(uint32_t range) {
    if (range == 0) {
        return 0;
    }
    // Range 6 gives 0 to 5.
    return static_cast<uint32_t>(engine() % range);
}

uint64_t seedFromClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
