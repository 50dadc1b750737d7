// Sizes and tick counts out of range: each ends the program with 2 and a one-line reason
// before anything runs.
#include "Catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct BadNumber {
    std::vector<std::string> arguments;
    std::string reason; // the line on standard error, without "zelmora: " and the pointer to help
};

void PrintTo(const BadNumber& bad, std::ostream* out) {
    for (const std::string& argument : bad.arguments) {
        *out << argument << ' ';
    }
}

class BadNumberTest : public testing::TestWithParam<BadNumber> {};

TEST_P(BadNumberTest, EndsWith2AndItsReason) {
    const MacroRun folder;
    folder.file("zelmora.m3d", "V1=1");
    std::vector<std::string> arguments{
        "--display", "none", "--windir", folder.folder().path().string(), "--trace", "-"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());

    const ProgramRun run = runProgram(arguments);

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.trace, IsEmpty());
    EXPECT_THAT(textLines(run.errors),
                ElementsAre("zelmora: " + GetParam().reason + " (see zelmora --help)"));
}

std::string sizeOutOfRange(const std::string& size) {
    return "--size: each side must lie in 1 ... 16384, not '" + size + "'";
}

std::string notASize(const std::string& size) {
    return "--size: expected WIDTHxHEIGHT, such as 640x480, not '" + size + "'";
}

std::string notATickCount(const std::string& ticks) {
    return "--ticks: expected a whole number from 0, not '" + ticks + "'";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BadNumberTest,
    testing::Values(BadNumber{{"--size", "0x0"}, sizeOutOfRange("0x0")},
                    BadNumber{{"--size", "0x480"}, sizeOutOfRange("0x480")},
                    BadNumber{{"--size", "640x0"}, sizeOutOfRange("640x0")},
                    BadNumber{{"--size", "-640x480"}, notASize("-640x480")},
                    BadNumber{{"--size", "640x-480"}, notASize("640x-480")},
                    BadNumber{{"--size", "16385x480"}, sizeOutOfRange("16385x480")},
                    BadNumber{{"--size", "640x16385"}, sizeOutOfRange("640x16385")},
                    BadNumber{{"--size", "999999x999999"}, sizeOutOfRange("999999x999999")},
                    BadNumber{{"--size", "4294967937x480"}, notASize("4294967937x480")}));

INSTANTIATE_TEST_SUITE_P(TickCounts, BadNumberTest,
                         testing::Values(BadNumber{{"--ticks", "-1"}, notATickCount("-1")},
                                         BadNumber{{"--ticks=-1"}, notATickCount("-1")},
                                         BadNumber{{"--ticks", "-0"}, notATickCount("-0")},
                                         BadNumber{{"--ticks", "1e3"}, notATickCount("1e3")},
                                         BadNumber{{"--ticks", "9999999999999999999"},
                                                   notATickCount("9999999999999999999")},
                                         BadNumber{{"--ticks", "18446744073709551617"},
                                                   notATickCount("18446744073709551617")}));

// No tick at all is a count like any other: the macro is loaded, nothing runs, the program ends.
TEST(CommandLineCatalogue, ZeroTicksLoadTheMacroAndRunNothing) {
    const MacroRun folder;
    const ProgramRun run = folder.run("V1=1", 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.errors, IsEmpty());
    EXPECT_THAT(run.trace, ElementsAre("vars 0 0 0 0 0 0 0 0 0 0", "exit 0"));

    const ProgramRun missing = MacroRun().runFolder(0);
    EXPECT_EQ(missing.exitCode, 100);
}

} // namespace
