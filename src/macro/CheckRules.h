// The names of the checker's rules: what a diagnostic ends with in brackets.
#pragma once

namespace rules {

// Loops.
constexpr const char* loopCloseWithoutOpen = "loop-close-without-open";
// Reported when the check ends, once for each '>' still open, at that '>'.
constexpr const char* loopNeverClosed = "loop-never-closed";
// Given when maxNest loops are already open, at the refused '>'.
constexpr const char* loopTooDeep = "loop-too-deep";
// Given when the count after '>' begins with no digit, V, @, '(' or '.'.
constexpr const char* loopCountNotNumber = "loop-count-not-number";
// Conditions.
constexpr const char* conditionWithoutTerminator = "condition-without-terminator";
// A warning, unlike the other condition rules, since a lone ']' does nothing.
constexpr const char* bracketWithoutCondition = "bracket-without-condition";
constexpr const char* conditionMissingBracket = "condition-missing-bracket";
constexpr const char* conditionUnknownOperator = "condition-unknown-operator";
// Found by evaluating the left side on two sets of variables and looking for a change in either.
constexpr const char* conditionAssigns = "condition-assigns";
// Arguments.
constexpr const char* argumentMissing = "argument-missing";
constexpr const char* axisUnknown = "axis-unknown";
// Checked only in the child number of R, S and M.
constexpr const char* signJoinsArgument = "sign-joins-argument";
constexpr const char* placeWithoutCommas = "place-without-commas";
// A warning placed at the backslash itself, not at the command.
constexpr const char* commentRuns = "comment-runs";
// Objects.
constexpr const char* slotOutOfRange = "slot-out-of-range";
constexpr const char* objectNotLoaded = "object-not-loaded";
constexpr const char* childOfSimpleObject = "child-of-simple-object";
constexpr const char* childOutOfRange = "child-out-of-range";
constexpr const char* objectFileUnreadable = "object-file-unreadable";
// Colours.
constexpr const char* colourOutOfRange = "colour-out-of-range";
constexpr const char* paintInvisible = "paint-invisible";
// Host functions.
constexpr const char* hostFunctionUnknown = "host-function-unknown";
// Covers a wrong argument count, a missing delimiter and a text argument without quotes.
constexpr const char* hostCallArguments = "host-call-arguments";
// Characters.
constexpr const char* notACommand = "not-a-command";

} // namespace rules
