/*
 * Checks a macro without running it: MacroChecker walks the text one character at a time as a
 * run's cursor would, and each command's method reads the same arguments the interpreter reads, so
 * the cursor stays where a run would leave it and the next character is judged in the right place.
 * Diagnostics point at the character that began the step unless a rule names its own place. State
 * kept across steps (open loops, the selected slot and what each slot holds, whether a colour was
 * chosen, the current line's open branches) lets later commands be judged against earlier ones.
 * Object files are read through the FileSource to count a compound object's children, and host
 * calls are looked up in the table of an idle Animation.
 */
#include "macro/MacroCheck.h"

#include "macro/Animation.h"
#include "macro/CheckRules.h"
#include "macro/MacroScanning.h"
#include "objects3d/CompoundObject.h"
#include "objects3d/Object3d.h"
#include "platform/FileNames.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// What the checker knows of one object slot; loaded is set as soon as a load command names a file,
// even if reading it then fails.
struct SlotState {
    bool loaded = false;
    SlotKind kind = SlotKind::wire;
    std::string name;
    std::optional<int16_t> children; // of a compound object whose file could be read
};

// Text an expression consumed, from its first column to the column evaluate left it on.
std::string consumed(std::string_view line, int16_t from, int16_t to) {
    // Columns are 1-based and the character at to is included: from 2 to 4 on "?V1 > 5 [" takes
    // "V1 ", trimmed to "V1"; from past to gives an empty text.
    const auto first = static_cast<std::size_t>(std::max<int16_t>(from, 1)) - 1;
    const auto last = std::min(static_cast<std::size_t>(std::max<int16_t>(to, 0)), line.size());
    std::string text = first < last ? std::string(line.substr(first, last - first)) : std::string();
    // With no non-blank character find_last_not_of gives npos, npos + 1 wraps to 0 and the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Only numbers and operators: its value does not depend on the run.
bool isConstant(const std::string& expression) {
    // An empty text is not constant, and any letter (a variable such as V1) makes the value depend
    // on the run, so checks needing a known value skip it.
    return !expression.empty() &&
           expression.find_first_not_of("0123456789.+-*/%^() ") == std::string::npos;
}

// A sign standing after a blank and before its operand: "2 -10".
bool hasDetachedSign(const std::string& expression) {
    // The sign may be neither first nor last, so there is always a character on each side; "2 -
    // 10", with a blank after the sign, is not flagged.
    for (std::size_t i = 1; i + 1 < expression.size(); ++i) {
        const char sign = expression[i];
        if ((sign == '-' || sign == '+') && expression[i - 1] == ' ' && expression[i + 1] != ' ') {
            // The nearest non-blank before the blank decides: after an operator or '(' the sign is
            // unary, as in "2 * -10"; after "2" it subtracts and joins two arguments into one.
            const std::size_t before = expression.find_last_not_of(' ', i - 1);
            if (before != std::string::npos &&
                std::string("+-*/%^(").find(expression[before]) == std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

bool isCommand(int character) {
    // The characters that are not stray: those command() handles, and '|', the backslash and the
    // blank, which need no check of their own here.
    static const std::string commands = "PpWwBb#OoEeLlrsmRSMGgZzVv><?|!]\\ ";
    return character != noCharacter &&
           commands.find(static_cast<char>(character)) != std::string::npos;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

class MacroChecker {
  public:
    MacroChecker(MacroText macroText, FileSource& fileSource, const std::string& windowsDirectory)
        : text(std::move(macroText)), files(fileSource),
          objectPath(withTrailingSlash(windowsDirectory)),
          registry(MacroText(), AnimationHost{{}, fileSource}, AnimationSetup{}) {
        lineCount = text.lineCount();
        lineText = text.line(1);
        for (std::size_t i = 0; i < shiftedVariables.variables.size(); ++i) {
            // Variable i holds i + 0.5 (0.5, 1.5, ...), so a store of a value the plain set
            // already holds still changes this set unless the value happens to equal i + 0.5.
            shiftedVariables.variables[i] = static_cast<Real>(i) + 0.5;
        }
    }

    std::vector<Diagnostic> run() {
        while (line <= lineCount) {
            const int c = characterIn(lineText, column);
            // The step's start: error() and warning() report here even after the command has moved
            // the cursor on, perhaps to a later line.
            stepLine = line;
            stepColumn = column;
            command(c);
            // Like a run's step, the cursor passes the character the command left it on.
            ++column;
            // A backslash that begins a step starts a comment, so the rest of its line is skipped;
            // one that a word already ended is passed over inside the command and does not count
            // here.
            if (c == '\\' || static_cast<std::size_t>(column) > lineText.size()) {
                nextLine();
            }
        }
        // The checker walks each loop body once, so at the end it knows only that these loops were
        // never closed.
        for (const auto& [loopLine, loopColumn] : openLoops) {
            report(loopLine, loopColumn, Severity::error, rules::loopNeverClosed,
                   "'>' opens a loop that no '<' closes: its body runs once; close it with '<'");
        }
        return std::move(diagnostics);
    }

  private:
    MacroText text;
    FileSource& files;
    std::string objectPath;
    Animation registry;        // the host functions a run offers
    std::string_view lineText; // as the text holds it
    int16_t lineCount = 0;
    int16_t line = 1;
    int16_t column = 1;
    int16_t stepLine = 1;
    int16_t stepColumn = 1;
    int look = noCharacter;
    ExpressionContext variables;
    ExpressionContext shiftedVariables; // tells an assignment from a comparison
    // The line and column of each '>' still open, innermost last.
    std::vector<std::pair<int16_t, int16_t>> openLoops;
    int openBranches = 0; // conditions of the current line whose ']' is still to come
    // Indexed by slot number: index 0 is unused and 1 to maxObjects are the slots.
    std::array<SlotState, maxObjects + 1> slots;
    // Zero, or any number outside 1 to maxObjects, means no slot is selected.
    int16_t selected = 0;
    // Set by every colour command and after the first paint, and never cleared, so paint-invisible
    // is given at most once.
    bool colourChosen = false;
    bool lastWasStray = false; // one warning for a run of characters that are no command
    bool faulty = false;       // the host call being read went wrong: one report is enough
    std::vector<Diagnostic> diagnostics;

    // For rules that point at an argument or a backslash rather than at the command.
    void report(int16_t atLine, int16_t atColumn, Severity severity, const char* rule,
                std::string message) {
        diagnostics.push_back(Diagnostic{atLine, atColumn, severity, std::move(message), rule});
    }
    void error(const char* rule, std::string message) {
        report(stepLine, stepColumn, Severity::error, rule, std::move(message));
    }
    void warning(const char* rule, std::string message) {
        report(stepLine, stepColumn, Severity::warning, rule, std::move(message));
    }

    // A branch must close on its own line, so a new line starts with none open; past the last line
    // lineText keeps the last line and run() stops.
    void nextLine() {
        ++line;
        if (line <= lineCount) {
            lineText = text.line(line);
        }
        column = 1;
        openBranches = 0;
    }

    std::string commandName() const { return std::string(1, lineText[stepColumn - 1]); }

    // When the macro ends before an argument, the failure is reported at the command and the
    // caller reads no more.
    bool seek() {
        if (seekArgument(MacroCursor{text, lineCount, lineText, line, column}, look)) {
            return true;
        }
        error(rules::argumentMissing,
              quoted(commandName()) +
                  " needs an argument, but the macro ends before one: the command does "
                  "nothing; write its argument after it");
        return false;
    }

    // Evaluated with the checker's variables, so assignments made by earlier V commands are seen;
    // column is left where evaluate stops.
    Real expression() { return evaluate(lineText, column, variables); }

    // The expression at the cursor, and the text it consumed.
    std::pair<Real, std::string> tracedExpression() {
        const int16_t from = column;
        const Real value = expression();
        return {value, consumed(lineText, from, column)};
    }

    // The column moves past the character whether or not it is an axis, since the command goes on
    // after reporting a bad one.
    void readAxis() {
        if (!axisOf(look)) {
            const std::string found =
                look == noCharacter ? "the line's end" : quoted(std::string(1, char(look)));
            error(rules::axisUnknown, found + " is no axis: the command reports \"Bad Axis "
                                              "found\" and keeps the current axis; write x, y "
                                              "or z right after the command");
        }
        ++column;
    }

    void command(int c) {
        // noCharacter is never stray and, like any command, ends a run of stray characters; each
        // such run gets one warning, at its first character.
        const bool stray = !isCommand(c) && c != noCharacter;
        if (stray && !lastWasStray) {
            warning(rules::notACommand,
                    quoted(std::string(1, char(c))) +
                        " is no command: it costs a tick and does nothing; put notes after '\\'");
        }
        lastWasStray = stray;
        switch (c) {
        case 'E':
        case 'e':
            return select();
        case 'L':
            return load(SlotKind::compound, "3ds");
        case 'l':
            return load(SlotKind::wire, "3d2");
        case 'r':
        case 's':
        case 'm':
            return transform();
        case 'R':
        case 'S':
        case 'M':
            return childTransform(c == 'M');
        case 'G':
        case 'g':
            return place();
        case 'Z':
        case 'z':
            // Z reads no argument; only the object check applies.
            objectLoaded();
            return;
        case 'P':
        case 'p':
            return paint();
        case 'W':
        case 'w':
        case 'B':
        case 'b':
            // These choose a colour without an argument, so a later paint shows.
            colourChosen = true;
            return;
        case '#':
            return colour();
        case 'O':
        case 'o':
            // O is checked only for having an argument.
            seek();
            return;
        case 'V':
        case 'v':
            // The expression is evaluated so that any assignment it makes reaches the checker's
            // variables.
            expression();
            return;
        case '>':
            return openLoop();
        case '<':
            return closeLoop();
        case '?':
            return condition();
        case ']':
            return closeBranch();
        case '!':
            return hostCall();
        default:
            return;
        }
    }

    // A word that a backslash ends: the step passes over the backslash, so the comment runs.
    void checkWordEnd() {
        // Only a backslash with more text after it matters; at the line's end there is nothing
        // left to run. The report stands at the backslash.
        if (characterIn(lineText, column) == '\\' &&
            column < static_cast<int16_t>(lineText.size())) {
            report(line, column, Severity::warning, rules::commentRuns,
                   "the backslash ends the word and the step passes over it, so the rest of the "
                   "line runs as commands; put a blank before '\\'");
        }
    }

    void select() {
        if (!seek()) {
            return;
        }
        const std::string word = readWord(lineText, column);
        // The word's number is rounded and cut to 16 bits, so a word worth 2.6 selects slot 3.
        selected = lowWord(roundReal(numberOfWord(word)));
        // An out-of-range number still replaces selected, so slotSelected() is false for the
        // commands after it.
        if (selected < 1 || selected > maxObjects) {
            error(rules::slotOutOfRange,
                  quoted(commandName() + word) +
                      " selects no slot: the object commands after it report \"Invalid object "
                      "reference\" and end the pass; select a slot from 1 to 9");
        }
        checkWordEnd();
    }

    bool slotSelected() const { return selected >= 1 && selected <= maxObjects; }

    void load(SlotKind kind, const std::string& suffix) {
        const bool usable = slotSelected();
        // With no slot the name is still read below, so the cursor passes it before the check
        // stops.
        if (!usable) {
            error(rules::objectNotLoaded,
                  quoted(commandName()) +
                      " loads into no slot: none is selected, so it reports "
                      "\"Invalid object reference\" and ends the pass; "
                      "select one first, e.g. 'E1 " +
                      commandName() + "name'");
        }
        if (!seek()) {
            return;
        }
        std::string name = readWord(lineText, column);
        checkWordEnd();
        if (!usable) {
            return;
        }
        // The name gets its kind's default suffix (3ds for 'L', 3d2 for 'l') before the path is
        // built.
        setDefaultSuffix(name, suffix);
        SlotState& slot = slots[static_cast<std::size_t>(selected)];
        // Marked loaded before the file is read, so a missing or bad file gives its own error and
        // not one more object-not-loaded for each later command.
        slot = SlotState{true, kind, name, std::nullopt};
        const std::string path = objectPath + name;
        uint16_t failure = 0;
        // Read through the FileSource, so a test can check against files held in memory.
        std::optional<std::string> contents = files.read(path, largestObjectFile, failure);
        if (!contents) {
            error(rules::objectFileUnreadable,
                  "there is no object file " + quoted(name) +
                      " in the Windows directory: the run reports \"Can not load\" and ends "
                      "the pass; check the name or make the file");
            return;
        }
        std::unique_ptr<Object3d> object;
        // The object is parsed only to tell whether it loads and, for a compound one, how many
        // children it has; it is dropped when load() returns.
        if (kind == SlotKind::compound) {
            object = std::make_unique<CompoundObject>(path);
        } else {
            object = std::make_unique<WireObject>(path);
        }
        if (object->load(std::move(*contents)) != 0) {
            error(rules::objectFileUnreadable,
                  "the object file " + quoted(name) + " cannot be read as a " +
                      (kind == SlotKind::compound ? "compound" : "simple") +
                      " object: the run reports \"Can not load\" and ends the pass; load it "
                      "with " +
                      (kind == SlotKind::compound ? "'l'" : "'L'") + " or mend the file");
            return;
        }
        if (kind == SlotKind::compound) {
            slot.children = static_cast<CompoundObject&>(*object).childCount;
        }
    }

    // The object check of a command on the selected slot.
    bool objectLoaded() {
        if (!slotSelected()) {
            error(rules::objectNotLoaded,
                  quoted(commandName()) + " acts on no object: no slot is selected, so it reports "
                                          "\"Invalid object reference\" and ends the pass; "
                                          "select and load one first, e.g. 'E1 lcube'");
            return false;
        }
        if (!slots[static_cast<std::size_t>(selected)].loaded) {
            error(rules::objectNotLoaded,
                  quoted(commandName()) + " acts on slot " + std::to_string(selected) +
                      ", which holds no object yet: it reports \"Invalid object reference\" and "
                      "ends the pass; load one first, e.g. 'lcube'");
            return false;
        }
        return true;
    }

    void transform() {
        // The result is not needed: the arguments are read either way to keep the cursor in step.
        objectLoaded();
        if (!seek()) {
            return;
        }
        readAxis();
        expression();
    }

    void childTransform(bool move) {
        // The kind is checked only for a loaded slot, so an empty slot gives one error and not
        // two.
        if (objectLoaded()) {
            const SlotState& slot = slots[static_cast<std::size_t>(selected)];
            if (slot.kind != SlotKind::compound) {
                error(rules::childOfSimpleObject,
                      quoted(commandName()) + " turns, scales or moves a child, but slot " +
                          std::to_string(selected) + " holds the simple object " +
                          quoted(slot.name) +
                          ": it reports \"Invalid object reference\" and ends the pass; load "
                          "a compound object with 'L'");
            }
        }
        if (!seek()) {
            return;
        }
        // Kept for checkChild, whose diagnostics point at the child number, not at the command.
        const int16_t childColumn = column;
        const auto [child, childText] = tracedExpression();
        checkChild(childColumn, child, childText);
        skipBlanks(lineText, column);
        // R and S read an axis after the child; look is taken anew at the cursor, since seek()
        // found only the first argument. M has no axis.
        if (!move) {
            look = characterIn(lineText, column);
            readAxis();
        }
        expression();
    }

    void checkChild(int16_t childColumn, Real child, const std::string& childText) {
        // Example: "R2 -10" evaluates 2 - 10 = -8 as the child; first is "2", rest "-10", and the
        // hint reads 'R2 (-10)'.
        const int16_t number = lowWord(roundReal(child));
        if (hasDetachedSign(childText)) {
            const std::size_t blank = childText.find(' ');
            const std::string first = childText.substr(0, blank);
            const std::string rest = childText.substr(childText.find_first_not_of(' ', blank));
            report(line, childColumn, Severity::error, rules::signJoinsArgument,
                   quoted(childText) + " is read as one expression, so the child number is " +
                       std::to_string(number) +
                       " and no child changes; put the negative number in parentheses: " +
                       quoted(commandName() + first + " (" + rest + ")"));
            return;
        }
        // A child named through variables is known only in a run, so only a constant is compared
        // with the count.
        if (!slotSelected() || !isConstant(childText)) {
            return;
        }
        const SlotState& slot = slots[static_cast<std::size_t>(selected)];
        // children is empty for a simple object or a file that did not load, and then nothing is
        // compared.
        if (slot.children && (number < 1 || number > *slot.children)) {
            report(line, childColumn, Severity::error, rules::childOutOfRange,
                   "child " + std::to_string(number) + " is not among the " +
                       std::to_string(*slot.children) + " children of " + quoted(slot.name) +
                       ": the command does nothing; number the children from 1");
        }
    }

    bool comma() {
        skipBlanks(lineText, column);
        if (!skipChar(lineText, column, ',')) {
            error(rules::placeWithoutCommas,
                  "the place command needs commas between its three coordinates on one line: "
                  "without one the program ends with exit code 100 (\"Error - , expected\"); "
                  "write e.g. 'G 0, 0, 100'");
            // With the column on the line's last character, run()'s step moves past the end and
            // leaves the line, so nothing after the fault is checked.
            column = static_cast<int16_t>(lineText.size()); // the program ends here
            return false;
        }
        skipBlanks(lineText, column);
        return true;
    }

    void place() {
        objectLoaded();
        if (!seek()) {
            return;
        }
        expression();
        if (!comma()) {
            return;
        }
        expression();
        if (!comma()) {
            return;
        }
        expression();
    }

    void paint() {
        const bool loaded = objectLoaded();
        // Without a loaded object the object error already stands, so no paint warning is added.
        if (loaded && !colourChosen) {
            warning(rules::paintInvisible,
                    quoted(commandName()) +
                        " paints in row 0, black, before any colour is chosen: on the black "
                        "background nothing shows; choose a colour first, e.g. '#14 P'");
        }
        colourChosen = true; // one warning is enough
    }

    void colour() {
        colourChosen = true;
        if (!seek()) {
            return;
        }
        const auto [value, valueText] = tracedExpression();
        const int32_t row = truncReal(value);
        // Only a constant out of 0 to 15 is reported; the message names the row taken, the low
        // byte modulo 16: "#20" takes row 4.
        if (isConstant(valueText) && (row < 0 || row > 15)) {
            warning(rules::colourOutOfRange,
                    quoted("#" + valueText) +
                        " names no row of the sixteen colours: it takes row " +
                        std::to_string(lowByte(row) % 16) + "; write a row from 0 to 15");
        }
    }

    void openLoop() {
        // The refused '>' leaves its count unread, so the count's characters are then checked one
        // by one as commands, as a run executes them.
        if (openLoops.size() >= static_cast<std::size_t>(maxNest)) {
            error(rules::loopTooDeep,
                  "a loop nested " + std::to_string(maxNest + 1) +
                      " deep is not opened: '>' and its count run as ordinary characters; nest "
                      "at most " +
                      std::to_string(maxNest) + " loops");
            return;
        }
        ++column;
        // A copy of the column looks ahead to the count's first non-blank character without moving
        // the cursor.
        int16_t start = column;
        skipBlanks(lineText, start);
        const int first = characterIn(lineText, start);
        if (first == noCharacter ||
            std::string("0123456789Vv@(.").find(static_cast<char>(first)) == std::string::npos) {
            error(rules::loopCountNotNumber,
                  "the loop count after '>' is no number or expression: it counts as 0, so the "
                  "body runs once; write the count on the same line, e.g. '>9 P <'");
        }
        expression();
        // Recorded at the step's start, which is the '>' itself, for the loop-never-closed report.
        openLoops.emplace_back(stepLine, stepColumn);
    }

    void closeLoop() {
        if (openLoops.empty()) {
            error(rules::loopCloseWithoutOpen,
                  "'<' closes no loop: it only reports \"Unmarched loop encountered\"; open the "
                  "loop with '>' and its count before it");
            return;
        }
        // The body is not walked again, so each command in it is checked once whatever the count.
        openLoops.pop_back();
    }

    // Whether the statement at the cursor assigns to a variable.
    bool assigns() {
        // Both trial evaluations start at the cursor on their own column copies, and both variable
        // sets are restored afterwards, so the check leaves the cursor and the variables as they
        // were.
        int16_t plain = column;
        int16_t shifted = column;
        const auto before = variables.variables;
        const auto shiftedBefore = shiftedVariables.variables;
        evaluate(lineText, plain, variables);
        evaluate(lineText, shifted, shiftedVariables);
        // Two sets are compared because a store of the value a variable already holds leaves the
        // plain set unchanged; the shifted set, with i + 0.5 in variable i, still shows it.
        const bool changed =
            before != variables.variables || shiftedBefore != shiftedVariables.variables;
        variables.variables = before;
        shiftedVariables.variables = shiftedBefore;
        return changed;
    }

    void condition() {
        if (!seek()) {
            return;
        }
        const bool assignment = assigns();
        const int16_t start = column;
        expression();
        const std::string left = consumed(lineText, start, column);
        skipBlanks(lineText, column);
        const std::string op = readOperator(lineText, column);
        // The hint cuts left at its first blank or '=', keeping only what stands before the
        // assignment, and offers it as the operand of a real comparison.
        if (assignment) {
            error(rules::conditionAssigns,
                  quoted("?" + left) +
                      " assigns instead of comparing, then finds no operator and the pass ends; "
                      "keep the variable off the left of '=': write '?" +
                      left.substr(0, left.find_first_of(" =")) +
                      "+0 = ...' or '?... = " + left.substr(0, left.find_first_of(" =")) + "'");
        }
        expression();
        skipBlanks(lineText, column);
        // After an assignment the rest is not judged: the one error explains what follows.
        if (assignment) {
            // said above: what follows comes of the assignment
        } else if (characterIn(lineText, column) != '[') {
            error(rules::conditionMissingBracket,
                  "'[' expected after the comparison: the condition reports \"[ expected\" and "
                  "ends the pass; write a blank before the operator and before '[', e.g. '?V1 > "
                  "5 [ P ]'");
        } else if (!isComparisonOperator(op)) {
            error(rules::conditionUnknownOperator,
                  quoted(op) + " is no comparison operator: the condition reports \"Unknown "
                               "condition operator\" and ends the pass; use =, <>, !=, <, >, <= "
                               "or >=, with a blank before it");
        }
        // Passes over the '[' as the run does; the terminator is sought after it.
        ++column;
        // Only a terminator found on this line opens a branch that a ']' of the line may close.
        if (!findTerminator(lineText, column)) {
            error(rules::conditionWithoutTerminator,
                  "the branch has no ']' or '|' on its line: when the comparison fails, the "
                  "condition reports \"No Terminator Found\" and ends the pass; close the branch "
                  "with ']' on the same line");
        } else {
            ++openBranches;
        }
    }

    void closeBranch() {
        // A warning, not an error, since the message says a lone ']' does nothing.
        if (openBranches == 0) {
            warning(rules::bracketWithoutCondition,
                    "']' closes no condition of its line: it does nothing; remove it or open "
                    "the branch with '?a op b [' on this line");
            return;
        }
        --openBranches;
    }

    void hostCall() {
        // The '!' is passed and the name upper-cased, as the run does, so '!line' finds LINE.
        ++column;
        skipBlanks(lineText, column);
        const std::string name = makeUpper(readWord(lineText, column));
        int16_t count = 0;
        HostFunctions& functions = registry.hostFunctions();
        if (!functions.numberOfParameters(name, count)) {
            error(rules::hostFunctionUnknown,
                  quoted("!" + name) + " names no host function: the call reports \"Unknow "
                                       "Macro\" and does nothing; the functions are GOTOXY, "
                                       "TEXTOUT, LINE, RECTANGLE and ELLIPSE");
            // The call's parenthesised arguments are skipped so that they give no further
            // diagnostics.
            passOverArguments();
            return;
        }
        // No parameters leaves nothing to check; more than maxArguments is refused by the run
        // before any argument is read, and neither is read further here.
        if (count == 0 || count > maxArguments) {
            return;
        }
        // argumentsGiven() returns -1 without a '(', which never equals a count, so a call with
        // parameters but no parentheses is reported.
        const int given = argumentsGiven();
        if (given != count) {
            error(rules::hostCallArguments,
                  quoted("!" + name) + " takes " + std::to_string(count) + " argument" +
                      (count == 1 ? "" : "s") + " but is given " + std::to_string(given) +
                      ": the call reads the wrong text as arguments and reports a missing "
                      "delimiter; write " +
                      std::to_string(count) + " arguments separated by commas in parentheses");
        }
        // With a wrong count the arguments are passed over without further reports, so one mistake
        // gives one diagnostic.
        readArguments(name, count, given == count);
    }

    // The arguments between the parentheses after the name, by the commas outside quotes and
    // nested parentheses; -1 without a '('.
    int argumentsGiven() const {
        // Examples: '(1, "a,b")' gives 2, since the quoted comma is text; '( )' gives 0; '(5)'
        // gives 1. Without a closing ')' the count runs to the line's end.
        int16_t at = column;
        skipBlanks(lineText, at);
        if (characterIn(lineText, at) != '(') {
            return -1;
        }
        int depth = 0;
        int commas = 0;
        bool blank = true;
        int quote = noCharacter;
        for (int c = characterIn(lineText, ++at); c != noCharacter;
             c = characterIn(lineText, ++at)) {
            if (quote != noCharacter) {
                // Inside a quote only the same quote character ends it, so a single quote within
                // double quotes is text.
                quote = c == quote ? noCharacter : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && depth-- == 0) {
                break;
            } else if (c == ',' && depth == 0) {
                ++commas;
            }
            // blank stays true only while every character read is a blank or a ')'.
            blank = blank && (c == ' ' || c == ')');
        }
        return blank && commas == 0 ? 0 : commas + 1;
    }

    // After a call found faulty: on from its closing parenthesis, so that one mistake gives
    // one diagnostic.
    void passOverArguments() {
        int16_t at = column;
        skipBlanks(lineText, at);
        if (characterIn(lineText, at) != '(') {
            return;
        }
        // The '(' raises depth to 1 and the cursor stops on its matching ')', which run()'s step
        // then passes; without a match the column stays where it was.
        for (int depth = 0; characterIn(lineText, at) != noCharacter; ++at) {
            const int c = characterIn(lineText, at);
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (depth == 0) {
                column = at;
                return;
            }
        }
    }

    void delimiter(char expected, bool reportIt) {
        skipBlanks(lineText, column);
        // A fault is reported, and ends the reading, only when reportIt is set.
        if (characterIn(lineText, column) != static_cast<unsigned char>(expected) && reportIt) {
            error(rules::hostCallArguments, std::string("'") + expected +
                                                "' expected in the host call: the call reports "
                                                "\"Expecting\" and reads on; write it there");
            faulty = true;
        }
        // The column moves on even over a wrong character, as the run's expectDelimiter does.
        ++column;
    }

    // As the call reads them, to leave the cursor where a run leaves it.
    void readArguments(const std::string& name, int16_t count, bool reportFaults) {
        const int16_t start = column;
        // faulty starts true when faults are not to be reported, so the loop reads nothing and the
        // arguments are passed over from start.
        faulty = !reportFaults;
        HostFunctions& functions = registry.hostFunctions();
        delimiter('(', reportFaults);
        for (int16_t i = 1; i <= count && !faulty; ++i) {
            ValueType type = ValueType::none;
            functions.parameterType(name, i, type);
            // A text argument is read between quotes, any other typed argument as an expression; a
            // none parameter reads nothing.
            if (type == ValueType::text) {
                skipBlanks(lineText, column);
                bool delimited = false;
                readQuoted(lineText, column, delimited);
                if (!delimited && reportFaults) {
                    error(rules::hostCallArguments,
                          "a text argument of " + quoted("!" + name) +
                              " stands without quotes: the call reports \"String Delimiter "
                              "Expected\"; write it between double quotes");
                    faulty = true;
                }
            } else if (type != ValueType::none) {
                expression();
            }
            if (i < count) {
                delimiter(',', reportFaults);
            } else if (type != ValueType::text && type != ValueType::none) {
                // After the last numeric argument the column steps one more, as hostCallCommand
                // does, so the ')' is looked for where a run looks for it.
                ++column;
            }
        }
        if (!faulty) {
            delimiter(')', reportFaults);
        }
        if (faulty) {
            // On a fault the cursor goes back to the argument list and on to its closing ')', so
            // what follows the call is checked from the same place whatever went wrong.
            column = start;
            passOverArguments();
        }
    }
};

} // namespace

std::vector<Diagnostic> checkMacro(MacroText text, FileSource& files,
                                   const std::string& windowsDirectory) {
    // Each call checks with a fresh checker, so no state carries from one macro to the next.
    return MacroChecker(std::move(text), files, windowsDirectory).run();
}
