// Host function calls and the five built-in drawing functions.
#include "macro/Animation.h"

#include <vector>

namespace {

struct Builtin {
    const char* name;
    HostRoutine routine;
    std::initializer_list<ValueType> parameterTypes;
};

bool isNumericType(ValueType type) {
    return type == ValueType::number || type == ValueType::integer ||
           type == ValueType::longInteger;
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
         {ValueType::longInteger, ValueType::longInteger}},
        {"TEXTOUT",
         [this](std::span<const HostValue> arguments) {
             const std::string& shown = arguments[0].str;
             hostCanvas->text(lowWord(textX), lowWord(textY), shown);
             return true;
         },
         {ValueType::text}},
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
         {ValueType::integer, ValueType::integer, ValueType::integer, ValueType::integer}},
        {"LINE",
         [this](std::span<const HostValue> arguments) {
             hostCanvas->moveTo(arguments[0].intValue, arguments[1].intValue);
             hostCanvas->lineTo(arguments[2].intValue, arguments[3].intValue);
             return true;
         },
         {ValueType::integer, ValueType::integer, ValueType::integer, ValueType::integer}},
        {"RECTANGLE",
         [this](std::span<const HostValue> arguments) {
             hostCanvas->rectangle(arguments[0].intValue, arguments[1].intValue,
                                   arguments[2].intValue, arguments[3].intValue);
             return true;
         },
         {ValueType::integer, ValueType::integer, ValueType::integer, ValueType::integer}},
    };
    for (const Builtin& builtin : builtins) {
        if (!functions.registerFunction(builtin.name, ValueType::none, builtin.routine)) {
            continue;
        }
        for (const ValueType type : builtin.parameterTypes) {
            functions.addParameter(builtin.name, type, Access::none);
        }
    }
}

// Advances over the expected delimiter, or over whatever stands in its place after saying so.
void Animation::expectDelimiter(char delimiter) {
    skipBlanks(currentLineText, cursorColumn);
    if (characterAt(cursorColumn) != static_cast<unsigned char>(delimiter)) {
        macroError(std::string("Expecting \"") + delimiter + "\"");
    }
    ++cursorColumn;
}

// A text between two double quotes or two single quotes; a missing closing quote takes the
// text to the end of the line.
std::string Animation::readStringArg() {
    skipBlanks(currentLineText, cursorColumn);
    bool delimited = false;
    std::string read = readQuoted(currentLineText, cursorColumn, delimited);
    if (!delimited) {
        macroError("String Delimiter Expected");
    }
    return read;
}

void Animation::readArgument(HostValue& parameter) {
    switch (parameter.type) {
    case ValueType::number:
        parameter.numeric = expression();
        break;
    case ValueType::integer:
        parameter.intValue = lowWord(truncReal(expression()));
        break;
    case ValueType::longInteger:
        parameter.longValue = truncReal(expression());
        break;
    case ValueType::text:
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
    skipBlanks(currentLineText, cursorColumn);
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
        ValueType type = ValueType::none;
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
