/*
 * Converts between Real and the 6-byte Real of the object files, and reads or writes files of
 * them. Encoding splits a value with frexp, rounds the fraction to 40 bits and assembles the
 * bytes; decoding puts the hidden bit back and scales. Real48File reads from a RecordFile of
 * 6-byte records or from a string given to open, writes to the RecordFile, and reports the first
 * non-zero of the records' status, the content's error and the layout error, in that order.
 */
#include "objects3d/Real48.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int exponentBias = 129;
constexpr int fractionBits = 39;
constexpr uint64_t hiddenBit = uint64_t{1} << fractionBits;
constexpr uint64_t fractionMask = hiddenBit - 1;
constexpr uint8_t signBit = 0x80;
constexpr int largestExponent = 255;

// Byte 0 takes the exponent; bytes 1 to 5 take the fraction low byte first, so bits 32 to 38 land
// in bits 0 to 6 of byte 5 and leave bit 7 free for the sign. Callers pass the fraction without
// the hidden bit.
Real48 assemble(bool negative, int exponent, uint64_t fraction) {
    Real48 bytes{};
    bytes[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i) {
        bytes[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
    }
    if (negative) {
        bytes[5] |= signBit;
    }
    return bytes;
}

// The 40-bit significand (hidden bit included) of a magnitude in [0.5, 1), rounded to nearest
// with ties to even; may carry into 2^40.
uint64_t roundedSignificand(Real fraction) {
    // A fraction in [0.5, 1) becomes a value in [2^39, 2^40): for 0.75 that is 3 * 2^38.
    const Real scaled = std::ldexp(fraction, fractionBits + 1); // exact: below 2^40
    uint64_t whole = static_cast<uint64_t>(scaled);
    const Real rest = scaled - static_cast<Real>(whole);
    if (rest > 0.5 || (rest == 0.5 && (whole & 1) != 0)) {
        ++whole;
    }
    return whole;
}

} // namespace

Real decodeReal48(const Real48& bytes) {
    const int exponent = bytes[0];
    if (exponent == 0) {
        return 0;
    }
    uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i) {
        fraction = (fraction << 8) | bytes[i];
    }
    fraction &= fractionMask;
    // The hidden bit is put back and the result scaled by 2^(exponent - 129 - 39): exponent 129
    // with fraction 0 gives 2^39 * 2^-39 = 1.
    const Real magnitude =
        std::ldexp(static_cast<Real>(hiddenBit | fraction), exponent - exponentBias - fractionBits);
    return (bytes[5] & signBit) != 0 ? -magnitude : magnitude;
}

Real48 encodeReal48(Real value) {
    const bool negative = std::signbit(value);
    const Real magnitude = std::fabs(value);
    if (std::isnan(value) || magnitude < std::ldexp(1.0, 1 - exponentBias)) {
        return Real48{};
    }
    if (std::isinf(magnitude)) {
        return assemble(negative, largestExponent, fractionMask);
    }
    int binaryExponent = 0;
    const Real fraction = std::frexp(magnitude, &binaryExponent); // magnitude = fraction * 2^e
    uint64_t significand = roundedSignificand(fraction);
    // frexp gives 1.0 as 0.5 * 2^1, so the exponent is 1 - 1 + 129 = 129 and the significand 2^39:
    // the bytes 129, 0, 0, 0, 0, 0.
    int exponent = binaryExponent - 1 + exponentBias;
    // Rounding up from just below 1, say 1 - 2^-50, yields 2^40; it is renormalised to 2^39 with
    // the exponent one higher, so the value encodes as 1.
    if (significand == hiddenBit << 1) {
        significand = hiddenBit;
        ++exponent;
    }
    if (exponent > largestExponent) {
        return assemble(negative, largestExponent, fractionMask);
    }
    return assemble(negative, exponent, significand & fractionMask);
}

uint16_t Real48File::reset(const std::string& path) {
    return records.reset(path);
}

uint16_t Real48File::rewrite(const std::string& path) {
    return records.rewrite(path);
}

void Real48File::open(std::string bytes) {
    contents = std::move(bytes);
    contentsRead = 0;
    contentsError = 0;
}

// A record that the content does not hold whole is read past its end, as from a file.
bool Real48File::readBytes(Real48& bytes) {
    // Without open, the records come from the file opened by reset.
    if (!contents) {
        return records.read(bytes.data());
    }
    if (contents->size() - contentsRead < bytes.size()) {
        contentsError = ioError::diskRead;
        return false;
    }
    std::copy_n(contents->data() + contentsRead, bytes.size(), bytes.begin());
    contentsRead += bytes.size();
    return true;
}

bool Real48File::read(Real& value) {
    Real48 bytes{};
    // After a failure nothing more is consumed, so the first error stays the status.
    if (failed() || !readBytes(bytes)) {
        return false;
    }
    value = decodeReal48(bytes);
    return true;
}

void Real48File::write(Real value) {
    if (failed()) {
        return;
    }
    const Real48 bytes = encodeReal48(value);
    records.write(bytes.data());
}

void Real48File::refuse() {
    if (!failed()) {
        layoutError = badObjectFile;
    }
}

uint16_t Real48File::status() const {
    if (records.status() != 0) {
        return records.status();
    }
    return contentsError != 0 ? contentsError : layoutError;
}

uint16_t Real48File::close() {
    const uint16_t closing = records.close();
    return status() != 0 ? status() : closing;
}
