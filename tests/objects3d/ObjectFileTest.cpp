/*
 * Tests reading and writing of wire and compound object files. The cases show the layout: a point
 * count, three coordinates per point, a line count and two point numbers per line, each value six
 * bytes as values encodes it; a compound file puts a child count before that many such bodies.
 * Counts and point numbers come from reals, truncated for points and lines and rounded for
 * children. loadFrom checks each case from a file and from memory, and results separate into 0 for
 * success, 100 for an early end that keeps complete elements, and badObjectFile for a broken file,
 * which leaves the object empty.
 */
#include "ObjectTestSupport.h"
#include "support/ObjectFiles.h"
#include "support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The bytes of values in the file encoding, one after the other.
std::string values(const std::vector<Real>& reals) {
    return real48Values(reals);
}

// Reads two hex digits at every third character, skipping the separating space, and stops once
// fewer than two characters remain.
std::string hexBytes(const std::string& text) { // "82 00 ..."
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
        bytes += static_cast<char>(std::stoul(text.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::string zeros(std::size_t count) {
    return std::string(count, '\0');
}

// The segment from (0, 0, 0) to (100, 0, 0), byte for byte.
const std::string segmentFile = hexBytes("82 00 00 00 00 00") + zeros(18) +
                                hexBytes("87 00 00 00 00 48") + zeros(12) +
                                hexBytes("81 00 00 00 00 00 81 00 00 00 00 00 82 00 00 00 00 00");
// What a fresh object saves, and what loads back as no points and no lines.
const std::string emptyBody = zeros(12);

// Compares the nine rotation entries exactly with a default Matrix, and the translation exactly
// with zero.
bool isIdentity(const Matrix& matrix) {
    const Matrix identity;
    return matrix.r11 == identity.r11 && matrix.r12 == identity.r12 && matrix.r13 == identity.r13 &&
           matrix.r21 == identity.r21 && matrix.r22 == identity.r22 && matrix.r23 == identity.r23 &&
           matrix.r31 == identity.r31 && matrix.r32 == identity.r32 && matrix.r33 == identity.r33 &&
           matrix.tx == 0 && matrix.ty == 0 && matrix.tz == 0;
}

class ObjectFileTest : public testing::Test {
  protected:
    // Loads the same bytes twice, once through a file named by the object and once from memory,
    // and both must give expectedCode. Only the object loaded from the file is returned for
    // further checks.
    template <typename Object>
    std::unique_ptr<Object> loadFrom(const std::string& content, uint16_t expectedCode) {
        auto object = std::make_unique<Object>(folder.write("object", content));
        EXPECT_EQ(object->load(), expectedCode);
        Object fromContents("in memory"); // the same bytes, not read from a file
        EXPECT_EQ(fromContents.load(content), expectedCode);
        return object;
    }

    // Each test gets a temporary folder of its own, and the object files are written there.
    const TempFolder folder;
    const Projection projection{640, 480};
};

// The arrays hold one slot more than the counts, because the first point sits at index 1. A fresh
// load leaves the screen points to be computed on the next paint.
TEST_F(ObjectFileTest, SegmentLoads) {
    const auto segment = loadFrom<WireObject>(segmentFile, 0);
    ASSERT_EQ(segment->pointCount, 2);
    ASSERT_EQ(segment->lineCount, 1);
    ASSERT_EQ(segment->points.size(), 3u);
    ASSERT_EQ(segment->screenPoints.size(), 3u);
    ASSERT_EQ(segment->lines.size(), 2u);
    expectNear(segment->points[1], {0, 0, 0});
    expectNear(segment->points[2], {100, 0, 0});
    EXPECT_EQ(segment->lines[1].from, 1);
    EXPECT_EQ(segment->lines[1].to, 2);
    expectNear(segment->location, {50, 0, 0});
    EXPECT_FALSE(segment->screenPointsCurrent);
}

// Saving writes the points as given, so the bytes match segmentFile exactly.
TEST_F(ObjectFileTest, SegmentSavesAsSixtyBytes) {
    const auto segment = makeObject({{0, 0, 0}, {100, 0, 0}}, {{1, 2}});
    segment->name = folder.file("segment.3d2");
    EXPECT_EQ(segment->save(), 0);
    EXPECT_EQ(folder.read("segment.3d2"), segmentFile);
}

// Saving a fresh object and loading the same bytes both give an empty object at the origin.
TEST_F(ObjectFileTest, EmptyObjectIsTwelveZeroBytes) {
    WireObject fresh(folder.file("empty.3d2"));
    EXPECT_EQ(fresh.save(), 0);
    EXPECT_EQ(folder.read("empty.3d2"), emptyBody);

    const auto loaded = loadFrom<WireObject>(emptyBody, 0);
    EXPECT_EQ(loaded->pointCount, 0);
    EXPECT_EQ(loaded->lineCount, 0);
    expectNear(loaded->location, zeroPoint);
}

// A child count followed by one segment body. The loaded child gets the name Child and an identity
// transform, and saving reproduces all 66 bytes.
TEST_F(ObjectFileTest, CompoundWithOneChildIsSixtySixBytes) {
    const std::string compoundFile = hexBytes("81 00 00 00 00 00") + segmentFile;
    ASSERT_EQ(compoundFile.size(), 66u);
    const auto compound = loadFrom<CompoundObject>(compoundFile, 0);
    ASSERT_EQ(compound->childCount, 1);
    const WireObject& child = *compound->children[0];
    EXPECT_EQ(child.name, "Child");
    EXPECT_EQ(child.pointCount, 2);
    EXPECT_EQ(child.lineCount, 1);
    expectNear(child.location, {50, 0, 0});
    EXPECT_TRUE(isIdentity(compound->childTransforms[0]));
    expectNear(compound->location, {50, 0, 0});

    compound->name = folder.file("copy.3ds");
    EXPECT_EQ(compound->save(), 0);
    EXPECT_EQ(folder.read("copy.3ds"), compoundFile);
}

struct CountCase {
    const char* name;
    std::vector<Real> body;
    int16_t expected;
};

class SimpleCountTest : public ObjectFileTest, public testing::WithParamInterface<CountCase> {};

TEST_P(SimpleCountTest, PointCountIsTruncated) {
    const auto object = loadFrom<WireObject>(values(GetParam().body), 0);
    EXPECT_EQ(object->pointCount, GetParam().expected);
}

// -0.9 gives 0 because the count is truncated toward zero; flooring would give -1, which
// PointCountMinusOne shows is refused. 255.9 gives 255, the largest count accepted, since 256 is
// refused.
INSTANTIATE_TEST_SUITE_P(Counts, SimpleCountTest,
                         testing::Values(CountCase{"TwoPointNine", {2.9, 0, 0, 0, 1, 1, 1, 0}, 2},
                                         CountCase{"JustBelowZero", {-0.9, 0}, 0},
                                         CountCase{"TwoHundredFiftyFiveNine",
                                                   [] {
                                                       // 255.9, then 765 coordinates of 7 for 255 points,
                                                       // then a line count of zero.
                                                       std::vector<Real> body{255.9};
                                                       body.resize(1 + 3 * 255, 7);
                                                       body.push_back(0);
                                                       return body;
                                                   }(),
                                                   255}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return info.param.name;
                         });

class ChildCountTest : public ObjectFileTest, public testing::WithParamInterface<CountCase> {};

// Each expected child is appended as two zero values, a body with no points and no lines.
TEST_P(ChildCountTest, ChildCountIsRounded) {
    std::vector<Real> file = GetParam().body;
    for (int16_t i = 0; i < GetParam().expected; ++i) {
        file.insert(file.end(), {0, 0});
    }
    const auto compound = loadFrom<CompoundObject>(values(file), 0);
    EXPECT_EQ(compound->childCount, GetParam().expected);
}

// 2.5 gives 3, not the 2 that rounding half to even would give, and -0.4 gives 0. 15.4 gives 15,
// the most children accepted; 15.5 rounds to 16 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Counts, ChildCountTest,
    testing::Values(CountCase{"TwoPointNine", {2.9}, 3}, CountCase{"TwoPointFive", {2.5}, 3},
                    CountCase{"TwoPointFour", {2.4}, 2}, CountCase{"FifteenPointFour", {15.4}, 15},
                    CountCase{"MinusZeroPointFour", {-0.4}, 0}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(ObjectFileTest, LineCountAndPointNumbersAreTruncated) {
    const auto object =
        loadFrom<WireObject>(values({2, 0, 0, 0, 1, 1, 1, 2.9, 1.999, 2.5, 2.2, 1.001}), 0);
    ASSERT_EQ(object->lineCount, 2);
    EXPECT_EQ(object->lines[1].from, 1);
    EXPECT_EQ(object->lines[1].to, 2);
    EXPECT_EQ(object->lines[2].from, 2);
    EXPECT_EQ(object->lines[2].to, 1);
}

// Reading stops at the end of the declared body, so in the compound case the values after its one
// child are never read.
TEST_F(ObjectFileTest, BytesAfterTheBodyAreIgnored) {
    EXPECT_EQ(loadFrom<WireObject>(segmentFile + "trailing bytes", 0)->lineCount, 1);
    const auto compound =
        loadFrom<CompoundObject>(values({1}) + segmentFile + values({5, 1, 2, 3}), 0);
    EXPECT_EQ(compound->childCount, 1);
}

// The counts and the centroid expected once loading stops early.
struct EarlyEndCase {
    const char* name;
    std::string content;
    int16_t points;
    int16_t lines;
    Point3d location;
};

class EarlyEndTest : public ObjectFileTest, public testing::WithParamInterface<EarlyEndCase> {};

// Only complete points and lines stay; the centroid is that of the points read.
TEST_P(EarlyEndTest, KeepsTheCompleteElementsRead) {
    const EarlyEndCase& c = GetParam();
    // 100 is the result for a file that ends before its body does.
    const auto object = loadFrom<WireObject>(c.content, 100);
    EXPECT_EQ(object->pointCount, c.points);
    EXPECT_EQ(object->lineCount, c.lines);
    // The arrays are sized to the elements kept, plus the slot before the first.
    EXPECT_EQ(object->points.size(), static_cast<std::size_t>(c.points + 1));
    EXPECT_EQ(object->screenPoints.size(), static_cast<std::size_t>(c.points + 1));
    EXPECT_EQ(object->lines.size(), static_cast<std::size_t>(c.lines + 1));
    expectNear(object->location, c.location);
    EXPECT_FALSE(object->screenPointsCurrent);

    DrawingRecorder recorder;
    TestCanvas canvas(0x000000, &recorder);
    object->paint(canvas.canvas(), projection);
    // Two recorded calls for each line that was kept.
    EXPECT_EQ(recorder.take().size(), 2u * static_cast<std::size_t>(c.points > 0 ? c.lines : 0));
}

// A point count of 2 with (0, 0, 0) and (100, 0, 0); the cases below append line data to it.
const std::vector<Real> twoPoints{2, 0, 0, 0, 100, 0, 0};

std::string twoPointsThen(const std::vector<Real>& rest) {
    std::vector<Real> file = twoPoints;
    file.insert(file.end(), rest.begin(), rest.end());
    return values(file);
}

// InsideTheSecondPoint ends after 100 and 0, so only (4, 6, 8) is kept, and it becomes the
// centroid. InsideTheSecondLine declares 3 lines, completes 1 to 2 and stops inside the second.
// InsideAValue stops four bytes into the second point number of its only line.
INSTANTIATE_TEST_SUITE_P(
    Files, EarlyEndTest,
    testing::Values(
        EarlyEndCase{"Empty", "", 0, 0, zeroPoint},
        EarlyEndCase{"InsideTheCount", std::string(3, '\x81'), 0, 0, zeroPoint},
        EarlyEndCase{"BeforeTheFirstPoint", values({2}), 0, 0, zeroPoint},
        EarlyEndCase{"InsideTheSecondPoint", values({2, 4, 6, 8, 100, 0}), 1, 0, {4, 6, 8}},
        EarlyEndCase{"BeforeTheLineCount", twoPointsThen({}), 2, 0, {50, 0, 0}},
        EarlyEndCase{"InsideTheSecondLine", twoPointsThen({3, 1, 2, 2}), 2, 1, {50, 0, 0}},
        EarlyEndCase{
            "InsideAValue", twoPointsThen({1, 1}) + std::string(4, '\x81'), 2, 0, {50, 0, 0}}),
    [](const testing::TestParamInfo<EarlyEndCase>& info) { return info.param.name; });

TEST_F(ObjectFileTest, CompoundEndingInsideAChildKeepsTheChildrenMadeSoFar) {
    // Child count 3, then a full segment, then a child with a point count of 2 whose second point
    // stops after 40.
    const auto compound =
        loadFrom<CompoundObject>(values({3}) + segmentFile + values({2, 10, 20, 30, 40}), 100);
    // childCount drops to the children made: 2 of the 3 declared.
    ASSERT_EQ(compound->childCount, 2);
    EXPECT_EQ(compound->children[0]->pointCount, 2);
    EXPECT_EQ(compound->children[1]->pointCount, 1);
    EXPECT_EQ(compound->children[1]->lineCount, 0);
    EXPECT_EQ(compound->children[2], nullptr);
    expectNear(compound->location, {30, 10, 15}); // mean of (50, 0, 0) and (10, 20, 30)
}

TEST_F(ObjectFileTest, CompoundEndingBetweenChildrenKeepsTheLastChildEmpty) {
    // The file ends right after the first child. The second child is still created, empty, and the
    // third is not.
    const auto compound = loadFrom<CompoundObject>(values({3}) + segmentFile, 100);
    ASSERT_EQ(compound->childCount, 2);
    EXPECT_EQ(compound->children[1]->pointCount, 0);
    EXPECT_EQ(compound->children[2], nullptr);
}

struct BrokenCase {
    const char* name;
    bool compound;
    std::string content;
};

class BrokenFileTest : public ObjectFileTest, public testing::WithParamInterface<BrokenCase> {};

// Runs every kind of operation and both paint calls on an object that holds nothing, and none of
// them may draw.
void expectSafeToUse(Object3d& object) {
    DrawingRecorder recorder;
    TestCanvas canvas(0x000000, &recorder);
    const Projection projection(640, 480);
    object.rotate(Axis::z, 30);
    object.scale(Axis::y, 0);
    object.move(Axis::x, 10);
    object.placeAt(5, 5, 5);
    object.paint(canvas.canvas(), projection);
    object.setToOrigin();
    object.show(canvas.canvas(), projection);
    EXPECT_TRUE(recorder.take().empty());
}

// A refused load frees any children already made and leaves at most one slot in points and lines.
TEST_P(BrokenFileTest, IsRefusedAndLeavesTheObjectEmpty) {
    if (GetParam().compound) {
        const auto compound = loadFrom<CompoundObject>(GetParam().content, badObjectFile);
        EXPECT_EQ(compound->childCount, 0);
        for (const auto& child : compound->children) {
            EXPECT_EQ(child, nullptr);
        }
        expectNear(compound->location, zeroPoint);
        expectSafeToUse(*compound);
    } else {
        const auto object = loadFrom<WireObject>(GetParam().content, badObjectFile);
        EXPECT_EQ(object->pointCount, 0);
        EXPECT_EQ(object->lineCount, 0);
        EXPECT_LE(object->points.size(), 1u);
        EXPECT_LE(object->lines.size(), 1u);
        expectNear(object->location, zeroPoint);
        expectSafeToUse(*object);
    }
}

// Counts above 255 or below 0 are refused. Point numbers must lie between 1 and the point count
// after truncation, so 0.9, read as 0, is refused, as is 3 when there are two points.
// LineToAPointThatEndedTheFile has one point, so the 2 in its line is out of range.
INSTANTIATE_TEST_SUITE_P(
    SimpleFiles, BrokenFileTest,
    testing::Values(BrokenCase{"PointCount256", false, values({256})},
                    BrokenCase{"PointCountMinusOne", false, values({-1})},
                    BrokenCase{"PointCountBeyond16Bits", false, values({1048576})},
                    BrokenCase{"PointCountBeyond32Bits", false, values({1e30})},
                    BrokenCase{"LineCount256", false, twoPointsThen({256})},
                    BrokenCase{"LineCountMinusOne", false, twoPointsThen({-1})},
                    BrokenCase{"PointNumberZero", false, twoPointsThen({1, 0, 2})},
                    BrokenCase{"PointNumberBelowOne", false, twoPointsThen({1, 1, 0.9})},
                    BrokenCase{"PointNumberOneTooMany", false, twoPointsThen({1, 1, 3})},
                    BrokenCase{"PointNumberNegative", false, twoPointsThen({1, -1, 2})},
                    // Its low 16 bits would be the valid number 1.
                    BrokenCase{"PointNumberBeyond16Bits", false, twoPointsThen({1, 65537, 2})},
                    BrokenCase{"SecondLineBroken", false, twoPointsThen({2, 1, 2, 2, 7})},
                    BrokenCase{"LineToAPointThatEndedTheFile", false,
                               values({1, 0, 0, 0, 1, 1, 2})},
                    BrokenCase{"EveryByteFF", false, std::string(60, '\xFF')}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// A broken child refuses the whole compound, even after a complete first child; a file that merely
// ends early keeps its children instead. Sixteen children are refused even when sixteen empty
// bodies follow.
INSTANTIATE_TEST_SUITE_P(
    CompoundFiles, BrokenFileTest,
    testing::Values(BrokenCase{"SixteenChildren", true, values({16}) + std::string(16 * 12, '\0')},
                    BrokenCase{"FifteenPointFiveRoundsToSixteen", true, values({15.5})},
                    BrokenCase{"MinusOneChild", true, values({-1})},
                    BrokenCase{"MillionChildren", true, values({1e6})},
                    BrokenCase{"SecondChildBroken", true,
                               values({2}) + segmentFile + twoPointsThen({1, 1, 3})},
                    BrokenCase{"ChildCount256Points", true, values({1, 256})},
                    BrokenCase{"EveryByteFF", true, std::string(66, '\xFF')}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// A missing file gives 2 and a missing folder gives 3. Both leave the object as it was
// constructed, while a broken file empties it.
TEST_F(ObjectFileTest, MissingFileOrFolderLeavesTheObjectAsItWas) {
    WireObject missingFile(folder.file("nothing.3d2"));
    EXPECT_EQ(missingFile.load(), 2);
    CompoundObject missingFolder(folder.file("no/such/folder/car.3ds"));
    EXPECT_EQ(missingFolder.load(), 3);

    EXPECT_TRUE(missingFile.points.empty());
    EXPECT_EQ(missingFile.pointCount, 0);
    expectNear(missingFile.location, zeroPoint);
    EXPECT_EQ(missingFolder.childCount, 0);
    expectSafeToUse(missingFile);
    expectSafeToUse(missingFolder);
}

TEST_F(ObjectFileTest, NameIsFoundWithoutRegardToCase) {
    // The file is written as Cube.3D2 and looked up as cube.3d2.
    folder.write("Cube.3D2", segmentFile);
    WireObject object(folder.file("cube.3d2"));
    EXPECT_EQ(object.load(), 0);
    EXPECT_EQ(object.pointCount, 2);
}

// Saving into a missing folder gives 3, the same code that load gives for one.
TEST_F(ObjectFileTest, SaveIntoAMissingFolderFails) {
    const auto segment = makeObject({{0, 0, 0}, {100, 0, 0}}, {{1, 2}});
    segment->name = folder.file("missing/segment.3d2");
    EXPECT_EQ(segment->save(), 3);
}

// move, rotate and scale change only the transform. The saved bytes are the original segment, and
// a reload starts with an identity transform.
TEST_F(ObjectFileTest, SaveAndLoadLoseTheTransformations) {
    const auto original = loadFrom<WireObject>(segmentFile, 0);
    original->move(Axis::y, 30);
    original->rotate(Axis::z, 45);
    original->scale(Axis::x, 2);
    original->name = folder.file("moved.3d2");
    ASSERT_EQ(original->save(), 0);
    EXPECT_EQ(folder.read("moved.3d2"), segmentFile);

    WireObject reloaded(folder.file("moved.3d2"));
    ASSERT_EQ(reloaded.load(), 0);
    EXPECT_TRUE(isIdentity(reloaded.transform));
    expectNear(reloaded.points[2], {100, 0, 0});
    expectNear(reloaded.location, {50, 0, 0});
}

// setToOrigin writes the transform into the points and centres them on the origin: (100, 0, 0)
// turns 90 degrees about the centroid (50, 0, 0) to (50, 50, 0) and is saved as (0, 50, 0).
TEST_F(ObjectFileTest, SetToOriginBakesTheTransformationIntoTheSavedPoints) {
    const auto original = loadFrom<WireObject>(segmentFile, 0);
    original->rotate(Axis::z, 90);
    original->setToOrigin();
    original->name = folder.file("baked.3d2");
    ASSERT_EQ(original->save(), 0);

    WireObject reloaded(folder.file("baked.3d2"));
    ASSERT_EQ(reloaded.load(), 0);
    EXPECT_NEAR(reloaded.points[1].y, -50, 1e-9);
    EXPECT_NEAR(reloaded.points[2].y, 50, 1e-9);
    EXPECT_NEAR(reloaded.points[2].x, 0, 1e-9);
}

// Neither the child transforms nor the whole transform are saved, so both reloaded children are
// the plain segment again.
TEST_F(ObjectFileTest, CompoundSaveAndLoadLoseTheChildOperations) {
    const auto original = loadFrom<CompoundObject>(values({2}) + segmentFile + segmentFile, 0);
    original->rotateChild(1, Axis::z, 90);
    original->moveChild(2, Axis::y, 40);
    original->rotate(Axis::x, 30);
    original->name = folder.file("car.3ds");
    ASSERT_EQ(original->save(), 0);

    CompoundObject reloaded(folder.file("car.3ds"));
    ASSERT_EQ(reloaded.load(), 0);
    ASSERT_EQ(reloaded.childCount, 2);
    for (int16_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(isIdentity(reloaded.childTransforms[i]));
        EXPECT_TRUE(isIdentity(reloaded.children[i]->transform));
        expectNear(reloaded.children[i]->points[2], {100, 0, 0});
        expectNear(reloaded.children[i]->location, {50, 0, 0});
    }
    EXPECT_TRUE(isIdentity(reloaded.transform));
}

// A second load starts from nothing, as a freshly constructed object would.
TEST_F(ObjectFileTest, SecondLoadReplacesEverything) {
    // The move and the turn made here must not carry over into the triangle loaded next.
    const auto object = loadFrom<WireObject>(segmentFile, 0);
    object->move(Axis::x, 10);
    object->rotate(Axis::y, 20);
    // Three points, (0, 0, 0), (30, 0, 0) and (0, 30, 0), and one line from 2 to 3; their centroid
    // is (10, 10, 0).
    object->name = folder.write("triangle", values({3, 0, 0, 0, 30, 0, 0, 0, 30, 0, 1, 2, 3}));
    ASSERT_EQ(object->load(), 0);
    EXPECT_EQ(object->pointCount, 3);
    EXPECT_EQ(object->lineCount, 1);
    EXPECT_EQ(object->points.size(), 4u);
    EXPECT_EQ(object->lines[1].from, 2);
    EXPECT_TRUE(isIdentity(object->transform));
    expectNear(object->location, {10, 10, 0});

    // A broken second file empties the object, unlike a missing file, which leaves it as it was.
    object->name = folder.write("broken", values({300}));
    EXPECT_EQ(object->load(), badObjectFile);
    EXPECT_EQ(object->pointCount, 0);
    expectNear(object->location, zeroPoint);
}

// Going from two children to one clears the second slot and drops the first child's move. The
// remaining child's empty body puts the location at zero.
TEST_F(ObjectFileTest, SecondCompoundLoadReplacesTheChildren) {
    const auto compound = loadFrom<CompoundObject>(values({2}) + segmentFile + segmentFile, 0);
    compound->moveChild(1, Axis::z, 5);
    compound->name = folder.write("one", values({1}) + emptyBody);
    ASSERT_EQ(compound->load(), 0);
    EXPECT_EQ(compound->childCount, 1);
    EXPECT_EQ(compound->children[1], nullptr);
    EXPECT_TRUE(isIdentity(compound->childTransforms[0]));
    expectNear(compound->location, zeroPoint);
}

} // namespace
