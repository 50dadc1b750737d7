// Broken object files loaded by a macro. Each is refused or ends too early: the load reports
// "Can not load" with the path and ends the pass, nothing of the file is drawn, and the macro
// goes on in its next pass (the slot counts as loaded, its object draws nothing).
#include "Catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

struct BrokenObjectFile {
    const char* name;
    char loadCommand; // 'l' simple object file, 'L' compound object file
    std::string content;
};

void PrintTo(const BrokenObjectFile& file, std::ostream* out) {
    *out << file.name;
}

std::string suffixOf(char loadCommand) {
    return loadCommand == 'l' ? ".3d2" : ".3ds";
}

// Two points, (0, 0, 0) and (100, 0, 0), then `rest`.
std::string twoPointsThen(const std::vector<double>& rest) {
    return real48Values({2, 0, 0, 0, 100, 0, 0}) + real48Values(rest);
}

// The exponent byte at its largest: 2^126, a value far beyond any count.
const std::string exponent255 = std::string("\xFF\0\0\0\0\0", 6);

class BrokenObjectFileTest : public testing::TestWithParam<BrokenObjectFile> {};

TEST_P(BrokenObjectFileTest, IsReportedAndDrawsNothing) {
    const BrokenObjectFile& file = GetParam();
    const MacroRun folder;
    folder.file(std::string("bad") + suffixOf(file.loadCommand), file.content);
    const std::string load(1, file.loadCommand);
    const std::string path = folder.folder().path().string() + "/bad" + suffixOf(file.loadCommand);

    const ProgramRun run = folder.run("E1 " + load + "bad P", 6);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors,
              folder.folder().path().string() + "/zelmora.m3d:1:4: Can not load " + path + "\n");
    EXPECT_THAT(run.trace, ElementsAreArray<std::string>({
                               "step 1 1:1 'E'",
                               "step 2 1:4 '" + load + "'",
                               "error \"Can not load " + path + "\"",
                               "restart",
                               "step 3 1:1 'E'",
                               "step 4 1:4 '" + load + "'",
                               "step 5 1:9 'P'",
                               "CreatePen 0 0 0",
                               "restart",
                               "step 6 1:1 'E'",
                               "vars 0 0 0 0 0 0 0 0 0 0",
                               "exit 0",
                           }));
}

INSTANTIATE_TEST_SUITE_P(
    SimpleObjectFiles, BrokenObjectFileTest,
    testing::Values(
        BrokenObjectFile{"Empty", 'l', ""},
        BrokenObjectFile{"TruncatedInsideAPoint", 'l', twoPointsThen({}).substr(0, 6 + 18 + 9)},
        BrokenObjectFile{"TruncatedInsideTheCount", 'l', real48Values({2}).substr(0, 3)},
        BrokenObjectFile{"PointCount256", 'l', real48Values({256})},
        BrokenObjectFile{"PointCountMinusOne", 'l', real48Values({-1})},
        BrokenObjectFile{"PointCount2To20", 'l', real48Values({1 << 20})},
        BrokenObjectFile{"PointCountWithExponentByte255", 'l', exponent255},
        BrokenObjectFile{"LineCount256", 'l', twoPointsThen({256})},
        BrokenObjectFile{"LineCountMinusOne", 'l', twoPointsThen({-1})},
        BrokenObjectFile{"PointNumberZero", 'l', twoPointsThen({1, 0, 2})},
        BrokenObjectFile{"PointNumberOneBeyondTheCount", 'l', twoPointsThen({1, 1, 3})},
        BrokenObjectFile{"EveryByteFF", 'l', std::string(60, '\xFF')}),
    [](const testing::TestParamInfo<BrokenObjectFile>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    CompoundObjectFiles, BrokenObjectFileTest,
    testing::Values(
        BrokenObjectFile{"Empty", 'L', ""},
        BrokenObjectFile{"TruncatedInsideAPointOfAChild", 'L',
                         real48Values({1}) + twoPointsThen({}).substr(0, 6 + 18 + 9)},
        BrokenObjectFile{"SixteenChildren", 'L', real48Values({16}) + std::string(16 * 12, '\0')},
        BrokenObjectFile{"ChildCount256", 'L', real48Values({256})},
        BrokenObjectFile{"ChildCountMinusOne", 'L', real48Values({-1})},
        BrokenObjectFile{"ChildCount2To20", 'L', real48Values({1 << 20})},
        BrokenObjectFile{"ChildCountWithExponentByte255", 'L', exponent255},
        BrokenObjectFile{"ChildPointCount256", 'L', real48Values({1, 256})},
        BrokenObjectFile{"ChildPointNumberZero", 'L', real48Values({1}) + twoPointsThen({1, 0, 2})},
        BrokenObjectFile{"ChildPointNumberOneBeyondTheCount", 'L',
                         real48Values({1}) + twoPointsThen({1, 1, 3})},
        BrokenObjectFile{"EveryByteFF", 'L', std::string(66, '\xFF')}),
    [](const testing::TestParamInfo<BrokenObjectFile>& info) { return info.param.name; });

// The largest exponent in a coordinate is a value the format holds (2^126): the file loads, and
// the far point is drawn at the edge of the 16-bit coordinate range, in its direction.
TEST(ObjectFileCatalogue, CoordinateWithExponentByte255LoadsAndDrawsClamped) {
    const MacroRun folder;
    folder.file("far.3d2", real48Values({2, 0, 0, 0}) + exponent255 + real48Values({0, 0}) +
                               real48Values({1, 1, 2}));
    const ProgramRun run = folder.run("E1 lfar P", 3);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(events(run.trace), ElementsAreArray<std::string>({
                                       "CreatePen 0 0 0",
                                       "MoveTo 320 240",
                                       "LineTo 32767 32767",
                                   }));
}

} // namespace
