/*
 * Writes object files as text and reads them back. formatObjectText writes the kind, then for a
 * compound a "child n" header before each body. Each body is a counted points section followed by
 * a counted lines section whose point numbers start at 1. TextParser reads one non-empty statement
 * at a time through a state machine: kind, child for a compound, points header, points, lines. A
 * declared count is checked when its section ends and is reported at the header's line. Text after
 * '#' is ignored, and any problem becomes a FileProblem naming the path and, where known, the
 * line.
 */
#include "tools/ObjText.h"

#include "platform/TextFile.h"
#include "tools/ToolErrors.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t longestTextLine = 1 << 16;

std::string formatBody(const WireFrame& body) {
    std::string text = "points " + std::to_string(body.points.size()) + "\n";
    for (const Point3d& point : body.points) {
        text +=
            exactNumber(point.x) + " " + exactNumber(point.y) + " " + exactNumber(point.z) + "\n";
    }
    text += "lines " + std::to_string(body.lines.size()) + "\n";
    for (const Edge& line : body.lines) {
        // Lines are held 0-based and written 1-based, the numbering the parser reads back.
        text += std::to_string(line.from + 1) + " " + std::to_string(line.to + 1) + "\n";
    }
    return text;
}

std::vector<std::string> wordsOf(const std::string& line) {
    // Everything from the first '#' on is dropped before the line is split on whitespace.
    std::istringstream stream(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

bool isKeyword(const std::string& word) {
    // A keyword in the wrong place goes to keyword(), which says what belongs there, rather than
    // being read as a bad number.
    for (const char* keyword : {"simple", "compound", "child", "points", "lines"}) {
        if (word == keyword) {
            return true;
        }
    }
    return false;
}

// Reads the text one statement (one non-empty line) at a time. Each state says what may come
// next; a body is complete once its lines section has begun.
class TextParser {
  public:
    explicit TextParser(std::string path) : path(std::move(path)) {}

    ObjectFile parse();

  private:
    // The enum's order indexes the due[] messages in keyword(), so the two have to change
    // together.
    enum class State { kind, child, points, inPoints, inLines };
    struct Section {
        // Empty when the header gave no count; the section's size then goes unchecked.
        std::optional<std::size_t> declared;
        std::size_t headerLine = 0;
    };

    void statement(const std::vector<std::string>& words);
    void keyword(const std::vector<std::string>& words);
    void numbers(const std::vector<std::string>& words);
    void startChild(const std::vector<std::string>& words);
    void startPoints(const std::vector<std::string>& words);
    void startLines(const std::vector<std::string>& words);
    void finishSection(const char* name, std::size_t given);
    void addPoint(const std::vector<std::string>& words);
    void addLine(const std::vector<std::string>& words);
    Real number(const std::string& word) const;
    int pointNumber(const std::string& word) const;
    std::optional<std::size_t> count(const std::vector<std::string>& words) const;
    void expectWords(const std::vector<std::string>& words, std::size_t least,
                     std::size_t most) const;
    WireFrame& body() { return content.bodies.back(); }
    const WireFrame& body() const { return content.bodies.back(); }
    [[noreturn]] void fail(const std::string& fault) const;
    [[noreturn]] void failAt(std::size_t line, const std::string& fault) const;

    std::string path;
    std::size_t lineNumber = 0;
    State state = State::kind;
    Section section;
    ObjectFile content;
};

ObjectFile TextParser::parse() {
    TextFile file;
    if (!file.reset(path)) {
        throw FileProblem(path + ": cannot be read (no such file, or a folder)");
    }
    while (!file.eof()) {
        ++lineNumber;
        const std::vector<std::string> words = wordsOf(file.readLine(longestTextLine));
        if (!words.empty()) {
            statement(words);
        }
    }
    // The state after the last statement decides the verdict. A final lines section is checked; an
    // empty or comment-only text is refused; a compound with no children leaves the state at child
    // and is accepted. Ending in points or inPoints is refused. For an empty file lineNumber stays
    // 0, so the message names no line.
    if (state == State::inLines) {
        finishSection("lines", body().lines.size());
    } else if (state == State::kind) {
        fail("no object here: the text begins with 'simple' or 'compound'");
    } else if (state != State::child) {
        fail("the text ends before the object is complete");
    }
    return std::move(content);
}

void TextParser::statement(const std::vector<std::string>& words) {
    if (isKeyword(words[0])) {
        keyword(words);
    } else {
        numbers(words);
    }
}

void TextParser::keyword(const std::vector<std::string>& words) {
    const std::string& word = words[0];
    // A simple object gets its single body at once; a compound gets each body at its child header.
    if (state == State::kind && (word == "simple" || word == "compound")) {
        expectWords(words, 1, 1);
        content.kind = *parseKind(word);
        if (content.kind == ObjectKind::simple) {
            content.bodies.emplace_back();
        }
        state = content.kind == ObjectKind::simple ? State::points : State::child;
    } else if (word == "child" && (state == State::child || state == State::inLines) &&
               content.kind == ObjectKind::compound) {
        startChild(words);
    } else if (word == "points" && state == State::points) {
        startPoints(words);
    } else if (word == "lines" && state == State::inPoints) {
        startLines(words);
    } else {
        const char* due[] = {"'simple' or 'compound'", "'child'", "'points'", "a point or 'lines'",
                             "a line or 'child'"};
        // A simple object takes no child, so once its lines section has begun only a line belongs.
        const bool endsSimple = state == State::inLines && content.kind == ObjectKind::simple;
        fail("'" + word + "' where " +
             (endsSimple ? std::string("a line") : due[static_cast<int>(state)]) + " belongs");
    }
}

void TextParser::startChild(const std::vector<std::string>& words) {
    // The finished child's lines are checked before the new header is validated.
    if (state == State::inLines) {
        finishSection("lines", body().lines.size());
    }
    expectWords(words, 2, 2);
    // Children must be numbered 1, 2, 3 and so on. The words are compared as text, so "child 01"
    // is refused.
    const std::size_t due = content.bodies.size() + 1;
    if (words[1] != std::to_string(due)) {
        fail("'child " + words[1] + "' where child " + std::to_string(due) + " is due");
    }
    if (due > static_cast<std::size_t>(maxSubObjects)) {
        fail("a compound object holds at most " + std::to_string(maxSubObjects) + " children");
    }
    content.bodies.emplace_back();
    state = State::points;
}

void TextParser::startPoints(const std::vector<std::string>& words) {
    // count() validates the header and may throw before the state changes.
    section = {count(words), lineNumber};
    state = State::inPoints;
}

void TextParser::startLines(const std::vector<std::string>& words) {
    // The points section is closed with the number actually read, so a wrong "points n" is
    // reported here.
    finishSection("points", body().points.size());
    section = {count(words), lineNumber};
    state = State::inLines;
}

void TextParser::finishSection(const char* name, std::size_t given) {
    // For example, "points 8" followed by 7 points fails at the header's line with "'points 8',
    // but 7 follow".
    if (section.declared && *section.declared != given) {
        failAt(section.headerLine, "'" + std::string(name) + " " +
                                       std::to_string(*section.declared) + "', but " +
                                       std::to_string(given) + " follow");
    }
}

void TextParser::numbers(const std::vector<std::string>& words) {
    if (state == State::inPoints) {
        addPoint(words);
    } else if (state == State::inLines) {
        addLine(words);
    } else {
        fail("'" + words[0] + "': a number where no numbers belong");
    }
}

void TextParser::addPoint(const std::vector<std::string>& words) {
    if (words.size() != 3) {
        fail("a point takes three numbers, x y z");
    }
    // The limit is tested before the numbers are parsed and before push_back, so a body never
    // exceeds maxBodyCount.
    if (body().points.size() == maxBodyCount) {
        fail("more than " + std::to_string(maxBodyCount) + " points in one object");
    }
    body().points.push_back({number(words[0]), number(words[1]), number(words[2])});
}

void TextParser::addLine(const std::vector<std::string>& words) {
    if (words.size() != 2) {
        fail("a line takes two point numbers");
    }
    if (body().lines.size() == maxBodyCount) {
        fail("more than " + std::to_string(maxBodyCount) + " lines in one object");
    }
    // Both ends must name points already read in this body, since every point comes before lines;
    // they are stored 0-based.
    body().lines.push_back({pointNumber(words[0]) - 1, pointNumber(words[1]) - 1});
}

Real TextParser::number(const std::string& word) const {
    char* end = nullptr;
    const Real value = std::strtod(word.c_str(), &end);
    // The whole word must parse, so "1x" is refused. NaN is refused here; infinity fails the size
    // test below, whose negated comparison would also catch NaN.
    if (end != word.c_str() + word.size() || std::isnan(value)) {
        fail("'" + word + "' is not a number");
    }
    if (!(std::fabs(value) <= largestFileValue)) {
        fail("'" + word + "' is too large for an object file");
    }
    return value;
}

int TextParser::pointNumber(const std::string& word) const {
    const Real value = number(word);
    // For example, with 4 points "4" gives index 3 after addLine subtracts 1, while "0", "5" and
    // "2.5" are refused.
    if (value != std::floor(value) || value < 1 ||
        value > static_cast<Real>(body().points.size())) {
        fail("'" + word + "' is no point number: the points are 1 to " +
             std::to_string(body().points.size()));
    }
    return static_cast<int>(value);
}

std::optional<std::size_t> TextParser::count(const std::vector<std::string>& words) const {
    expectWords(words, 1, 2);
    if (words.size() == 1) {
        return std::nullopt;
    }
    const Real value = number(words[1]);
    // A count is a whole number from 0 to maxBodyCount, so a declared "points 0" is allowed.
    if (value != std::floor(value) || value < 0 || value > static_cast<Real>(maxBodyCount)) {
        fail("'" + words[1] + "': a count is a whole number from 0 to " +
             std::to_string(maxBodyCount));
    }
    return static_cast<std::size_t>(value);
}

void TextParser::expectWords(const std::vector<std::string>& words, std::size_t least,
                             std::size_t most) const {
    if (words.size() < least || words.size() > most) {
        // The message follows the bounds: (1,1) is a bare keyword, (2,2) is "child n", and (1,2)
        // is a points or lines header.
        fail("'" + words[0] + "' takes " +
             (most == 1       ? std::string("nothing after it")
              : least == most ? "one number"
                              : "at most one number"));
    }
}

void TextParser::fail(const std::string& fault) const {
    failAt(lineNumber, fault);
}

void TextParser::failAt(std::size_t line, const std::string& fault) const {
    const std::string place = line == 0 ? "" : ":" + std::to_string(line);
    throw FileProblem(path + place + ": " + fault);
}

} // namespace

std::string formatObjectText(const ObjectFile& content) {
    std::string text = kindName(content.kind) + "\n";
    for (std::size_t i = 0; i < content.bodies.size(); ++i) {
        // A simple object's single body is written with no child header.
        if (content.kind == ObjectKind::compound) {
            text += "child " + std::to_string(i + 1) + "\n";
        }
        text += formatBody(content.bodies[i]);
    }
    return text;
}

ObjectFile parseObjectText(const std::string& path) {
    return TextParser(path).parse();
}
