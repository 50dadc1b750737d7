/*
 * Writes the trace as one text line per event, to a RecordFile or, for the path "-", to standard
 * output. Each line is an event word followed by its numbers or quoted text; finish adds the
 * animation's ten variables and the exit code, then closes the file. Quotes, backslashes and bytes
 * outside printable ASCII are escaped, so no event can split its line.
 */
#include "app/Trace.h"

#include "platform/FileNames.h"

#include <cmath>
#include <cstdio>

namespace {

std::string escaped(unsigned char character, char quote) {
    // The quote itself or a backslash gets a backslash: with quote '\'', the character ' becomes
    // \'.
    if (character == static_cast<unsigned char>(quote) || character == '\\') {
        return {'\\', static_cast<char>(character)};
    }
    // Bytes below space or above '~' become \xNN, for example a newline becomes \x0a; five chars
    // hold the four digits and the terminator.
    if (character < 0x20 || character > 0x7E) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", character);
        return hex;
    }
    return std::string(1, static_cast<char>(character));
}

template <typename... Numbers>
std::string joined(const char* event, Numbers... numbers) {
    std::string line = event;
    ((line += ' ', line += std::to_string(numbers)), ...);
    return line;
}

} // namespace

std::string quotedCharacter(int character) {
    // A negative character means none at the cursor.
    if (character < 0) {
        return "none";
    }
    std::string quoted = "'";
    // The cast to unsigned char keeps bytes above 0x7F from turning negative, so they are escaped
    // as \x80 and up.
    quoted += escaped(static_cast<unsigned char>(character), '\'');
    return quoted + "'";
}

std::string quotedText(std::string_view text) {
    std::string quoted = "\"";
    for (const char character : text) {
        quoted += escaped(static_cast<unsigned char>(character), '"');
    }
    return quoted + "\"";
}

std::string traceNumber(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    // Negative zero also equals 0, so it prints as "0", not "-0".
    if (value == 0) {
        return "0";
    }
    char text[32];
    // Seventeen significant digits give back the same double when read again: 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool Trace::open(const std::string& path, std::string& reason) {
    // The file stays null, so write sends every line to standard output.
    if (path == "-") {
        return true;
    }
    if (!canWriteFile(path, reason)) {
        return false;
    }
    file = std::make_unique<RecordFile>(1);
    // A nonzero result of rewrite means the file could not be created.
    if (file->rewrite(path) != 0) {
        reason = "cannot create the file";
        return false;
    }
    return true;
}

void Trace::write(const std::string& line) {
    if (file) {
        file->writeBlock(line.data(), line.size());
        file->writeBlock("\n", 1);
    } else {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

void Trace::step(uint64_t number, int16_t line, int16_t column, int character) {
    write("step " + std::to_string(number) + " " + std::to_string(line) + ":" +
          std::to_string(column) + " " + quotedCharacter(character));
}

void Trace::error(const std::string& message) {
    write("error " + quotedText(message));
}

void Trace::restart() {
    write("restart");
}

void Trace::finish(int exitCode, const std::array<double, 10>& variables) {
    std::string vars = "vars";
    for (const double value : variables) {
        vars += ' ';
        vars += traceNumber(value);
    }
    write(vars);
    write("exit " + std::to_string(exitCode));
    // The file is reset, so the next open for a new --watch run makes a fresh one.
    if (file) {
        file->close();
        file.reset();
    }
    std::fflush(stdout);
}

void Trace::createPen(uint8_t red, uint8_t green, uint8_t blue) {
    write(joined("CreatePen", red, green, blue));
}

void Trace::moveTo(int16_t x, int16_t y) {
    write(joined("MoveTo", x, y));
}

void Trace::lineTo(int16_t x, int16_t y) {
    write(joined("LineTo", x, y));
}

void Trace::ellipse(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    write(joined("Ellipse", left, top, right, bottom));
}

void Trace::rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    write(joined("Rectangle", left, top, right, bottom));
}

void Trace::textOut(int16_t x, int16_t y, std::string_view text) {
    // The text goes after the numbers, quoted and escaped like an error message.
    write(joined("TextOut", x, y) + " " + quotedText(text));
}
