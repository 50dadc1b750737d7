#include "tables/Dates.h"

// The formulas are exact for day numbers 0 to 13689325 (24 Nov -4713 to 31 Dec 32767), where
// every intermediate value fits 32 bits. They run in 64 bits so that inputs far outside that
// range give some value instead of overflowing; the result then takes the low 32 bits.

int32_t gregToJul(int32_t M, int32_t D, int32_t Y) {
    const int64_t month = M;
    const int64_t year = Y;
    const int64_t factor = month < 3 ? -1 : 0;
    const int64_t a = ((year + 4900 + factor) / 100 * 3) / 4;
    const int64_t b = ((month - 2 - 12 * factor) * 367) / 12;
    const int64_t c = ((year + 4800 + factor) * 1461) / 4;
    return static_cast<int32_t>(c + b - a + D - 32075);
}

void julToGreg(int32_t jul, int32_t& M, int32_t& D, int32_t& Y) {
    int64_t l = int64_t{jul} + 68569;
    const int64_t w = (4 * l) / 146097;
    l = l - (146097 * w + 3) / 4;
    const int64_t x = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * x) / 4 + 31;
    const int64_t v = (80 * l) / 2447;
    const int64_t u = v / 11;
    D = static_cast<int32_t>(l - (2447 * v) / 80);
    M = static_cast<int32_t>(v + 2 - 12 * u);
    Y = static_cast<int32_t>(100 * (w - 49) + x + u);
}
