// The table engine's base class.
#pragma once

#include <cstdint>

class TableEngine {
  public:
    TableEngine() = default; // init
    TableEngine(const TableEngine&) = delete;
    TableEngine& operator=(const TableEngine&) = delete;

    // Virtual operations in the engine's slot order.
    virtual ~TableEngine() = default; // done
    virtual void gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) = 0;
    virtual void dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) = 0;
};
