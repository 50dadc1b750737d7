// The language run time the program was written against: Real, its conversions to integers and
// the pseudo-random generator.
#pragma once

#include <charconv>
#include <cstdint>
#include <random>

using Real = double;

// Real to integer: NaN gives 0 and values beyond the signed 32-bit range give its nearest end,
// so no macro value can trap. Narrower fields then take the low bits (lowWord, lowByte).
int32_t truncReal(Real value);
int32_t roundReal(Real value); // halves away from zero

inline int16_t lowWord(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}
inline uint16_t lowWordUnsigned(int32_t value) {
    return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}
inline uint8_t lowByte(int32_t value) {
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu);
}

// std::from_chars for Real in the general format. libc++ 16 (the WebAssembly build) has none,
// so there strtod reads the text instead; it agrees on the literals the macros allow (digits,
// a point, an exponent), which callers check first.
std::from_chars_result realFromChars(const char* first, const char* last, Real& value);

// A seedable pseudo-random generator; each animation has its own.
class RandomGenerator {
  public:
    void seed(uint64_t value);
    uint32_t below(uint32_t range); // 0 <= result < range; 0 when range is 0

  private:
    std::mt19937_64 engine{0};
};

// A seed from the time of day, for a run that asks for none.
uint64_t seedFromClock();
