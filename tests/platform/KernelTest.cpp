/*
 * Tests iniValue, which reads one key from one section of an INI file in a given folder and gives
 * back a default when it finds none. One test runs a table of file contents through a helper and
 * expects the first MacroFile of the first General section; the other covers a missing file and a
 * file name in another case.
 */
#include "platform/Kernel.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Each case gets a fresh folder, so no file from an earlier case can answer; the last argument is
// what comes back when the key is not found.
std::string macroFileFrom(const std::string& ini) {
    TempFolder folder;
    folder.write("ZELMORA.INI", ini);
    return iniValue(folder.path().string(), "ZELMORA.INI", "General", "MacroFile", "zelmora.m3d");
}

TEST(PrivateProfile, FindsTheFirstMacroFileOfTheFirstGeneralSection) {
    struct Case {
        std::string ini;
        std::string expected;
    };
    // Names match without regard to case, ':' works like '=', a semicolon starts a comment only
    // after whitespace, quotes are kept, an indented line is not read as a key, and reading stops
    // at a NUL byte.
    const Case cases[] = {
        {"[General]\nMacroFile=demo.m3d\n", "demo.m3d"},
        {"[general]\nmacrofile =  spaced.m3d  \n", "spaced.m3d"},
        {"[General]\nMacroFile=\"q.m3d\"\n", "\"q.m3d\""},
        {"[General]\nMacroFile=\n", ""},
        {"[General]\nMacroFile=a\nMacroFile=b\n", "a"},
        {"[General]\nMacroFile=a\n[Other]\nx=1\n[General]\nMacroFile=b\n", "a"},
        {"[Other]\nMacroFile=x\n", "zelmora.m3d"},
        {"[General]\nOther=x\n", "zelmora.m3d"},
        {"", "zelmora.m3d"},
        {std::string("\x01\x02\xff garbage\0\n", 14), "zelmora.m3d"},
        {"\xEF\xBB\xBF[General]\r\nMacroFile=bom.m3d\r\n", "bom.m3d"},
        {"[General]\n; MacroFile=a\n# MacroFile=b\nMacroFile : colon.m3d\n", "colon.m3d"},
        {"[General]\nMacroFile=c.m3d ; said so\n", "c.m3d"},
        {"[General]\nMacroFile=semi;colon.m3d\n", "semi;colon.m3d"},
        {"[General]\nOther=x\n  MacroFile=continued\nMacroFile=d\n", "d"},
        {"[General\nMacroFile=unclosed\n", "zelmora.m3d"},
        {std::string("[General]\nMacroFile=e.m3d\0tail\n", 29), "e.m3d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(macroFileFrom(c.ini), c.expected) << c.ini;
    }
}

TEST(PrivateProfile, MissingFileGivesTheDefaultAndTheNameIgnoresCase) {
    TempFolder folder;
    const std::string windows = folder.path().string();
    EXPECT_EQ(iniValue(windows, "ZELMORA.INI", "General", "MacroFile", "zelmora.m3d"),
              "zelmora.m3d");
    // The file is written in lower case while the lookup still asks for ZELMORA.INI.
    folder.write("zelmora.ini", "[General]\nMacroFile=lower.m3d\n");
    EXPECT_EQ(iniValue(windows, "ZELMORA.INI", "General", "MacroFile", "zelmora.m3d"), "lower.m3d");
}

} // namespace
