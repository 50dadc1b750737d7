// A mistake the checker finds in a macro, at the character where it begins.
#pragma once

#include <cstdint>
#include <string>

enum class Severity : uint8_t { error, warning };

struct Diagnostic {
    int16_t line = 0; // 1-based
    int16_t column = 0;
    Severity severity = Severity::error;
    std::string message;
    std::string rule; // kebab-case, as a user names it

    bool operator==(const Diagnostic&) const = default;
};
