// The table engine's base class. Every engine alive is counted in openConnections.
#pragma once

#include <cstdint>

extern uint16_t openConnections;

class databaseEngine {
  public:
    databaseEngine(); // init
    databaseEngine(const databaseEngine&) = delete;
    databaseEngine& operator=(const databaseEngine&) = delete;

    // Virtual operations in the engine's slot order.
    virtual ~databaseEngine(); // done
    virtual void gregorianToDate(int16_t m, int16_t d, int16_t y, int32_t& dt) = 0;
    virtual void dateToGregorian(int32_t& dt, int16_t& m, int16_t& d, int16_t& y) = 0;
};
