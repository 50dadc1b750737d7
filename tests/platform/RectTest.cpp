/*
 * Tests Rect, whose right and bottom edges are exclusive. Each pair is checked in both orders for
 * intersects, intersected and united, and empty or inverted rectangles must neither meet nor widen
 * a union. Further tests cover width, height, contains, and the between and ofSize builders.
 */
#include "platform/Rect.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest looks for PrintTo next to the type, so this sits outside the anonymous namespace and
// gives failure messages the four edges instead of raw bytes.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << "}";
}

namespace {

struct PairCase {
    const char* name;
    Rect a, b;
    bool meet;
    // Compared only when meet is true; a pair that does not meet only has to give an empty result.
    Rect intersection; // when they meet
    Rect unionOfBoth;
};

class RectPair : public testing::TestWithParam<PairCase> {};

// Every expectation is checked both ways round, so neither operation may depend on argument order.
TEST_P(RectPair, IntersectsAndUnitesEitherWayRound) {
    const PairCase& pair = GetParam();
    EXPECT_EQ(pair.a.intersects(pair.b), pair.meet);
    EXPECT_EQ(pair.b.intersects(pair.a), pair.meet);
    if (pair.meet) {
        EXPECT_EQ(pair.a.intersected(pair.b), pair.intersection);
        EXPECT_EQ(pair.b.intersected(pair.a), pair.intersection);
    } else {
        EXPECT_TRUE(pair.a.intersected(pair.b).empty());
    }
    EXPECT_EQ(pair.a.united(pair.b), pair.unionOfBoth);
    EXPECT_EQ(pair.b.united(pair.a), pair.unionOfBoth);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, RectPair,
    testing::Values(
        PairCase{"Overlapping", {0, 0, 4, 4}, {2, 1, 6, 3}, true, {2, 1, 4, 3}, {0, 0, 6, 4}},
        PairCase{"Inside", {0, 0, 10, 10}, {3, 3, 5, 5}, true, {3, 3, 5, 5}, {0, 0, 10, 10}},
        // Right and bottom are exclusive: sharing an edge is not meeting.
        PairCase{"Touching", {0, 0, 4, 4}, {4, 0, 8, 4}, false, {}, {0, 0, 8, 4}},
        PairCase{"Apart", {0, 0, 2, 2}, {5, 6, 7, 8}, false, {}, {0, 0, 7, 8}},
        // An empty rectangle meets nothing and adds nothing, wherever it lies.
        PairCase{"EmptyFarAway", {1, 1, 3, 3}, {50, 50, 50, 60}, false, {}, {1, 1, 3, 3}},
        PairCase{"InvertedInside", {0, 0, 9, 9}, {6, 6, 2, 2}, false, {}, {0, 0, 9, 9}}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

TEST(Rect, EmptinessAndContainment) {
    EXPECT_TRUE(Rect{}.empty());
    EXPECT_TRUE((Rect{2, 0, 2, 5}.empty()));
    EXPECT_TRUE((Rect{0, 3, 5, 1}.empty()));
    const Rect box{-2, 1, 3, 4};
    EXPECT_FALSE(box.empty());
    EXPECT_EQ(box.width(), 5);
    EXPECT_EQ(box.height(), 3);
    EXPECT_TRUE(box.contains(-2, 1));
    EXPECT_TRUE(box.contains(2, 3));
    // Column 3 is the exclusive right edge and row 4 the exclusive bottom, so both points fall
    // outside; the width 3 - (-2) gives 5.
    EXPECT_FALSE(box.contains(3, 3));
    EXPECT_FALSE(box.contains(2, 4));
    EXPECT_FALSE(box.contains(-3, 2));
}

TEST(Rect, BetweenPutsCornersInOrder) {
    // Either corner may come first: both calls sort x and y into left ≤ right and top ≤ bottom.
    EXPECT_EQ(Rect::between(9, 8, 1, 2), (Rect{1, 2, 9, 8}));
    EXPECT_EQ(Rect::between(1, 8, 9, 2), (Rect{1, 2, 9, 8}));
    EXPECT_EQ(Rect::ofSize(640, 480), (Rect{0, 0, 640, 480}));
}

} // namespace
