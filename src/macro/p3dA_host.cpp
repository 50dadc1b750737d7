// Host function calls and the five built-in drawing functions.
#include "expr/ParsUnit.h"
#include "funclib/funcLib.h"
#include "macro/p3dA.h"
#include "macro/p3dA_commands.h"

Canvas* hostCanvas = nullptr;

namespace {

int32_t textX = 0; // the text position of TEXTOUT, kept for the whole run
int32_t textY = 0;

const TParm& argument(int position) {
    return *ParmArray[static_cast<std::size_t>(position)];
}

void gotoXY() {
    funcSuccess = true;
    textX = argument(1).longValue;
    textY = argument(2).longValue;
}

void textOut() {
    funcSuccess = true;
    const std::string& text = argument(1).str;
    hostCanvas->text(lowWord(textX), lowWord(textY), text);
}

// The box is computed in 16-bit arithmetic, as the drawing call takes it.
void ellipse() {
    funcSuccess = true;
    const int16_t x = argument(1).intValue;
    const int16_t y = argument(2).intValue;
    const int16_t rx = argument(3).intValue;
    const int16_t ry = argument(4).intValue;
    hostCanvas->ellipse(lowWord(x - rx), lowWord(y - ry), lowWord(x + rx), lowWord(y + ry));
}

void line() {
    funcSuccess = true;
    hostCanvas->moveTo(argument(1).intValue, argument(2).intValue);
    hostCanvas->lineTo(argument(3).intValue, argument(4).intValue);
}

void rectangle() {
    funcSuccess = true;
    hostCanvas->rectangle(argument(1).intValue, argument(2).intValue, argument(3).intValue,
                          argument(4).intValue);
}

struct Builtin {
    const char* name;
    TFuncProc routine;
    std::initializer_list<int16_t> parameterTypes;
};

bool isNumericType(int16_t type) {
    return type == dt_numeric || type == dt_integer || type == dt_longint;
}

// Advances over the expected delimiter, or over whatever stands in its place after saying so.
void expectDelimiter(char delimiter) {
    SkipBlanks(macro, processedCol);
    if (characterAt(processedCol) != static_cast<unsigned char>(delimiter)) {
        macroError(std::string("Expecting \"") + delimiter + "\"");
    }
    ++processedCol;
}

// A text between two double quotes or two single quotes; a missing closing quote takes the
// text to the end of the line.
std::string readStringArg() {
    SkipBlanks(macro, processedCol);
    const int delimiter = characterAt(processedCol);
    std::string text;
    if (delimiter == '"' || delimiter == '\'') {
        for (;;) {
            ++processedCol;
            const int character = characterAt(processedCol);
            if (character == delimiter || character == noCharacter) {
                break;
            }
            text += static_cast<char>(character);
        }
    } else {
        macroError("String Delimiter Expected");
    }
    ++processedCol;
    return text;
}

void readArgument(TParm& parameter) {
    switch (parameter.parmType) {
    case dt_numeric:
        parameter.numeric = GetExpr(macro, processedCol);
        break;
    case dt_integer:
        parameter.intValue = lowWord(truncReal(GetExpr(macro, processedCol)));
        break;
    case dt_longint:
        parameter.longValue = truncReal(GetExpr(macro, processedCol));
        break;
    case dt_string:
        parameter.str = readStringArg();
        break;
    default:
        break; // nothing to read: the argument carries only its type
    }
}

void releaseArguments(int16_t count) {
    for (int16_t i = 1; i <= count; ++i) {
        ParmArray[static_cast<std::size_t>(i)].reset();
    }
}

} // namespace

void registerBuiltins() {
    const Builtin builtins[] = {
        {"GOTOXY", gotoXY, {dt_longint, dt_longint}},
        {"TEXTOUT", textOut, {dt_string}},
        {"ELLIPSE", ellipse, {dt_integer, dt_integer, dt_integer, dt_integer}},
        {"LINE", line, {dt_integer, dt_integer, dt_integer, dt_integer}},
        {"RECTANGLE", rectangle, {dt_integer, dt_integer, dt_integer, dt_integer}},
    };
    for (const Builtin& builtin : builtins) {
        // Registered already (a second initialisation): its parameters are described too.
        if (!registerHostFunction(builtin.name, dt_void, builtin.routine)) {
            continue;
        }
        for (const int16_t type : builtin.parameterTypes) {
            addFunctionParameter(builtin.name, type, at_non);
        }
    }
}

// The name and its arguments stand on the command's line. A function described with more
// parameters than ParmArray holds is refused before any argument is read.
void hostCallCommand(Canvas&) {
    ++processedCol;
    SkipBlanks(macro, processedCol);
    const std::string name = makeUpper(readWord());
    int16_t count = 0;
    if (!getFunctionNumOfParms(name, count)) {
        macroError("Unknow Macro " + name);
        return;
    }
    if (count > maxParms) {
        macroError("Too many parameters for " + name);
        return;
    }
    if (count > 0) {
        expectDelimiter('(');
    }
    for (int16_t i = 1; i <= count; ++i) {
        int16_t type = dt_void;
        getFunctionParmType(name, i, type);
        auto& parameter = ParmArray[static_cast<std::size_t>(i)];
        parameter = std::make_unique<TParm>();
        parameter->parmType = type;
        readArgument(*parameter);
        if (i < count) {
            expectDelimiter(',');
        } else if (isNumericType(type)) {
            ++processedCol;
        }
    }
    TParm result;
    executeFunction(name, result);
    if (count > 0) {
        expectDelimiter(')');
        releaseArguments(count);
    }
}
