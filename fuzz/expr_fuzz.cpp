// evaluate over any text from any start position: it must never fail, index outside the text
// or store outside the ten variables.
#include "expr/Expression.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    int16_t position = 0;
    std::memcpy(&position, data, sizeof position);
    position = static_cast<int16_t>(position % 260);
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    ExpressionContext context;
    evaluate(text, position, context);
    skipBlanks(text, position);
    makeUpper(text);
    return 0;
}
