// Macros no one would write: binary bytes, huge lines and files, odd line ends, loops left open.
// Each runs to its last tick and ends normally; the rows pin how far its first pass goes.
#include "Catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

struct BadMacro {
    const char* name;
    std::string content;
    int ticks;
    std::size_t firstPassSteps;
    std::string lastStepOfFirstPass;
    std::string vars; // after the last tick
};

void PrintTo(const BadMacro& macro, std::ostream* out) {
    *out << macro.name;
}

// Line n assigns n to V1.
std::string numberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        text += "V1=" + std::to_string(line) + "\n";
    }
    return text;
}

class BadMacroTest : public testing::TestWithParam<BadMacro> {};

TEST_P(BadMacroTest, RunsToTheEnd) {
    const BadMacro& macro = GetParam();
    const ProgramRun run = MacroRun().run(macro.content, macro.ticks);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.errors, IsEmpty());
    const std::vector<std::string> firstPass = passesOf(run.trace).front();
    const std::vector<std::string> steps = linesStartingWith(firstPass, "step ");
    EXPECT_EQ(steps.size(), macro.firstPassSteps);
    EXPECT_EQ(steps.empty() ? "" : steps.back(), macro.lastStepOfFirstPass);
    EXPECT_THAT(events(run.trace), IsEmpty());
    EXPECT_THAT(linesStartingWith(run.trace, "step "), testing::SizeIs(macro.ticks));
    EXPECT_THAT(linesStartingWith(run.trace, "vars "), ElementsAreArray({macro.vars}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMacroTest,
    testing::Values(
        // A NUL byte is a character like any other: a step that does nothing.
        BadMacro{"NulBytes", std::string("\0\0V1=1\n\0V2=2", 12), 5, 5, "step 5 2:2 'V'",
                 "vars 0 1 2 0 0 0 0 0 0 0"},
        BadMacro{"OnlyNulBytes", std::string(1000, '\0'), 150, 150, "step 150 1:150 '\\x00'",
                 "vars 0 0 0 0 0 0 0 0 0 0"},
        // The first Ctrl-Z ends the file, also in the middle of a line.
        BadMacro{"CtrlZMidLine", "V1=1 \x1A V2=2\nV3=3", 2, 1, "step 1 1:1 'V'",
                 "vars 0 1 0 0 0 0 0 0 0 0"},
        // Cut at 150 characters: what stands beyond never runs; the next line does.
        BadMacro{"Line64KiB", "V1=1" + std::string(65532, ' ') + "V2=2\nV3=3", 2, 2,
                 "step 2 2:1 'V'", "vars 0 1 0 3 0 0 0 0 0 0"},
        // The line table holds 16380 lines; the rest of the file is left out, and the 16-bit
        // line numbers never wrap over the first lines.
        BadMacro{"HundredThousandLines", numberedLines(100'000), 16380, 16380,
                 "step 16380 16380:1 'V'", "vars 0 16380 0 0 0 0 0 0 0 0"},
        BadMacro{"CarriageReturnsOnly", "V1=1\rV2=2\rV3=3\r", 3, 3, "step 3 3:1 'V'",
                 "vars 0 1 2 3 0 0 0 0 0 0"},
        // Ten loops open; the eleventh and later '>' run as ordinary characters. Nothing closes
        // them, and the next pass starts with none open.
        BadMacro{"LoopsOpenedAndNeverClosed",
                 [] {
                     std::string text;
                     for (int i = 0; i < 12; ++i) {
                         text += ">1 ";
                     }
                     return text + "V1=V1+1\n>2 V2=V2+1";
                 }(),
                 42, 21, "step 21 2:4 'V'", "vars 0 2 2 0 0 0 0 0 0 0"}),
    [](const testing::TestParamInfo<BadMacro>& info) { return info.param.name; });

// Any bytes at all: the program runs every tick, or ends with 100 where a place command misses
// its comma; the trace is complete and standard error says nothing but the macro's errors.
TEST(MacroCatalogue, RandomBytesRunToTheEnd) {
    constexpr int ticks = 2000;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const ProgramRun run =
            MacroRun().run(seededBytes(seed, 4096), ticks, {"--seed", "1", "--quiet"});
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 100) << run.exitCode << run.errors;
        EXPECT_THAT(run.errors, IsEmpty());
        ASSERT_FALSE(run.trace.empty());
        EXPECT_EQ(run.trace.back(), "exit " + std::to_string(run.exitCode));
        if (run.exitCode == 0) {
            EXPECT_THAT(linesStartingWith(run.trace, "step "), testing::SizeIs(ticks));
        }
    }
}

} // namespace
