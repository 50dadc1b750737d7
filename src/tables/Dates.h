// Calendar dates of the proleptic Gregorian calendar and their Julian Day Numbers, by the
// formulas of Fliegel and Van Flandern. Years are astronomical (0 is 1 BC). Nothing is
// checked: a day or month outside its usual range rolls over into its neighbours.
#pragma once

#include <cstdint>

int32_t gregToJul(int32_t M, int32_t D, int32_t Y);
void julToGreg(int32_t jul, int32_t& M, int32_t& D, int32_t& Y);
