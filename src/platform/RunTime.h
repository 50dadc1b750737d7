// The language run time the program was written against: Real, its conversions to integers,
// the chain of exit procedures, termination with an exit code and the pseudo-random generator.
#pragma once

#include <cstdint>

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

// The chain of exit procedures. A unit that needs clean-up at every termination saves the
// current ExitProc, installs its own, and its own restores the saved one before cleaning up,
// so the chain runs newest first. Halt runs the chain and ends the process.
using ExitProcedure = void (*)();
extern ExitProcedure ExitProc;
extern int ExitCode;

[[noreturn]] void Halt(int code);
void runExitProcedures();

// Where Halt goes after the exit procedures: the end of the process, unless a harness that
// runs the program's code many times in one process installs a handler (which must not return).
using HaltHandler = void (*)(int code);
void setHaltHandler(HaltHandler handler);

// The program's one pseudo-random generator.
void RandSeed(uint64_t seed);
void Randomize();                // seeds from the time of day
uint32_t Random(uint32_t range); // 0 <= result < range; 0 when range is 0
