// The trace: one line per event, in the order the events happen, for debugging macros and for
// the tools that read it. Written to standard output or to a file that only appears complete.
#pragma once

#include "platform/Canvas.h"
#include "platform/RecordFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Trace : public CanvasObserver {
  public:
    // "-" is standard output. False when the file cannot be created; `reason` says why.
    bool open(const std::string& path, std::string& reason);

    void step(uint64_t number, int16_t line, int16_t column, int character);
    void error(const std::string& message);
    void restart();
    // The vars and exit lines; the file is then put in place.
    void finish(int exitCode, const std::array<double, 10>& variables);

    void createPen(uint8_t red, uint8_t green, uint8_t blue) override;
    void moveTo(int16_t x, int16_t y) override;
    void lineTo(int16_t x, int16_t y) override;
    void ellipse(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
    void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
    void textOut(int16_t x, int16_t y, std::string_view text) override;

  private:
    void write(const std::string& line);

    std::unique_ptr<RecordFile> file; // null: standard output
};

// How the trace writes a character ('r', '\x09') and a text ("a\"b").
std::string quotedCharacter(int character);
std::string quotedText(std::string_view text);
std::string traceNumber(double value);
