// The table engine's base class.
#pragma once

#include <cstdint>

class databaseEngine {
  public:
    databaseEngine() = default; // init
    databaseEngine(const databaseEngine&) = delete;
    databaseEngine& operator=(const databaseEngine&) = delete;

    // Virtual operations in the engine's slot order.
    virtual ~databaseEngine() = default; // done
    virtual void gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) = 0;
    virtual void dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) = 0;
};
