// build and dump: the text form of object files, its exact round trip and its refusals; info.
#include "ToolTestSupport.h"
#include "objects3d/Real48.h"

#include <cstdio>

namespace {

// The canonical text of a segment from the origin to (100, 0, 0), shared by many tests here.
const std::string segmentText = "simple\npoints 2\n0 0 0\n100 0 0\nlines 1\n1 2\n";

// Turns each value into one byte; the cast keeps the low 8 bits, so 0x82 stays byte 0x82 even
// where char is signed.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) {
        text.push_back(static_cast<char>(value));
    }
    return text;
}

// The 60-byte file of the segment from (0, 0, 0) to (100, 0, 0).
std::string segmentBytes() {
    // The pieces add up to 6 + 18 + 6 + 12 + 12 + 6 = 60 bytes.
    return bytes({0x82, 0, 0, 0, 0, 0}) + std::string(18, '\0') + bytes({0x87, 0, 0, 0, 0, 0x48}) +
           std::string(12, '\0') + bytes({0x81, 0, 0, 0, 0, 0, 0x81, 0, 0, 0, 0, 0}) +
           bytes({0x82, 0, 0, 0, 0, 0});
}

// Fixture for tests that build a text into an object file and then dump it back.
class TextFormTest : public ToolTest {
  protected:
    // Builds the text into an object file of that name and dumps it again.
    std::string buildAndDump(const std::string& text, const std::string& objectName) const {
        succeed({"build", write("object.txt", text), path(objectName)});
        // Returns the text the dump run printed.
        return succeed({"dump", path(objectName)}).output;
    }
};

struct CanonicalCase {
    const char* name;
    // The extension decides simple or compound. The text is already canonical, so dump must give
    // it back unchanged.
    const char* objectName;
    std::string text;
};

class CanonicalTextTest : public TextFormTest, public testing::WithParamInterface<CanonicalCase> {};

TEST_P(CanonicalTextTest, BuildThenDumpGivesTheTextBack) {
    // Exact equality: spacing, number formatting and line order all survive text → binary → text.
    EXPECT_EQ(buildAndDump(GetParam().text, GetParam().objectName), GetParam().text);
}

// LineDirectionKept shows lines are neither reordered nor turned round. SeventeenDigits shows
// values come back digit for digit. CompoundOfNone is "compound" with no children at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, CanonicalTextTest,
    testing::Values(
        CanonicalCase{"Segment", "segment.3d2", segmentText},
        CanonicalCase{"EmptySimple", "empty.3d2", "simple\npoints 0\nlines 0\n"},
        CanonicalCase{"PointsWithoutLines", "dots.3d2",
                      "simple\npoints 2\n-2.5 0.5 3\n1 1 1\nlines 0\n"},
        CanonicalCase{"LineDirectionKept", "back.3d2",
                      "simple\npoints 2\n0 0 0\n1 0 0\nlines 2\n2 1\n1 2\n"},
        CanonicalCase{"SeventeenDigits", "digits.3d2",
                      "simple\npoints 1\n9.3132257461547852e-10 -1.2676506002282294e+30 "
                      "0.10000000000002274\nlines 0\n"},
        CanonicalCase{"CompoundOfTwo", "two.3ds",
                      "compound\nchild 1\npoints 2\n0 0 0\n0 50 0\nlines 1\n1 2\nchild 2\n"
                      "points 1\n7 8 9\nlines 0\n"},
        CanonicalCase{"CompoundOfNone", "none.3ds", "compound\n"},
        CanonicalCase{"CompoundWithEmptyChild", "hollow.3ds",
                      "compound\nchild 1\npoints 0\nlines 0\n"}),
    [](const testing::TestParamInfo<CanonicalCase>& info) { return info.param.name; });

struct NormalisedCase {
    const char* name;
    std::string text;
    // The canonical text the looser input must dump as.
    std::string dumped;
};

class NormalisedTextTest : public TextFormTest,
                           public testing::WithParamInterface<NormalisedCase> {};

TEST_P(NormalisedTextTest, BuildAcceptsTheLooserFormAndDumpsTheCanonicalOne) {
    // Always a .3d2 target, since every case is a simple object.
    EXPECT_EQ(buildAndDump(GetParam().text, "object.3d2"), GetParam().dumped);
}

// Build must skip # comments, blank lines and extra spaces, infer missing counts, and drop
// carriage returns. It must also read -0, 0e5, 1e2, the hex float 0x0p0 and point number 2.0 as
// their plain values. All three cases dump as segmentText.
INSTANTIATE_TEST_SUITE_P(
    Texts, NormalisedTextTest,
    testing::Values(
        NormalisedCase{"CommentsBlanksAndNoCounts",
                       "# a segment\n\nsimple\npoints   # two of them\n  0 0 0  \n100 0 0\n"
                       "lines\n1 2 # the only line\n",
                       segmentText},
        NormalisedCase{"CarriageReturns",
                       "simple\r\npoints 2\r\n0 0 0\r\n100 0 0\r\nlines 1\r\n1 2\r\n", segmentText},
        NormalisedCase{"OtherSpellingsOfNumbers",
                       "simple\npoints 2\n-0 0.0 0e5\n1e2 0x0p0 -0.0\nlines 1\n1 2.0\n",
                       segmentText}),
    [](const testing::TestParamInfo<NormalisedCase>& info) { return info.param.name; });

// Pins the exact 60 bytes that build writes for the segment.
TEST_F(TextFormTest, ASegmentBuildsIntoTheSixtyByteFile) {
    succeed({"build", write("segment.txt", segmentText), path("segment.3d2")});
    EXPECT_EQ(read("segment.3d2"), segmentBytes());
}

TEST_F(TextFormTest, ACompoundOfThatSegmentIsSixtySixBytes) {
    // substr(7) drops "simple\n", seven characters, leaving the segment's points and lines under
    // "child 1".
    const std::string text = "compound\nchild 1\n" + segmentText.substr(7);
    succeed({"build", write("one.txt", text), path("one.3ds")});
    // The compound file is the segment's 60 bytes with six more in front: 66 bytes.
    EXPECT_EQ(read("one.3ds"), bytes({0x81, 0, 0, 0, 0, 0}) + segmentBytes());
}

// 0.1 has no exact Real48: it becomes the nearest one, and from then on dump and build repeat it.
TEST_F(TextFormTest, AValueTheFormatCannotHoldBecomesTheNearestAndThenStays) {
    const std::string first = buildAndDump("simple\npoints 1\n0.1 0 0\nlines 0\n", "first.3d2");
    char nearest[40];
    // The expected value is made the same way: encode 0.1, decode it and print with %.17g.
    std::snprintf(nearest, sizeof nearest, "%.17g", decodeReal48(encodeReal48(0.1)));
    EXPECT_EQ(first, "simple\npoints 1\n" + std::string(nearest) + " 0 0\nlines 0\n");
    // Building the dumped text again must dump identically and write identical bytes, so the
    // rounding happens only once.
    EXPECT_EQ(buildAndDump(first, "second.3d2"), first);
    EXPECT_EQ(read("second.3d2"), read("first.3d2"));
}

struct BrokenTextCase {
    const char* name;
    std::string text;
    std::string place; // ":LINE:" after the text file's name
    // The wording the refusal message must contain.
    std::string fault;
};

// Concatenates `count` copies of `line`; used below to reach one past the 255 limits.
std::string manyLines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

class BrokenTextTest : public TextFormTest, public testing::WithParamInterface<BrokenTextCase> {};

TEST_P(BrokenTextTest, IsRefusedWithTheLineAndNoObjectFileAppears) {
    const std::string textPath = write("broken.txt", GetParam().text);
    // Exit code 1 and a message naming the text file with its place. The object file must not
    // exist afterwards.
    expectRefusal({"build", textPath, path("broken.3d2")}, 1,
                  {textPath + GetParam().place, GetParam().fault});
    EXPECT_FALSE(std::filesystem::exists(path("broken.3d2")));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenTextTest,
    testing::Values(
        BrokenTextCase{"Empty", "", ": ", "begins with 'simple' or 'compound'"},
        BrokenTextCase{"NoKind", "points 1\n0 0 0\nlines 0\n",
                       ":1: ", "'points' where 'simple' or 'compound' belongs"},
        BrokenTextCase{"WordAfterKind", "simple extra\n", ":1: ", "takes nothing after it"},
        BrokenTextCase{"LinesBeforePoints", "simple\nlines 0\n",
                       ":2: ", "'lines' where 'points' belongs"},
        BrokenTextCase{"TwoNumbersForAPoint", "simple\npoints 1\n0 0\nlines 0\n",
                       ":3: ", "three numbers"},
        BrokenTextCase{"NotANumber", "simple\npoints 1\n0 0 zero\nlines 0\n",
                       ":3: ", "'zero' is not a number"},
        BrokenTextCase{"NaN", "simple\npoints 1\n0 0 nan\nlines 0\n",
                       ":3: ", "'nan' is not a number"},
        BrokenTextCase{"TooLarge", "simple\npoints 1\n0 0 1e39\nlines 0\n",
                       ":3: ", "too large for an object file"},
        BrokenTextCase{"LineToAMissingPoint", "simple\npoints 2\n0 0 0\n1 1 1\nlines 1\n1 3\n",
                       ":6: ", "'3' is no point number: the points are 1 to 2"},
        BrokenTextCase{"FractionalPointNumber", "simple\npoints 2\n0 0 0\n1 1 1\nlines 1\n1 1.5\n",
                       ":6: ", "'1.5' is no point number"},
        BrokenTextCase{"PointZero", "simple\npoints 2\n0 0 0\n1 1 1\nlines 1\n0 1\n",
                       ":6: ", "'0' is no point number"},
        BrokenTextCase{"TooFewPoints", "simple\npoints 3\n0 0 0\nlines 0\n",
                       ":2: ", "'points 3', but 1 follow"},
        BrokenTextCase{"TooFewLines", "simple\npoints 0\nlines 2\n",
                       ":3: ", "'lines 2', but 0 follow"},
        BrokenTextCase{"CountBeyondTheFormat", "simple\npoints 300\n",
                       ":2: ", "a count is a whole number from 0 to 255"},
        BrokenTextCase{"EndsEarly", "simple\npoints 0\n",
                       ":2: ", "the text ends before the object is complete"},
        BrokenTextCase{"ChildInASimpleObject", "simple\npoints 0\nlines 0\nchild 1\n",
                       ":4: ", "'child' where a line belongs"},
        BrokenTextCase{"ChildOutOfTurn", "compound\nchild 2\n",
                       ":2: ", "'child 2' where child 1 is due"},
        BrokenTextCase{"SixteenChildren",
                       "compound\n" +
                           [] {
                               std::string children;
                               for (int i = 1; i <= 16; ++i) {
                                   children += "child " + std::to_string(i) + "\npoints\nlines\n";
                               }
                               return children;
                           }(),
                       ":47: ", "at most 15 children"},
        BrokenTextCase{"TooManyPoints", "simple\npoints\n" + manyLines("1 2 3\n", 256),
                       ":258: ", "more than 255 points"},
        BrokenTextCase{"TooManyLines",
                       "simple\npoints\n0 0 0\n1 1 1\nlines\n" + manyLines("1 2\n", 256),
                       ":261: ", "more than 255 lines"}),
    [](const testing::TestParamInfo<BrokenTextCase>& info) { return info.param.name; });

TEST_F(TextFormTest, AMissingTextFileIsNamed) {
    // A text file that cannot be read is named with exit code 1.
    expectRefusal({"build", path("missing.txt"), path("out.3d2")}, 1,
                  {path("missing.txt") + ": cannot be read"});
}

TEST_F(TextFormTest, TheTextsKindMustMatchTheTarget) {
    const std::string textPath = write("two.txt", "compound\n");
    // A compound text into a .3d2 target is refused because the extension says simple.
    expectRefusal({"build", textPath, path("out.3d2")}, 1,
                  {textPath, "holds a compound object", "a simple object file"});
    // .bin names no kind, so --kind compound sets it; a compound with no children writes six zero
    // bytes.
    succeed({"build", textPath, path("out.bin"), "--kind", "compound"});
    EXPECT_EQ(read("out.bin"), std::string(6, '\0'));
}

TEST_F(TextFormTest, AFailedBuildLeavesTheOldFileAsItWas) {
    write("kept.3d2", segmentBytes());
    const std::string textPath = write("broken.txt", "simple\npoints 1\n");
    // runTool rather than succeed, since this build must fail: the text ends after announcing one
    // point.
    EXPECT_EQ(runTool({"build", textPath, path("kept.3d2")}).exitCode, 1);
    // The failed build must leave the old file's bytes exactly as they were.
    EXPECT_EQ(read("kept.3d2"), segmentBytes());
}

struct InfoCase {
    const char* name;
    const char* objectName;
    std::string text;
    // Everything the info command prints after its first line.
    std::string info; // everything after the "file" line
};

class InfoTest : public TextFormTest, public testing::WithParamInterface<InfoCase> {};

TEST_P(InfoTest, ShowsKindCountsBoundsAndCentroid) {
    succeed({"build", write("object.txt", GetParam().text), path(GetParam().objectName)});
    const std::string shown = succeed({"info", path(GetParam().objectName)}).output;
    // Each header word is padded to ten characters, so "file" is followed by six spaces and then
    // the path.
    EXPECT_EQ(shown, "file      " + path(GetParam().objectName) + "\n" + GetParam().info);
}

// Empty gives "bounds none" and a centroid of 0 0 0. In the compound, child 1's centroid is (−1 +
// 1 + 0) / 3 = 0 and child 2's is 100, so their mean is 50; averaging all four points would give
// 25 instead. A one-point child reads "1 point".
INSTANTIATE_TEST_SUITE_P(
    Objects, InfoTest,
    testing::Values(
        InfoCase{"Segment", "segment.3d2", segmentText,
                 "kind      simple\npoints    2\nlines     1\nbounds    0 0 0 to 100 0 0\n"
                 "centroid  50 0 0\n"},
        InfoCase{"Empty", "empty.3d2", "simple\npoints 0\nlines 0\n",
                 "kind      simple\npoints    0\nlines     0\nbounds    none\n"
                 "centroid  0 0 0\n"},
        // The centroid of a compound object is the mean of its children's, whatever their
        // numbers of points.
        InfoCase{"CompoundOfUnequalChildren", "two.3ds",
                 "compound\nchild 1\npoints 3\n-1 0 0\n1 0 0\n0 0 0\nlines 0\nchild 2\n"
                 "points 1\n100 0 0\nlines 0\n",
                 "kind      compound\nchildren  2\npoints    4\nlines     0\n"
                 "bounds    -1 0 0 to 100 0 0\ncentroid  50 0 0\n"
                 "child 1   3 points, 0 lines, centroid 0 0 0\n"
                 "child 2   1 point, 0 lines, centroid 100 0 0\n"}),
    [](const testing::TestParamInfo<InfoCase>& info) { return info.param.name; });

} // namespace
