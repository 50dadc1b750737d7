// Command lines the program cannot follow: each ends it with 2 and a one-line reason before
// anything runs.
#include "Catalogue.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// One refused command line: the arguments added after the defaults, the expected reason, and the
// help command the message points to, which only the check rows change.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> arguments;
    std::string reason; // the line on standard error, without "zelmora: " and the pointer to help
    std::string help = "zelmora --help"; // what the pointer names: the check's own for the check
};

// Prints the arguments separated by spaces, so a failing row shows the command line it gave.
void PrintTo(const BadCommandLine& bad, std::ostream* out) {
    for (const std::string& argument : bad.arguments) {
        *out << argument << ' ';
    }
}

// True when an argument is the option itself or the option followed by '=': "--ticks=-1" gives
// --ticks, while "--tick" and "--tikcs" do not, so misspelt rows still get a tick limit.
bool gives(const std::vector<std::string>& arguments, const std::string& option) {
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        return argument == option || argument.starts_with(option + "=");
    });
}

// The row's arguments after a tick limit and the trace on standard output, unless the row gives
// those options itself: a command line the program wrongly accepts still ends, and shows its
// steps.
std::vector<std::string> commandLine(const std::string& windowsDirectory,
                                     const std::vector<std::string>& row) {
    // --display none and the Windows directory always come first; the row's own arguments,
    // positional ones included, follow everything added here.
    std::vector<std::string> arguments{"--display", "none", "--windir", windowsDirectory};
    // The default is left out when the row gives the option, so the row's value is the only one;
    // "--ticks 2" keeps a wrongly accepted command line from running without end.
    if (!gives(row, "--ticks")) {
        arguments.insert(arguments.end(), {"--ticks", "2"});
    }
    if (!gives(row, "--trace")) {
        arguments.insert(arguments.end(), {"--trace", "-"});
    }
    arguments.insert(arguments.end(), row.begin(), row.end());
    return arguments;
}

class BadCommandLineTest : public testing::TestWithParam<BadCommandLine> {};

// Each row must end with exit 2, an empty trace, not even the vars and exit lines, and exactly one
// line on standard error: "zelmora: ", the reason, then " (see ", the help command and ")".
TEST_P(BadCommandLineTest, EndsWith2AndItsReasonBeforeAnyTick) {
    const MacroRun folder;
    // A loadable macro is present, so exit 2 can come only from the command line.
    folder.file("zelmora.m3d", "V1=1");

    const ProgramRun run =
        runProgram(commandLine(folder.folder().path().string(), GetParam().arguments));

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.trace, IsEmpty());
    EXPECT_THAT(textLines(run.errors),
                ElementsAre("zelmora: " + GetParam().reason + " (see " + GetParam().help + ")"));
}

// The name generator shared by every suite below; each row's name must be a valid gtest name.
std::string rowName(const testing::TestParamInfo<BadCommandLine>& info) {
    return info.param.name;
}

// Message for a size that parses but has a side outside 1 to 16384.
std::string sizeOutOfRange(const std::string& size) {
    return "--size: each side must lie in 1 ... 16384, not '" + size + "'";
}

// Message for text that does not parse as WIDTHxHEIGHT at all.
std::string notASize(const std::string& size) {
    return "--size: expected WIDTHxHEIGHT, such as 640x480, not '" + size + "'";
}

// Message for a --background that is not six hex digits.
std::string notAColour(const std::string& colour) {
    return "--background: expected a colour RRGGBB such as 003366, not '" + colour + "'";
}

// Message shared by --ticks and --seed; only the option name and the text differ.
std::string notAWholeNumber(const std::string& option, const std::string& number) {
    return option + ": expected a whole number from 0, not '" + number + "'";
}

// 0 and 16385 parse and fail the range, but a sign or a missing height fails parsing; 4294967937
// is 2^32 + 641, so cut to 32 bits it would become the valid width 641, and the row expects it
// refused as not a size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BadCommandLineTest,
    testing::Values(BadCommandLine{"ZeroByZero", {"--size", "0x0"}, sizeOutOfRange("0x0")},
                    BadCommandLine{"ZeroWide", {"--size", "0x480"}, sizeOutOfRange("0x480")},
                    BadCommandLine{"ZeroHigh", {"--size", "640x0"}, sizeOutOfRange("640x0")},
                    BadCommandLine{"NegativeWidth", {"--size", "-640x480"}, notASize("-640x480")},
                    BadCommandLine{"NegativeHeight", {"--size", "640x-480"}, notASize("640x-480")},
                    BadCommandLine{"WidthOnly", {"--size", "640"}, notASize("640")},
                    BadCommandLine{"TooWide", {"--size", "16385x480"}, sizeOutOfRange("16385x480")},
                    BadCommandLine{"TooHigh", {"--size", "640x16385"}, sizeOutOfRange("640x16385")},
                    BadCommandLine{"SixDigitsEachWay",
                                   {"--size", "999999x999999"},
                                   sizeOutOfRange("999999x999999")},
                    BadCommandLine{"WidthBeyond32Bits",
                                   {"--size", "4294967937x480"},
                                   notASize("4294967937x480")}),
    rowName);

// The colour must be exactly six hex digits, with no "#" or "0x" before them.
INSTANTIATE_TEST_SUITE_P(
    Colours, BadCommandLineTest,
    testing::Values(BadCommandLine{"FiveDigits", {"--background", "#00336"}, notAColour("#00336")},
                    BadCommandLine{
                        "HexPrefix", {"--background", "0x003366"}, notAColour("0x003366")},
                    BadCommandLine{"NotHex", {"--background", "00336g"}, notAColour("00336g")}),
    rowName);

// No sign is accepted, not even on zero, and neither is an exponent, whether the value follows as
// its own argument or after '='. 9999999999999999999 is above the largest signed 64-bit value and
// 18446744073709551617 is 2^64 + 1; both are refused.
INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, BadCommandLineTest,
    testing::Values(
        BadCommandLine{"NegativeTicks", {"--ticks", "-1"}, notAWholeNumber("--ticks", "-1")},
        BadCommandLine{
            "NegativeTicksAfterEquals", {"--ticks=-1"}, notAWholeNumber("--ticks", "-1")},
        BadCommandLine{"NegativeZeroTicks", {"--ticks", "-0"}, notAWholeNumber("--ticks", "-0")},
        BadCommandLine{"TicksWithExponent", {"--ticks", "1e3"}, notAWholeNumber("--ticks", "1e3")},
        BadCommandLine{"NineteenDigitTicks",
                       {"--ticks", "9999999999999999999"},
                       notAWholeNumber("--ticks", "9999999999999999999")},
        BadCommandLine{"TicksBeyond64Bits",
                       {"--ticks", "18446744073709551617"},
                       notAWholeNumber("--ticks", "18446744073709551617")},
        BadCommandLine{"SeedNotANumber", {"--seed", "x"}, notAWholeNumber("--seed", "x")}),
    rowName);

// The folder of a --trace or --png file is checked before anything runs, and the message names
// both the file and the missing folder; --watch takes nothing or "=keep"; --errors and --quiet
// cannot be given together.
INSTANTIATE_TEST_SUITE_P(
    Others, BadCommandLineTest,
    testing::Values(
        BadCommandLine{"TraceInAMissingFolder",
                       {"--trace", "/nonexistent-folder/trace.txt"},
                       "--trace: cannot write /nonexistent-folder/trace.txt: no such folder: "
                       "/nonexistent-folder"},
        BadCommandLine{"PngInAMissingFolder",
                       {"--png", "/nonexistent-folder/desktop.png"},
                       "--png: cannot write /nonexistent-folder/desktop.png: no such folder: "
                       "/nonexistent-folder"},
        // The extension is read before the place: a folder rarely has the picture's extension.
        BadCommandLine{
            "PngOnTheRootFolder",
            {"--png", "/"},
            "--png: the picture is a PNG: give the file the extension .png (it has none)"},
        BadCommandLine{
            "WatchWithAValue", {"--watch=clean"}, "--watch: takes no value or =keep, not 'clean'"},
        BadCommandLine{"ErrorsAndQuiet", {"--errors", "--quiet"}, "--errors excludes --quiet"}),
    rowName);

// A misspelt option is named alone, with the option it most likely meant; the arguments around
// it, a valid macro among them, are not blamed.
INSTANTIATE_TEST_SUITE_P(
    UnknownOptions, BadCommandLineTest,
    testing::Values(
        BadCommandLine{"LetterMissing",
                       {"zelmora.m3d", "--tick", "10"},
                       "unknown option --tick; did you mean --ticks?"},
        BadCommandLine{
            "LettersSwapped", {"--tikcs", "10"}, "unknown option --tikcs; did you mean --ticks?"},
        BadCommandLine{
            "LetterChanged", {"--seef", "1"}, "unknown option --seef; did you mean --seed?"},
        BadCommandLine{"TwoLettersOff",
                       {"--backgrond", "336699"},
                       "unknown option --backgrond; did you mean --background?"},
        BadCommandLine{
            "WithAValue", {"--recrod=x.gif"}, "unknown option --recrod; did you mean --record?"},
        BadCommandLine{"StartOfOneOption",
                       {"--wall", "x.png"},
                       "unknown option --wall; did you mean --wallpaper?"},
        BadCommandLine{"AfterAValidOne",
                       {"--seed", "1", "--quite"},
                       "unknown option --quite; did you mean --quiet?"},
        BadCommandLine{"OfTheCheckSubcommand",
                       {"check", "--windri", "."},
                       "unknown option --windri; did you mean --windir?",
                       "zelmora check --help"},
        BadCommandLine{"NothingNear", {"--bogus"}, "unknown option --bogus"},
        BadCommandLine{"StartOfSeveralOptions", {"--w"}, "unknown option --w"},
        BadCommandLine{"ShortOption", {"-x"}, "unknown option -x"},
        BadCommandLine{"TwoMacros",
                       {"zelmora.m3d", "other.m3d"},
                       "unexpected argument other.m3d: zelmora runs one macro at a time"}),
    rowName);

// An output named for another format than the one written is refused rather than written under
// a misleading name.
INSTANTIATE_TEST_SUITE_P(
    OutputExtensions, BadCommandLineTest,
    testing::Values(
        BadCommandLine{"RecordingNamedPng",
                       {"--record", "out.png"},
                       "--record: the recording is a GIF, WebP or MP4: give the file the extension "
                       ".gif, .webp or .mp4 (not .png)"},
        BadCommandLine{"RecordingWithoutExtension",
                       {"--record", "out"},
                       "--record: the recording is a GIF, WebP or MP4: give the file the extension "
                       ".gif, .webp or .mp4 (it has none)"},
        BadCommandLine{"DotInTheFolderOnly",
                       {"--record", "my.folder/out"},
                       "--record: the recording is a GIF, WebP or MP4: give the file the extension "
                       ".gif, .webp or .mp4 (it has none)"},
        BadCommandLine{"PictureNamedGif",
                       {"--png", "out.GIF"},
                       "--png: the picture is a PNG: give the file the extension .png (not .gif)"}),
    rowName);

// The extension is read in any letter case.
TEST(CommandLineCatalogue, UpperCaseExtensionsAreTheirFormats) {
    // Both outputs are written into the temporary folder, so the run can succeed; commandLine
    // still adds two ticks and the trace.
    const MacroRun folder;
    folder.file("zelmora.m3d", "V1=1");
    const std::string base = folder.folder().path().string();
    const ProgramRun run =
        runProgram(commandLine(base, {"--record", base + "/RUN.GIF", "--png", base + "/LAST.Png"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The run ends with 0 and leaves RUN.GIF and LAST.Png, so ".GIF" and ".Png" were read as GIF
    // and PNG.
    EXPECT_TRUE(std::filesystem::exists(base + "/RUN.GIF"));
    EXPECT_TRUE(std::filesystem::exists(base + "/LAST.Png"));
}

// CLI11 would put "Excludes: --realtime" between an option and its description.
TEST(CommandLineCatalogue, HelpSaysExclusionsInWords) {
    // --help exits 0 and its text lands in run.trace, which captures standard output; the line for
    // back-to-back ticks states its exclusion in words.
    const ProgramRun run = runProgram({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.trace, Not(Contains(HasSubstr("Excludes"))));
    EXPECT_THAT(run.trace, Contains(HasSubstr("back to back (default with --display none; not "
                                              "with --realtime)")));
}

// No tick at all is a count like any other: the macro is loaded, nothing runs, the program ends.
TEST(CommandLineCatalogue, ZeroTicksLoadTheMacroAndRunNothing) {
    // With zero ticks no step runs, so V1=1 never takes effect: the vars line is all zero and the
    // exit is 0.
    const MacroRun folder;
    const ProgramRun run = folder.run("V1=1", 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.errors, IsEmpty());
    EXPECT_THAT(run.trace, ElementsAre("vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));

    // A folder with no macro still ends with 100 at zero ticks, which shows the macro is loaded
    // before the tick count is used.
    const ProgramRun missing = MacroRun().runFolder(0);
    EXPECT_EQ(missing.exitCode, 100);
}

} // namespace
