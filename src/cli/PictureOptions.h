// The picture options zelmora and zelmora-obj share: a size in pixels and a colour. The validators
// refuse bad text while CLI11 parses, in the same words in both programs; what they let through,
// the readers always turn into a value. Header-only, so that neither program compiles CLI11 twice.
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct PixelSize {
    int width = 0;
    int height = 0;
};

namespace pictureOptions {

inline bool onlyOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

template <typename Number>
Number readNumber(std::string_view digits, int base) {
    Number number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    return number;
}

// At most six digits, so that no side overflows on its way to the range check; no sign.
inline std::optional<int> readSide(std::string_view digits) {
    if (digits.empty() || digits.size() > 6 || !onlyOf(digits, "0123456789")) {
        return std::nullopt;
    }
    return readNumber<int>(digits, 10);
}

} // namespace pictureOptions

// "WIDTHxHEIGHT" (or an upper-case X); the sides are not range checked.
inline std::optional<PixelSize> readPixelSize(std::string_view text) {
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = pictureOptions::readSide(text.substr(0, cross));
    const std::optional<int> height = pictureOptions::readSide(text.substr(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return PixelSize{*width, *height};
}

// "RRGGBB", with or without a leading '#', as 0xRRGGBB.
inline std::optional<uint32_t> readColour(std::string_view text) {
    const std::string_view digits = text.starts_with('#') ? text.substr(1) : text;
    if (digits.size() != 6 || !pictureOptions::onlyOf(digits, "0123456789abcdefABCDEF")) {
        return std::nullopt;
    }
    return pictureOptions::readNumber<uint32_t>(digits, 16);
}

// A size both of whose sides lie in 1 ... largestSide.
class SizeValidator : public CLI::Validator {
  public:
    explicit SizeValidator(int largestSide) {
        func_ = [largestSide](const std::string& text) -> std::string {
            const std::optional<PixelSize> size = readPixelSize(text);
            if (!size) {
                return "expected WIDTHxHEIGHT, such as 640x480, not '" + text + "'";
            }
            if (std::min(size->width, size->height) < 1 ||
                std::max(size->width, size->height) > largestSide) {
                return "each side must lie in 1 ... " + std::to_string(largestSide) + ", not '" +
                       text + "'";
            }
            return {};
        };
    }
};

class ColourValidator : public CLI::Validator {
  public:
    ColourValidator() {
        func_ = [](const std::string& text) -> std::string {
            return readColour(text) ? std::string()
                                    : "expected a colour RRGGBB such as 003366, not '" + text + "'";
        };
    }
};
