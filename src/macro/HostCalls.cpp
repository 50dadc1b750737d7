// Host function calls and the five built-in drawing functions.
#include "macro/Animation.h"

#include <vector>

namespace {

struct Builtin {
    const char* name;
    HostRoutine routine;
    std::initializer_list<int16_t> parameterTypes;
};

bool isNumericType(int16_t type) {
    return type == dt_numeric || type == dt_integer || type == dt_longint;
}

} // namespace

// The box of ELLIPSE is computed in 16-bit arithmetic, as the drawing call takes it.
void Animation::registerBuiltins() {
    const Builtin builtins[] = {
        {"GOTOXY",
         [this](std::span<const HostValue> arguments) {
             textX = arguments[0].longValue;
             textY = arguments[1].longValue;
             return true;
         },
         {dt_longint, dt_longint}},
        {"TEXTOUT",
         [this](std::span<const HostValue> arguments) {
             const std::string& shown = arguments[0].str;
             hostCanvas->text(lowWord(textX), lowWord(textY), shown);
             return true;
         },
         {dt_string}},
        {"ELLIPSE",
         [this](std::span<const HostValue> arguments) {
             const int16_t x = arguments[0].intValue;
             const int16_t y = arguments[1].intValue;
             const int16_t rx = arguments[2].intValue;
             const int16_t ry = arguments[3].intValue;
             hostCanvas->ellipse(lowWord(x - rx), lowWord(y - ry), lowWord(x + rx),
                                 lowWord(y + ry));
             return true;
         },
         {dt_integer, dt_integer, dt_integer, dt_integer}},
        {"LINE",
         [this](std::span<const HostValue> arguments) {
             hostCanvas->moveTo(arguments[0].intValue, arguments[1].intValue);
             hostCanvas->lineTo(arguments[2].intValue, arguments[3].intValue);
             return true;
         },
         {dt_integer, dt_integer, dt_integer, dt_integer}},
        {"RECTANGLE",
         [this](std::span<const HostValue> arguments) {
             hostCanvas->rectangle(arguments[0].intValue, arguments[1].intValue,
                                   arguments[2].intValue, arguments[3].intValue);
             return true;
         },
         {dt_integer, dt_integer, dt_integer, dt_integer}},
    };
    for (const Builtin& builtin : builtins) {
        if (!functions.registerFunction(builtin.name, dt_void, builtin.routine)) {
            continue;
        }
        for (const int16_t type : builtin.parameterTypes) {
            functions.addParameter(builtin.name, type, at_non);
        }
    }
}

// Advances over the expected delimiter, or over whatever stands in its place after saying so.
void Animation::expectDelimiter(char delimiter) {
    skipBlanks(macro, cursorColumn);
    if (characterAt(cursorColumn) != static_cast<unsigned char>(delimiter)) {
        macroError(std::string("Expecting \"") + delimiter + "\"");
    }
    ++cursorColumn;
}

// A text between two double quotes or two single quotes; a missing closing quote takes the
// text to the end of the line.
std::string Animation::readStringArg() {
    skipBlanks(macro, cursorColumn);
    const int delimiter = characterAt(cursorColumn);
    std::string read;
    if (delimiter == '"' || delimiter == '\'') {
        for (;;) {
            ++cursorColumn;
            const int character = characterAt(cursorColumn);
            if (character == delimiter || character == noCharacter) {
                break;
            }
            read += static_cast<char>(character);
        }
    } else {
        macroError("String Delimiter Expected");
    }
    ++cursorColumn;
    return read;
}

void Animation::readArgument(HostValue& parameter) {
    switch (parameter.type) {
    case dt_numeric:
        parameter.numeric = expression();
        break;
    case dt_integer:
        parameter.intValue = lowWord(truncReal(expression()));
        break;
    case dt_longint:
        parameter.longValue = truncReal(expression());
        break;
    case dt_string:
        parameter.str = readStringArg();
        break;
    default:
        break; // nothing to read: the argument carries only its type
    }
}

// The name and its arguments stand on the command's line. A function described with more
// parameters than a call takes is refused before any argument is read.
void Animation::hostCallCommand(Canvas&) {
    ++cursorColumn;
    skipBlanks(macro, cursorColumn);
    const std::string name = makeUpper(readWord());
    int16_t count = 0;
    if (!functions.numberOfParameters(name, count)) {
        macroError("Unknow Macro " + name);
        return;
    }
    if (count > maxArguments) {
        macroError("Too many parameters for " + name);
        return;
    }
    if (count > 0) {
        expectDelimiter('(');
    }
    std::vector<HostValue> arguments(static_cast<std::size_t>(count));
    for (int16_t i = 1; i <= count; ++i) {
        int16_t type = dt_void;
        functions.parameterType(name, i, type);
        HostValue& argument = arguments[static_cast<std::size_t>(i) - 1];
        argument.type = type;
        readArgument(argument);
        if (i < count) {
            expectDelimiter(',');
        } else if (isNumericType(type)) {
            ++cursorColumn;
        }
    }
    functions.execute(name, arguments);
    if (count > 0) {
        expectDelimiter(')');
    }
}
