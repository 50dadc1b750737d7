// ZELMORA.INI files no one would write. The Windows directory holds zelmora.m3d (sets V1),
// other.m3d (V2) and a macro 4,000 characters deep in folders (V4); beside the Windows directory
// lies outside.m3d (V3). Each row names the macro that runs, or the path that cannot be opened.
//
// A MacroFile that leads out of the Windows directory with ".." is opened: the program opens
// the macro its user configured. A name that begins with '/' is joined to the Windows directory
// like any other, as every name of a macro or object file is.
#include "Catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr std::size_t tenMiB = 10 * 1024 * 1024;

const std::string alertLine = "Alert: Error occured during RunTime/Object Load";

// "abc/abc/.../four.m3d", 4,000 characters.
const std::string deepMacro = [] {
    std::string name;
    for (int folder = 0; folder < 998; ++folder) {
        name += "abc/";
    }
    return name + "four.m3d";
}();

struct BadIni {
    const char* name;
    std::string content;   // "{root}" stands for the folder that holds the Windows directory
    std::string vars;      // the macro that runs; empty when none can be opened
    std::string macroPath; // otherwise the path the message names, "{root}" as above
};

void PrintTo(const BadIni& ini, std::ostream* out) {
    *out << ini.name;
}

std::string withRoot(std::string text, const std::string& root) {
    for (std::size_t at = text.find("{root}"); at != std::string::npos;
         at = text.find("{root}", at + root.size())) {
        text.replace(at, 6, root);
    }
    return text;
}

class BadIniTest : public testing::TestWithParam<BadIni> {
  protected:
    void SetUp() override {
        root.write("win/zelmora.m3d", "V1=1");
        root.write("win/other.m3d", "V2=2");
        root.write("win/" + deepMacro, "V4=4");
        root.write("outside.m3d", "V3=3");
    }

    const TempFolder root;
};

TEST_P(BadIniTest, NamesTheMacroThatRuns) {
    const BadIni& ini = GetParam();
    const std::string rootPath = root.path().string();
    root.write("win/ZELMORA.INI", withRoot(ini.content, rootPath));

    const ProgramRun run = runProgram(
        {"--display", "none", "--windir", root.file("win"), "--ticks", "1", "--trace", "-"});

    if (ini.vars.empty()) {
        EXPECT_EQ(run.exitCode, 100);
        EXPECT_THAT(run.trace, ElementsAre("vars 0 0 0 0 0 0 0 0 0 0", "exit 100"));
        EXPECT_THAT(textLines(run.errors),
                    ElementsAre(alertLine, "zelmora: cannot open the macro file " +
                                               withRoot(ini.macroPath, rootPath)));
    } else {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_THAT(run.errors, IsEmpty());
        EXPECT_THAT(linesStartingWith(run.trace, "vars "), ElementsAre(ini.vars));
    }
}

const std::string ranZelmora = "vars 0 1 0 0 0 0 0 0 0 0";
const std::string ranOther = "vars 0 0 2 0 0 0 0 0 0 0";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadIniTest,
    testing::Values(
        BadIni{"BinaryGarbage", seededBytes(7, 4096), ranZelmora, ""},
        BadIni{"TenMiBLineBeforeTheKey",
               "[General]\n" + std::string(tenMiB, 'x') + "\nMacroFile=other.m3d\n", ranOther, ""},
        // Read in pieces, the end of this comment line would make a key of its own.
        BadIni{"TenMiBCommentEndingLikeAKey",
               "[General]\n;" + std::string(199 * 52'693 - 1, 'x') + "MacroFile=other.m3d\n",
               ranZelmora, ""},
        BadIni{"TenMiBValue", "[General]\nMacroFile=" + std::string(tenMiB, 'y') + "\n", "",
               "{root}/win/" + std::string(tenMiB, 'y')},
        BadIni{"MacroFileOf4000Characters", "[General]\nMacroFile=" + deepMacro + "\n",
               "vars 0 0 0 0 4 0 0 0 0 0", ""},
        BadIni{"MissingMacroFileOf4000Characters",
               "[General]\nMacroFile=" + std::string(3996, 'z') + ".m3d\n", "",
               "{root}/win/" + std::string(3996, 'z') + ".m3d"},
        BadIni{"DotDotLeadsOutOfTheWindowsDirectory", "[General]\nMacroFile=../outside.m3d\n",
               "vars 0 0 0 3 0 0 0 0 0 0", ""},
        BadIni{"AbsoluteNameIsJoinedToTheWindowsDirectory",
               "[General]\nMacroFile={root}/outside.m3d\n", "", "{root}/win/{root}/outside.m3d"},
        BadIni{"NulByteEndsTheLine", std::string("[General]\nMacroFile=other.m3d\0.old\n", 35),
               ranOther, ""}),
    [](const testing::TestParamInfo<BadIni>& info) { return info.param.name; });

} // namespace
