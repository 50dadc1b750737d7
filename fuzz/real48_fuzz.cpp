// The Real48 codec: decoding then encoding gives back every canonical encoding.
#include "objects3d/Real48.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 6) {
        return 0;
    }
    Real48 bytes;
    std::memcpy(bytes.data(), data, 6);
    const Real value = decodeReal48(bytes);
    const Real48 again = encodeReal48(value);
    // An exponent byte of 0 is the value 0 whatever follows, and 0 encodes as six zero bytes.
    const Real48 expected = bytes[0] != 0 ? bytes : Real48{};
    if (again != expected) {
        std::abort();
    }
    return 0;
}
