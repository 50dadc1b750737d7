/*
 * Tests how a compound object keeps its children. Each child has its own transform inside the
 * compound, the compound's own turn, scale or move acts on all of them about its location, and
 * painting reprojects the children whose screen points are out of date. The fixture's two children
 * sit apart, so the location, the order of child and whole transformations, and the effect of
 * child numbers outside 1 and 2 can be read from world coordinates with worked numbers.
 */
#include "ObjectTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Moves each pointer in one by one, since an initializer list holds const elements and cannot give
// up a unique_ptr.
std::vector<std::unique_ptr<WireObject>> children(std::unique_ptr<WireObject> first,
                                                  std::unique_ptr<WireObject> second) {
    std::vector<std::unique_ptr<WireObject>> list;
    list.push_back(std::move(first));
    list.push_back(std::move(second));
    return list;
}

// Child 1: a segment of two points around the origin; child 2: a cube of eight around
// (100, 0, 0).
class CompoundObjectTest : public DrawingTest {
  protected:
    // Where child `number` is drawn, point by point, after bringing the picture up to date.
    std::vector<Point3d> drawnPoints(int16_t number) {
        // Painting brings the world points up to date; the recorded drawing calls are thrown away.
        compound->paint(canvas.canvas(), projection);
        recorder.take();
        // Child numbers count from 1, and so do the point numbers below.
        const WireObject& child = *compound->children[number - 1];
        std::vector<Point3d> points;
        for (int16_t i = 1; i <= child.pointCount; ++i) {
            points.push_back(worldPoint(child, i));
        }
        return points;
    }

    const std::unique_ptr<CompoundObject> compound = makeCompound(
        children(makeObject({{-10, 0, 0}, {10, 0, 0}}, {{1, 2}}), makeCube({100, 0, 0}, 5)));
};

// An empty compound must paint nothing, and updateLocation must give exactly the zero point, with
// a tolerance of 0.
TEST_F(CompoundObjectTest, WithoutChildrenPaintsNothing) {
    CompoundObject empty("Empty");
    EXPECT_TRUE(paintCalls(empty).empty());
    empty.updateLocation();
    expectNear(empty.location, zeroPoint, 0);
}

// A plain mean, not weighted by point count: the centroids (0, 0, 0) and (100, 0, 0) give (50, 0,
// 0), where weighting by 2 and 8 points would give (80, 0, 0).
TEST_F(CompoundObjectTest, LocationIsThePlainMeanOfTheChildrenCentroids) {
    expectNear(compound->location, {50, 0, 0});
}

TEST_F(CompoundObjectTest, PaintDrawsEveryChild) {
    // Two recorded calls for each of 13 lines: the segment's one line and the cube's twelve edges.
    EXPECT_EQ(paintCalls(*compound).size(), 2u * (1 + 12));
    EXPECT_TRUE(compound->screenPointsCurrent);
    EXPECT_TRUE(compound->children[0]->screenPointsCurrent);
    EXPECT_TRUE(compound->children[1]->screenPointsCurrent);
}

TEST_F(CompoundObjectTest, RotateChildTurnsOnlyThatChildAboutItsCentroid) {
    const std::vector<Point3d> cubeBefore = drawnPoints(2);
    // Turns the segment about its own centroid, the origin, so (-10, 0, 0) goes to (0, -10, 0).
    // Only that child loses its current screen points, and the cube is drawn exactly where it was.
    compound->rotateChild(1, Axis::z, 90);
    EXPECT_FALSE(compound->children[0]->screenPointsCurrent);
    EXPECT_TRUE(
        compound->children[1]->screenPointsCurrent); // only the changed child is reprojected
    EXPECT_TRUE(compound->screenPointsCurrent);

    const std::vector<Point3d> segment = drawnPoints(1);
    expectNear(segment[0], {0, -10, 0});
    expectNear(segment[1], {0, 10, 0});
    const std::vector<Point3d> cube = drawnPoints(2);
    for (std::size_t i = 0; i < cube.size(); ++i) {
        expectNear(cube[i], cubeBefore[i], 0);
    }
    expectNear(compound->location, {50, 0, 0});
}

TEST_F(CompoundObjectTest, MovedChildTurnsWithTheWholeObject) {
    // Moving child 2 by 50 along x puts its location at (150, 0, 0).
    compound->moveChild(2, Axis::x, 50);
    expectNear(compound->children[1]->location, {150, 0, 0});
    compound->rotate(Axis::z, 90);                                  // about (50, 0, 0)
    expectNear(worldCentroid(*compound->children[1]), {150, 0, 0}); // not yet repainted
    drawnPoints(2);
    // The turn is still centred on (50, 0, 0): the cube's offset (100, 0, 0) turns to (0, 100, 0),
    // and the segment's offset (-50, 0, 0) turns to (0, -50, 0).
    expectNear(worldCentroid(*compound->children[1]), {50, 100, 0});
    expectNear(worldCentroid(*compound->children[0]), {50, -50, 0});
}

// The child's turn is applied inside the compound object, before the whole object's rotation:
// about its own centroid and an axis parallel to the compound object's model axis.
TEST_F(CompoundObjectTest, ChildTurnsInsideTheTurnedWholeObject) {
    compound->rotate(Axis::x, 90);
    compound->rotateChild(1, Axis::z, 90);

    Matrix whole; // the compound object's turn about its location (50, 0, 0)
    whole.translate(-50, 0, 0);
    whole.rotateX(90);
    whole.translate(50, 0, 0);
    Point3d expectedFirst;
    whole.transform(expectedFirst, {0, -10, 0}); // the child's point turned about the origin
    const std::vector<Point3d> segment = drawnPoints(1);
    expectNear(segment[0], expectedFirst);
    // Worked: (0, -10, 0) less (50, 0, 0) is (-50, -10, 0). rotateX(90) turns y toward z, giving
    // (-50, 0, -10), and adding (50, 0, 0) back gives (0, 0, -10).
    expectNear(segment[0], {0, 0, -10});
    expectNear(segment[1], {0, 0, 10});
}

TEST_F(CompoundObjectTest, ChildOperationsAfterAWholeMoveKeepTheWholeMove) {
    compound->move(Axis::y, 25);
    compound->scaleChild(2, Axis::x, 2); // about the cube's centroid (100, 0, 0)
    const WireObject& cube = *compound->children[1];
    // Worked: x is 100 + 2 * (95 - 100) = 90, y is -5 + 25 = 20, and z stays -5.
    expectNear(worldPoint(cube, 1), {90, 20, -5}); // corner (95, -5, -5)
    expectNear(drawnPoints(2)[0], {90, 20, -5});
}

TEST_F(CompoundObjectTest, RotateChildByZeroChangesNoPicture) {
    const std::vector<std::string> before = paintCalls(*compound);
    // A zero-degree turn still goes through rotateChild, yet the painted output must match the
    // earlier one call for call.
    compound->rotateChild(1, Axis::y, 0);
    EXPECT_EQ(paintCalls(*compound), before);
}

class ChildNumberTest : public CompoundObjectTest, public testing::WithParamInterface<int16_t> {};

// 0 and 3 lie just outside the two children, -1 lies below them, and 15, 16 and 32767 lie far
// above. For each, all three child operations must leave the transforms, the current flags and the
// drawing untouched.
TEST_P(ChildNumberTest, OutsideTheChildrenDoesNothing) {
    const std::vector<std::string> before = paintCalls(*compound);
    compound->rotateChild(GetParam(), Axis::z, 45);
    compound->scaleChild(GetParam(), Axis::x, 3);
    compound->moveChild(GetParam(), Axis::y, 10);
    EXPECT_TRUE(compound->children[0]->screenPointsCurrent);
    EXPECT_TRUE(compound->children[1]->screenPointsCurrent);
    EXPECT_EQ(compound->childTransforms[0].r11, 1);
    EXPECT_EQ(compound->childTransforms[1].ty, 0);
    EXPECT_EQ(paintCalls(*compound), before);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ChildNumberTest, testing::Values(0, 3, -1, 15, 16, 32767));

} // namespace
