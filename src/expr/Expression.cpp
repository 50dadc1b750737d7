#include "expr/Expression.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// Macro texts are short strings; an evaluation works on at most this many characters, which also
// bounds its recursion and keeps every position well inside int16_t.
constexpr std::size_t maxTextLength = 255;
constexpr char blank = ' ';
constexpr Real piReal = 3.1415926535883045;

// The part of a text an evaluation reads, cut like a short string.
std::string_view shortString(std::string_view text) {
    return text.substr(0, maxTextLength);
}

bool hasCharAt(std::string_view text, int16_t position) {
    return position >= 1 && static_cast<std::size_t>(position) <= text.size();
}

bool charIs(std::string_view text, int16_t position, char c) {
    return hasCharAt(text, position) && text[static_cast<std::size_t>(position) - 1] == c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitIndex(char digit) {
    return static_cast<std::size_t>(digit - '0');
}

bool isWordTerminator(char c) {
    switch (c) {
    case ' ':
    case '%':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '/':
    case ';':
    case '=':
    case '\\':
    case '^':
        return true;
    default:
        return false;
    }
}

TokenType classify(char c) {
    switch (c) {
    case '%':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case '^':
        return TokenType::delimiter;
    case 'V':
    case 'v':
        return TokenType::variable;
    case '@':
        return TokenType::function;
    case ';':
        return TokenType::endOfExpression;
    default:
        return isDigit(c) ? TokenType::digit : TokenType::none;
    }
}

std::size_t skipDigits(std::string_view word, std::size_t from) {
    while (from < word.size() && isDigit(word[from])) {
        ++from;
    }
    return from;
}

// Digits, optionally a full stop and more digits, optionally E and at least one digit; the
// exponent has no sign because + and - end a word.
bool isNumberLiteral(std::string_view word) {
    std::size_t at = skipDigits(word, 0);
    if (at == 0) {
        return false;
    }
    if (at < word.size() && word[at] == '.') {
        at = skipDigits(word, at + 1);
    }
    if (at < word.size() && (word[at] == 'E' || word[at] == 'e')) {
        const std::size_t exponentStart = at + 1;
        at = skipDigits(word, exponentStart);
        if (at == exponentStart) {
            return false;
        }
    }
    return at == word.size();
}

// Up to 15 digits are exactly a double; most numbers in macros are such whole numbers.
std::optional<Real> wholeNumberValue(std::string_view word) {
    constexpr std::size_t exactDigits = 15;
    if (word.empty() || word.size() > exactDigits) {
        return std::nullopt;
    }
    uint64_t whole = 0;
    for (const char c : word) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        whole = whole * 10 + digitIndex(c);
    }
    return static_cast<Real>(whole);
}

// An invalid word, or one beyond the range of Real, counts as 0.
Real numberValue(std::string_view word) {
    if (const std::optional<Real> whole = wholeNumberValue(word)) {
        return *whole;
    }
    if (!isNumberLiteral(word)) {
        return 0;
    }
    Real value = 0;
    const char* const end = word.data() + word.size();
    const auto [stop, error] = realFromChars(word.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

Real negated(Real value) {
    return value == 0 ? 0.0 : -value;
}

Real quotient(Real left, Real right) {
    return right != 0 ? left / right : 0.0;
}

// Remainder of the truncated operands, with the sign of the left one. Any value modulo -1 is 0,
// and computing it would trap for the minimum 32-bit value.
Real remainder(Real left, Real right) {
    const int32_t divisor = truncReal(right);
    if (divisor == 0 || divisor == -1) {
        return 0;
    }
    return static_cast<Real>(truncReal(left) % divisor);
}

// A base <= 0 keeps its value and ignores the exponent.
Real power(Real base, Real exponent) {
    return base > 0 ? std::exp(std::log(base) * exponent) : base;
}

enum class Builtin {
    Sin,
    Cos,
    Sqr,
    Cotan,
    Ln,
    Log10,
    Log2,
    Abs,
    Arctan,
    Arccos,
    Exp,
    E,
    Tan,
    Pi,
    Random
};

struct BuiltinName {
    std::string_view name;
    Builtin builtin;
};

// In the order in which names are compared.
constexpr std::array<BuiltinName, 15> builtinNames{{
    {"SIN", Builtin::Sin},
    {"COS", Builtin::Cos},
    {"SQR", Builtin::Sqr},
    {"COTAN", Builtin::Cotan},
    {"LN", Builtin::Ln},
    {"LOG10", Builtin::Log10},
    {"LOG2", Builtin::Log2},
    {"ABS", Builtin::Abs},
    {"ARCTAN", Builtin::Arctan},
    {"ARCCOS", Builtin::Arccos},
    {"EXP", Builtin::Exp},
    {"E", Builtin::E},
    {"TAN", Builtin::Tan},
    {"PI", Builtin::Pi},
    {"RANDOM", Builtin::Random},
}};

std::optional<Builtin> findBuiltin(std::string_view name) {
    for (const BuiltinName& entry : builtinNames) {
        if (entry.name == name) {
            return entry.builtin;
        }
    }
    return std::nullopt;
}

bool isConstant(Builtin builtin) {
    return builtin == Builtin::E || builtin == Builtin::Pi;
}

Real constantValue(Builtin builtin) {
    return builtin == Builtin::E ? std::exp(1.0) : piReal;
}

// A draw below m, where m is the low 16 bits of the truncated argument read as unsigned.
Real randomBelow(RandomGenerator& random, Real x) {
    return static_cast<Real>(random.below(lowWordUnsigned(truncReal(x))));
}

// Writes f(x) into `slot`, or leaves `slot` as it is where x is outside the function's guard.
// ARCCOS below -1 would take the square root of a negative number: outside its guard too.
void applyBuiltin(Builtin builtin, Real x, Real& slot, RandomGenerator& random) {
    switch (builtin) {
    case Builtin::Sin:
        slot = std::sin(x);
        break;
    case Builtin::Cos:
        slot = std::cos(x);
        break;
    case Builtin::Sqr:
        slot = x * x;
        break;
    case Builtin::Cotan:
        if (std::sin(x) != 0) {
            slot = std::cos(x) / std::sin(x);
        }
        break;
    case Builtin::Ln:
        if (x > 0) {
            slot = std::log(x);
        }
        break;
    case Builtin::Log10:
        if (x > 0) {
            slot = std::log(x) / std::log(10.0);
        }
        break;
    case Builtin::Log2:
        if (x > 0) {
            slot = std::log(x) / std::log(2.0);
        }
        break;
    case Builtin::Abs:
        slot = std::fabs(x);
        break;
    case Builtin::Arctan:
        slot = std::atan(x);
        break;
    case Builtin::Arccos:
        if (x != 0 && x < 1 && x >= -1) {
            slot = std::atan(std::sqrt(1 - x * x) / x);
        }
        break;
    case Builtin::Exp:
        slot = std::exp(x);
        break;
    case Builtin::Tan:
        if (std::cos(x) != 0) {
            slot = std::sin(x) / std::cos(x);
        }
        break;
    case Builtin::Random:
        slot = randomBelow(random, x);
        break;
    case Builtin::E:
    case Builtin::Pi:
        slot = constantValue(builtin);
        break;
    }
}

// The state of one evaluate call. Every level writes its result into the slot handed to it; a
// fresh slot holds 0, so an operand that yields nothing counts as 0.
class Evaluation {
  public:
    Evaluation(std::string_view source, int16_t& position, ExpressionContext& context)
        : text(shortString(source)), position(position), context(context) {}

    Real run() {
        Real result = 0;
        tokenType = getTokenType();
        if (tokenType != TokenType::none && tokenType != TokenType::endOfExpression) {
            evalStatement(result);
        }
        if (!stopsInPlace()) {
            --position;
        }
        return result;
    }

  private:
    bool hasChar() const { return hasCharAt(text, position); }
    char currentChar() const { return text[static_cast<std::size_t>(position) - 1]; }
    bool atChar(char c) const { return charIs(text, position, c); }
    bool atDigit() const { return hasChar() && isDigit(currentChar()); }
    void advance() { ++position; }
    void skipBlanks() { ::skipBlanks(text, position); }

    // Callers step to the character before the one that stopped the evaluation, except on a
    // comma, after a ';' and outside the text.
    bool stopsInPlace() const {
        return tokenType == TokenType::endOfExpression || !hasChar() || currentChar() == ',';
    }

    TokenType getTokenType() {
        skipBlanks();
        return hasChar() ? classify(currentChar()) : TokenType::none;
    }

    void advanceToNextToken() {
        advance();
        tokenType = getTokenType();
    }

    std::string_view getWord() {
        const int16_t start = position;
        while (hasChar() && !isWordTerminator(currentChar())) {
            advance();
        }
        const std::size_t length = static_cast<std::size_t>(position - start);
        return length == 0 ? std::string_view{}
                           : text.substr(static_cast<std::size_t>(start) - 1, length);
    }

    Real getNumber() { return numberValue(getWord()); }

    // On the V of a statement: reads the target digit and looks ahead for '='. Blanks may stand
    // between V, the digit and '='; without a digit there is no assignment.
    bool readAssignmentHead() {
        advance();
        skipBlanks();
        assignmentTarget = atDigit() ? std::optional{digitIndex(currentChar())} : std::nullopt;
        advance();
        const TokenType lookAhead = getTokenType();
        return assignmentTarget && lookAhead == TokenType::delimiter && atChar('=');
    }

    void evalStatement(Real& slot) {
        if (tokenType == TokenType::variable) {
            const int16_t variablePosition = position;
            if (readAssignmentHead()) {
                advanceToNextToken();
                evalExpression(slot);
                context.variables[*assignmentTarget] = slot;
                return;
            }
            position = variablePosition;
        }
        evalExpression(slot);
    }

    void evalExpression(Real& slot) {
        evalTerm(slot);
        skipBlanks();
        while (atChar('+') || atChar('-')) {
            const char operation = currentChar();
            advanceToNextToken();
            Real right = 0;
            evalTerm(right);
            slot = operation == '+' ? slot + right : slot - right;
            skipBlanks();
        }
    }

    void evalTerm(Real& slot) {
        evalPower(slot);
        skipBlanks();
        while (atChar('*') || atChar('/') || atChar('%')) {
            const char operation = currentChar();
            advanceToNextToken();
            Real right = 0;
            evalPower(right);
            if (operation == '*') {
                slot = slot * right;
            } else if (operation == '/') {
                slot = quotient(slot, right);
            } else {
                slot = remainder(slot, right);
            }
            skipBlanks();
        }
    }

    // Right-associative: the exponent is itself a power.
    void evalPower(Real& slot) {
        evalSigned(slot);
        if (atChar('^')) {
            advanceToNextToken();
            Real exponent = 0;
            evalPower(exponent);
            slot = power(slot, exponent);
            skipBlanks();
        }
    }

    void evalSigned(Real& slot) {
        const bool negative = atChar('-');
        if (negative || atChar('+')) {
            advance();
        }
        tokenType = getTokenType();
        evalPrimary(slot);
        if (negative) {
            slot = negated(slot);
        }
    }

    // The closing character of a parenthesis is skipped whatever it is.
    void evalPrimary(Real& slot) {
        if (tokenType == TokenType::delimiter && atChar('(')) {
            advanceToNextToken();
            evalExpression(slot);
            skipBlanks();
            advance();
            skipBlanks();
            return;
        }
        evalOperand(slot);
    }

    void evalOperand(Real& slot) {
        switch (tokenType) {
        case TokenType::variable:
            evalVariable(slot);
            break;
        case TokenType::digit:
            slot = getNumber();
            break;
        case TokenType::function:
            evalFunction(slot);
            break;
        default:
            break;
        }
        skipBlanks();
    }

    // A V without a digit reads as 0 and consumes only the V (and the blanks after it).
    void evalVariable(Real& slot) {
        advance();
        skipBlanks();
        if (!atDigit()) {
            slot = 0;
            return;
        }
        slot = context.variables[digitIndex(currentChar())];
        advance();
    }

    // The name follows '@' directly. The characters around an argument stand where '(' and ')'
    // belong and are skipped untested; an unknown name consumes nothing after itself.
    void evalFunction(Real& slot) {
        advance();
        const std::optional<Builtin> builtin = findBuiltin(makeUpper(std::string{getWord()}));
        if (!builtin) {
            return;
        }
        if (isConstant(*builtin)) {
            slot = constantValue(*builtin);
            return;
        }
        advance();
        Real argument = 0;
        evalExpression(argument);
        applyBuiltin(*builtin, argument, slot, context.random);
        advance();
    }

    const std::string_view text;
    int16_t& position;
    ExpressionContext& context;
    TokenType tokenType = TokenType::none;
    std::optional<std::size_t> assignmentTarget;
};

} // namespace

Real evaluate(std::string_view text, int16_t& position, ExpressionContext& context) {
    return Evaluation{text, position, context}.run();
}

void skipBlanks(std::string_view text, int16_t& position) {
    while (charIs(text, position, blank)) {
        ++position;
    }
}

bool skipChar(std::string_view text, int16_t& position, char c) {
    if (!charIs(text, position, c)) {
        return false;
    }
    ++position;
    return true;
}

std::string makeUpper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}
