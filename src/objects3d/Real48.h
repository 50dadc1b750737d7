// The 6-byte Real of the object files, and the object file itself: a flat sequence of such
// values with the error number of the first failure.
#pragma once

#include "platform/RecordFile.h"
#include "platform/RunTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

using Real48 = std::array<uint8_t, 6>;

// Byte 0 the exponent biased by 129 (0: the value 0), bytes 1 to 5 the 39-bit fraction least
// significant byte first, bit 7 of byte 5 the sign. Decoding is exact.
Real decodeReal48(const Real48& bytes);

// Rounds the fraction to nearest, ties to even. Magnitudes below 2^-128 are written as 0 and
// magnitudes beyond the largest, (2 - 2^-39) * 2^126, as the largest with their sign; there is
// no NaN in this format, so NaN is written as 0.
Real48 encodeReal48(Real value);

// A value that breaks the layout of an object file (a count out of range, a line to a point
// that does not exist): the run time's "invalid numeric format".
constexpr uint16_t badObjectFile = 106;

// An object file open for one load or save. Once anything has failed, reads and writes do
// nothing and status keeps the first failure.
class Real48File {
  public:
    uint16_t reset(const std::string& path);   // open an existing file for reading
    void open(std::string contents);           // read these bytes as a file's content
    uint16_t rewrite(const std::string& path); // replaced only by a complete write, at close

    bool read(Real& value); // false when the value could not be read
    void write(Real value);
    void refuse(); // the content breaks the layout; remembered as badObjectFile

    bool failed() const { return status() != 0; }
    uint16_t status() const;
    uint16_t close();

  private:
    bool readBytes(Real48& bytes);

    RecordFile records{sizeof(Real48)};
    std::optional<std::string> contents; // set by open: the records come from here
    std::size_t contentsRead = 0;
    uint16_t contentsError = 0;
    uint16_t layoutError = 0;
};
