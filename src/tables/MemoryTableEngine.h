// The engine of the tables that keep their rows in memory.
#pragma once

#include "tables/TableEngine.h"

class MemoryTableEngine : public TableEngine {
  public:
    MemoryTableEngine() = default; // init

    void gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) override;
    // A year that does not fit 16 bits keeps its low 16 bits, as every narrower field does.
    void dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) override;
};
