/*
 * Converts between calendar dates and day numbers through the date formulas.
 */
#include "tables/MemoryTableEngine.h"

#include "platform/RunTime.h"
#include "tables/Dates.h"

void MemoryTableEngine::gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) {
    // Every 16-bit year lies within the range where the formulas are exact.
    dt = gregToJul(m, d, y);
}

void MemoryTableEngine::dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) {
    int32_t ml = 0;
    int32_t dl = 0;
    int32_t yl = 0;
    julToGreg(dt, ml, dl, yl);
    m = lowWord(ml);
    d = lowWord(dl);
    y = lowWord(yl);
}
