// WebAssembly without the exception-handling proposal cannot unwind, and Debian's wasm32
// libc++abi has no throw. The core throws only on broken preconditions (a surface of negative
// size), which the web API checks first; should one throw all the same, the module traps.
#include <cstddef>

extern "C" {

void* __cxa_allocate_exception(std::size_t) {
    __builtin_trap();
}

[[noreturn]] void __cxa_throw(void*, void*, void (*)(void*)) {
    __builtin_trap();
}
}
