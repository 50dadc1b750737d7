// Broken object files, files of the wrong kind and command lines the tool cannot follow: one line
// that names the file (or the option) and what is wrong, exit code 1 (2 for the command line),
// and no output file.
#include "ToolTestSupport.h"
#include "objects3d/Real48.h"

#include <filesystem>

namespace {

std::string realBytes(std::initializer_list<Real> values) {
    std::string bytes;
    for (const Real value : values) {
        const Real48 encoded = encodeReal48(value);
        bytes.append(encoded.begin(), encoded.end());
    }
    return bytes;
}

const std::string segment = realBytes({2, 0, 0, 0, 100, 0, 0, 1, 1, 2});

struct BrokenFileCase {
    const char* name;
    const char* fileName;
    std::string content; // written unless the case is about a missing file
    bool exists;
    std::string fault;
};

class BrokenFileTest : public ToolTest, public testing::WithParamInterface<BrokenFileCase> {
  protected:
    std::string prepare() const {
        const BrokenFileCase& broken = GetParam();
        if (broken.exists) {
            return write(broken.fileName, broken.content);
        }
        return path(broken.fileName);
    }
};

TEST_P(BrokenFileTest, EveryReadingCommandRefusesItAndWritesNothing) {
    const std::string file = prepare();
    const std::vector<std::vector<std::string>> commands = {
        {"info", file},
        {"dump", file},
        {"export-obj", file, path("out.obj")},
        {"render", file, path("out.png")},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0]);
        expectRefusal(command, 1, {"zelmora-obj: " + file + ": " + GetParam().fault});
    }
    EXPECT_FALSE(std::filesystem::exists(path("out.obj")));
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    testing::Values(
        BrokenFileCase{"Missing", "missing.3d2", "", false, "no such file"},
        BrokenFileCase{"MissingFolder", "nowhere/missing.3d2", "", false, "no such folder"},
        BrokenFileCase{"Empty", "empty.3d2", "", true, "the file is empty"},
        BrokenFileCase{"EndsEarly", "short.3d2", segment.substr(0, 40), true,
                       "the file ends before the simple object does"},
        BrokenFileCase{"CompoundEndsEarly", "short.3ds", realBytes({1}) + segment.substr(0, 40),
                       true, "the file ends before the compound object does"},
        BrokenFileCase{"BytesAfterTheObject", "long.3d2", segment + realBytes({0}), true,
                       "6 bytes after the end of the simple object"},
        BrokenFileCase{"CountBeyondTheFormat", "many.3d2", realBytes({300, 0, 0, 0}), true,
                       "not a simple object file: a count or a point number is out of range"},
        BrokenFileCase{"LineToAMissingPoint", "dangling.3d2",
                       realBytes({2, 0, 0, 0, 100, 0, 0, 1, 1, 3}), true,
                       "not a simple object file: a count or a point number is out of range"},
        BrokenFileCase{"SixteenChildren", "crowd.3ds",
                       realBytes({16}) +
                           [] {
                               std::string children;
                               for (int i = 0; i < 16; ++i) {
                                   children += realBytes({0, 0});
                               }
                               return children;
                           }(),
                       true, "not a compound object file: a count"},
        BrokenFileCase{"CompoundNamedSimple", "compound.3d2", realBytes({1}) + segment, true,
                       "a compound object file, not a simple one: name it .3ds or give --kind "
                       "compound"},
        BrokenFileCase{"SimpleNamedCompound", "simple.3ds", segment, true,
                       "a simple object file, not a compound one: name it .3d2 or give --kind "
                       "simple"},
        BrokenFileCase{"NameWithoutKind", "segment.obj", segment, true,
                       "the name does not tell the kind of object file"}),
    [](const testing::TestParamInfo<BrokenFileCase>& info) { return info.param.name; });

TEST_F(ToolTest, AFolderIsNoObjectFile) {
    std::filesystem::create_directory(path("folder.3d2"));
    expectRefusal({"info", path("folder.3d2")}, 1, {path("folder.3d2") + ": cannot be read"});
}

TEST_F(ToolTest, KindOverridesTheName) {
    const std::string file = write("segment.obj", segment);
    EXPECT_NE(succeed({"info", file, "--kind", "simple"}).output.find("points    2"),
              std::string::npos);
    expectRefusal({"info", file, "--kind", "compound"}, 1,
                  {file + ": a simple object file, not a compound one"});
}

TEST_F(ToolTest, TheNameOfAnUpperCaseExtensionTellsTheKind) {
    const std::string file = write("SEGMENT.3D2", segment);
    EXPECT_EQ(succeed({"dump", file}).output, "simple\npoints 2\n0 0 0\n100 0 0\nlines 1\n1 2\n");
}

TEST_F(ToolTest, AnOutputInAMissingFolderIsNamed) {
    expectRefusal({"make", "cube", path("nowhere/cube.3d2")}, 1,
                  {path("nowhere/cube.3d2") + ": cannot write: no such folder"});
}

TEST_F(ToolTest, AnOutputWhereAFolderStandsIsRefused) {
    std::filesystem::create_directory(path("taken.3d2"));
    expectRefusal({"make", "cube", path("taken.3d2")}, 1, {path("taken.3d2") + ": cannot write"});
    EXPECT_TRUE(std::filesystem::is_directory(path("taken.3d2")));
}

TEST_F(ToolTest, AnOutputNameWithoutKindIsRefused) {
    expectRefusal({"make", "cube", path("cube.txt")}, 1,
                  {path("cube.txt") + ": the name does not tell the kind", "--kind"});
    EXPECT_FALSE(std::filesystem::exists(path("cube.txt")));
}

TEST_F(ToolTest, EverySubcommandHasItsHelp) {
    for (const char* command :
         {"info", "dump", "build", "import", "export-obj", "compound", "split", "make", "render"}) {
        SCOPED_TRACE(command);
        const ToolRun run = succeed({command, "--help"});
        EXPECT_NE(run.output.find(std::string("Usage: zelmora-obj ") + command), std::string::npos)
            << run.output;
    }
    EXPECT_NE(succeed({"--help"}).output.find("Subcommands:"), std::string::npos);
}

TEST_F(ToolTest, VersionNamesTheTool) {
    EXPECT_EQ(succeed({"--version"}).output, "zelmora-obj " ZELMORA_VERSION "\n");
}

TEST_F(ToolTest, HelpLeavesOutCliElevensExclusionNotes) {
    const ToolRun run = succeed({"import", "--help"});
    EXPECT_EQ(run.output.find("Excludes"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(not with --extent or --centre)"), std::string::npos) << run.output;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string fault;
};

class UsageTest : public ToolTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, IsRefusedWithExitCodeTwoAndAPointerToHelp) {
    const ToolRun run = runTool(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(GetParam().fault), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Run with --help"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageTest,
    testing::Values(
        UsageCase{"NoSubcommand", {}, "A subcommand is required"},
        UsageCase{"UnknownSubcommand",
                  {"explode", "x.3d2"},
                  "no subcommand 'explode': choose one of info, dump, build"},
        UsageCase{"MissingFile", {"info"}, "FILE is required"},
        UsageCase{"UnknownKind", {"info", "x.3d2", "--kind", "flat"}, "flat"},
        UsageCase{"UnknownShape", {"make", "cone", "x.3d2"}, "cone"},
        UsageCase{"ShapeBeyondTheLimits",
                  {"make", "sphere", "x.3d2", "--segments", "20", "--rings", "10"},
                  "sphere with these options needs 182 points and 380 lines, but an object "
                  "holds at most 255 of each"},
        UsageCase{"TooFewSegments", {"make", "torus", "x.3d2", "--segments", "2"}, "--segments"},
        UsageCase{"ExtentZero",
                  {"make", "cube", "x.3d2", "--extent", "0"},
                  "--extent 0: the extent must be above 0"},
        UsageCase{
            "ExtentZeroByItsOldName", {"make", "cube", "x.3d2", "--size", "0"}, "must be above 0"},
        UsageCase{"CentreOfTwo", {"make", "cube", "x.3d2", "--centre", "1,2"}, "--centre"},
        UsageCase{"ImportExtentNegative",
                  {"import", "m.obj", "x.3d2", "--extent", "-5"},
                  "must be above 0"},
        UsageCase{"OwnUnitsWithAnExtent",
                  {"import", "m.obj", "x.3d2", "--keep-units", "--extent", "5"},
                  "--extent excludes --keep-units"},
        UsageCase{"OwnUnitsWithAnExtentByItsOldName",
                  {"import", "m.obj", "x.3d2", "--keep-units", "--size", "5"},
                  "--size excludes --keep-units"},
        UsageCase{"MisspeltOption",
                  {"make", "cube", "x.3d2", "--segmnets", "20"},
                  "zelmora-obj: unknown option --segmnets; did you mean --segments?\n"},
        UsageCase{"MisspeltOptionBeforeThePositionals",
                  {"render", "--perspectiv", "x.3d2", "x.png"},
                  "zelmora-obj: unknown option --perspectiv; did you mean --perspective?\n"},
        UsageCase{"OptionOfAnotherSubcommand",
                  {"info", "x.3d2", "--extnt", "5"},
                  "zelmora-obj: unknown option --extnt\n"},
        UsageCase{"MisspeltVersion",
                  {"--verison"},
                  "zelmora-obj: unknown option --verison; did you mean --version?\n"},
        UsageCase{
            "TwoFiles", {"info", "a.3d2", "b.3d2"}, "zelmora-obj: unexpected argument b.3d2\n"},
        UsageCase{"PictureNamedGif",
                  {"render", "x.3d2", "x.gif"},
                  "OUT: the picture is a PNG: give the file the extension .png (not .gif)"},
        UsageCase{"ModelWithoutExtension",
                  {"export-obj", "x.3d2", "x"},
                  "OUT: the model is a Wavefront OBJ: give the file the extension .obj (it has "
                  "none)"},
        UsageCase{"BadTurn",
                  {"render", "x.3d2", "x.png", "--turn", "w:30"},
                  "--turn w:30: write an axis and degrees"},
        UsageCase{"TurnWithoutDegrees", {"render", "x.3d2", "x.png", "--turn", "x:"}, "--turn x:"},
        UsageCase{"BadImageSize",
                  {"render", "x.3d2", "x.png", "--size", "640"},
                  "--size: expected WIDTHxHEIGHT, such as 640x480, not '640'"},
        UsageCase{"HugeImage",
                  {"render", "x.3d2", "x.png", "--size", "100000x10"},
                  "--size: each side must lie in 1 ... 8192, not '100000x10'"},
        UsageCase{"EmptyImage",
                  {"render", "x.3d2", "x.png", "--size", "0x480"},
                  "--size: each side must lie in 1 ... 8192, not '0x480'"},
        UsageCase{"BadColour",
                  {"render", "x.3d2", "x.png", "--colour", "red"},
                  "--colour: expected a colour RRGGBB such as 003366, not 'red'"},
        UsageCase{"BadBackground",
                  {"render", "x.3d2", "x.png", "--background", "#12345"},
                  "--background: expected a colour RRGGBB such as 003366, not '#12345'"},
        UsageCase{"SixteenChildren",
                  {"compound", "x.3ds", "1.3d2", "2.3d2", "3.3d2", "4.3d2", "5.3d2", "6.3d2",
                   "7.3d2", "8.3d2", "9.3d2", "10.3d2", "11.3d2", "12.3d2", "13.3d2", "14.3d2",
                   "15.3d2", "16.3d2"},
                  "16 children, but a compound object holds at most 15"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

} // namespace
