/*
 * Checks encodeReal48 and decodeReal48, which convert between Real and the six-byte Real48, by
 * comparing encodings as spaced hex strings. Exact cases must map both ways, while rounding cases
 * only encode. A pseudo-random sweep checks that decoding and then encoding returns any canonical
 * byte pattern unchanged.
 */
#include "objects3d/Real48.h"

#include "support/TestNames.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

std::string hex(const Real48& bytes) {
    std::string text;
    for (const uint8_t byte : bytes) {
        char digits[4];
        // Each byte takes two upper-case hex digits and a space; the buffer of 4 holds those three
        // characters and the terminating null.
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    // Drops the space after the last byte, so six bytes give 17 characters, such as 81 00 00 00 00
    // 00.
    text.pop_back();
    return text;
}

Real48 bytesOf(const std::string& text) {
    Real48 bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Reads the two digits at each multiple of 3, which is the layout hex writes, so the two
        // helpers undo each other on well-formed text.
        bytes[i] = static_cast<uint8_t>(std::stoul(text.substr(3 * i, 2), nullptr, 16));
    }
    return bytes;
}

struct ExactCase {
    Real value;
    const char* bytes;
};

class Real48ExactTest : public testing::TestWithParam<ExactCase> {};

TEST_P(Real48ExactTest, EncodesToTheBytes) {
    EXPECT_EQ(hex(encodeReal48(GetParam().value)), GetParam().bytes);
}

TEST_P(Real48ExactTest, DecodesToTheValue) {
    EXPECT_EQ(decodeReal48(bytesOf(GetParam().bytes)), GetParam().value);
}

// smallest is 2 to the -128. largest is 2 to the 126 times a mantissa just under 2, with all 39 of
// its fraction bits set. The cases pair them with the least and greatest byte patterns.
const Real smallest = std::ldexp(1.0, -128);
const Real largest = std::ldexp(2 - std::ldexp(1.0, -39), 126);

INSTANTIATE_TEST_SUITE_P(
    Examples, Real48ExactTest,
    testing::Values(ExactCase{0.0, "00 00 00 00 00 00"}, ExactCase{1.0, "81 00 00 00 00 00"},
                    ExactCase{-1.0, "81 00 00 00 00 80"}, ExactCase{0.5, "80 00 00 00 00 00"},
                    ExactCase{3.0, "82 00 00 00 00 40"}, ExactCase{20.0, "85 00 00 00 00 20"},
                    ExactCase{100.0, "87 00 00 00 00 48"}, ExactCase{-2.5, "82 00 00 00 00 A0"},
                    ExactCase{2.0, "82 00 00 00 00 00"}, ExactCase{255.0, "88 00 00 00 00 7F"},
                    ExactCase{smallest, "01 00 00 00 00 00"},
                    ExactCase{largest, "FF FF FF FF FF 7F"},
                    ExactCase{-largest, "FF FF FF FF FF FF"},
                    ExactCase{1 + std::ldexp(1.0, -39), "81 01 00 00 00 00"}),
    [](const auto& info) { return testNameOf(info.param.bytes); });

TEST(Real48Test, TheValueNearestToOneTenth) {
    EXPECT_EQ(hex(encodeReal48(0.1)), "7D CD CC CC CC 4C");
    EXPECT_NEAR(decodeReal48(bytesOf("7D CD CC CC CC 4C")), 0.1, 1e-12);
}

TEST(Real48Test, ExponentZeroIsZeroWhateverFollows) {
    EXPECT_EQ(decodeReal48(bytesOf("00 FF FF FF FF FF")), 0.0);
}

struct RoundingCase {
    const char* name;
    Real value;
    const char* bytes;
};

class Real48RoundingTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(Real48RoundingTest, Encodes) {
    EXPECT_EQ(hex(encodeReal48(GetParam().value)), GetParam().bytes);
}

const Real halfStep = std::ldexp(1.0, -40); // half the last fraction bit at 1.0

// 1 + halfStep lies exactly between 1 and the next encodable value 1 + 2^-39, and goes to the one
// with an even last bit, which is 1. 1 + 3 halfStep lies between 1 + 2^-39 and 1 + 2^-38, and goes
// up to 1 + 2^-38. 2 - halfStep rounds up to 2, carrying into the exponent. Magnitudes under
// smallest, denormals, negative zero and NaN encode as zero. Anything past largest, infinities
// included, clamps to the greatest pattern with its sign kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Real48RoundingTest,
    testing::Values(
        RoundingCase{"TieToEvenDown", 1 + halfStep, "81 00 00 00 00 00"},
        RoundingCase{"TieToEvenUp", 1 + 3 * halfStep, "81 02 00 00 00 00"},
        RoundingCase{"AboveTieRoundsUp", 1 + halfStep + std::ldexp(1.0, -52), "81 01 00 00 00 00"},
        RoundingCase{"BelowTieRoundsDown", 1 + halfStep - std::ldexp(1.0, -52),
                     "81 00 00 00 00 00"},
        RoundingCase{"CarryIntoTheExponent", 2 - halfStep, "82 00 00 00 00 00"},
        RoundingCase{"NegativeZero", -0.0, "00 00 00 00 00 00"},
        RoundingCase{"BelowSmallestIsZero", std::ldexp(1.0, -129), "00 00 00 00 00 00"},
        RoundingCase{"JustBelowSmallestIsZero", std::ldexp(1 - std::ldexp(1.0, -50), -128),
                     "00 00 00 00 00 00"},
        RoundingCase{"NegativeBelowSmallestIsZero", -std::ldexp(1.0, -140), "00 00 00 00 00 00"},
        RoundingCase{"DenormalIsZero", std::numeric_limits<Real>::denorm_min(),
                     "00 00 00 00 00 00"},
        RoundingCase{"RoundingPastLargestClamps", std::ldexp(2 - halfStep, 126),
                     "FF FF FF FF FF 7F"},
        RoundingCase{"BeyondLargestClamps", 1e39, "FF FF FF FF FF 7F"},
        RoundingCase{"NegativeBeyondLargestClampsWithSign", -1e300, "FF FF FF FF FF FF"},
        RoundingCase{"Infinity", std::numeric_limits<Real>::infinity(), "FF FF FF FF FF 7F"},
        RoundingCase{"NegativeInfinity", -std::numeric_limits<Real>::infinity(),
                     "FF FF FF FF FF FF"},
        RoundingCase{"NotANumberIsZero", std::numeric_limits<Real>::quiet_NaN(),
                     "00 00 00 00 00 00"}),
    [](const testing::TestParamInfo<RoundingCase>& info) { return info.param.name; });

// Every canonical encoding (exponent 0 only with zero bytes) survives decoding and encoding.
TEST(Real48Test, CanonicalEncodingsRoundTrip) {
    // A fixed seed makes the 20000 patterns the same on every run.
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        // A 64-bit multiply-and-add step that wraps modulo 2^64; the bytes are then taken from
        // bits 8 to 55, skipping the lowest byte of the state.
        state = state * 6364136223846793005u + 1442695040888963407u;
        Real48 bytes{};
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            bytes[b] = static_cast<uint8_t>(state >> (8 * b + 8));
        }
        // A zero first byte decodes to zero whatever follows, and zero encodes back as all zero
        // bytes, so such patterns are replaced by zero to stay canonical.
        if (bytes[0] == 0) {
            bytes = Real48{};
        }
        EXPECT_EQ(hex(encodeReal48(decodeReal48(bytes))), hex(bytes));
    }
}

} // namespace
