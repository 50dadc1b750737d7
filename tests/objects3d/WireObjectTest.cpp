/*
 * Checks WireObject through the helper shapes. It covers what paint draws and when it reuses its
 * screen points, how move, rotate and scale act about the object's location, and how placeAt
 * rounds its move. It also covers what setToOrigin writes into the points, and that show and hide
 * restore the pen. The fixture paints with the default 640 x 480 projection, so the segment's
 * first point (0, 0, 0) lands on (320, 240).
 */
#include "ObjectTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class WireObjectTest : public DrawingTest {
  protected:
    // Points 1 and 2, joined by line (1, 2); its location is their centroid (50, 0, 0).
    const std::unique_ptr<WireObject> segment = makeObject({{0, 0, 0}, {100, 0, 0}}, {{1, 2}});
};

TEST_F(WireObjectTest, PaintDrawsEveryLineFromItsFirstPoint) {
    EXPECT_EQ(paintCalls(*segment), (Calls{"MoveTo 320 240", "LineTo 365 274"}));
    EXPECT_TRUE(segment->screenPointsCurrent);

    const auto cube = makeCube({0, 0, 0}, 50);
    // Each of the cube's 12 edges gives one MoveTo and one LineTo.
    EXPECT_EQ(paintCalls(*cube).size(), 24u);
}

TEST_F(WireObjectTest, ObjectWithoutLinesOrPointsPaintsNothing) {
    // Covers an object with points but no lines and one with neither: nothing is drawn,
    // screenPointsCurrent stays false and the screen points keep their zeroed start.
    for (const auto& object : {makeObject({{1, 2, 3}, {4, 5, 6}}, {}), makeObject({}, {})}) {
        EXPECT_TRUE(paintCalls(*object).empty());
        EXPECT_FALSE(object->screenPointsCurrent);
        for (const ScreenPoint& point : object->screenPoints) {
            EXPECT_EQ(point.x, 0);
            EXPECT_EQ(point.y, 0);
        }
    }
}

// The screen points are reused until a transformation: a projection switched in between shows
// only after the next one.
TEST_F(WireObjectTest, PaintReusesTheScreenPointsUntilATransformation) {
    const Calls parallel{"MoveTo 320 240", "LineTo 365 274"};
    EXPECT_EQ(paintCalls(*segment), parallel);
    projection.perspective = true;
    // Still the parallel result, because the projection is read again only once the cache is
    // cleared.
    EXPECT_EQ(paintCalls(*segment), parallel);
    EXPECT_EQ(paintCalls(*segment), parallel);

    // A move by 0 is enough to clear the cache; in perspective, (100, 0, 0) then lands at 320 +
    // 100 * 640/1000 = 384.
    segment->move(Axis::x, 0);
    EXPECT_FALSE(segment->screenPointsCurrent);
    EXPECT_EQ(paintCalls(*segment), (Calls{"MoveTo 320 240", "LineTo 384 240"}));
}

TEST_F(WireObjectTest, TurnsInPlaceAboutItsLocation) {
    const auto cube = makeCube({0, 0, 0}, 50);
    cube->move(Axis::x, 100);
    // Rotation turns the points about location, so location and the centroid stay at (100, 0, 0)
    // and every corner stays 50 * sqrt(3) from it.
    cube->rotate(Axis::z, 90);
    expectNear(cube->location, {100, 0, 0});
    expectNear(worldCentroid(*cube), {100, 0, 0});
    for (int16_t i = 1; i <= cube->pointCount; ++i) {
        EXPECT_NEAR(distance(worldPoint(*cube, i), cube->location), 50 * std::sqrt(3.0), 1e-9);
    }
    expectNear(worldPoint(*cube, 1), {150, -50, -50}); // corner (-50, -50, -50), x turned to y
}

TEST_F(WireObjectTest, ScaleByZeroFlattensOntoThePlaneThroughLocation) {
    const auto cube = makeCube({0, 0, 0}, 50);
    cube->move(Axis::y, 30);
    cube->rotate(Axis::x, 20);
    // Scaling acts along the world y axis about location even after the turn about x, so every
    // point ends at y = 30.
    cube->scale(Axis::y, 0);
    expectNear(cube->location, {0, 30, 0});
    for (int16_t i = 1; i <= cube->pointCount; ++i) {
        EXPECT_NEAR(worldPoint(*cube, i).y, 30, 1e-9);
    }
}

TEST_F(WireObjectTest, AllScaleActsAboutLocation) {
    const auto cube = makeCube({10, 20, 30}, 5);
    // Offsets from location are scaled per axis: corner 1 sits at (-5, -5, -5) from (10, 20, 30)
    // and becomes (-10, -15, 5).
    cube->scaleAll(2, 3, -1);
    expectNear(cube->location, {10, 20, 30});
    expectNear(worldPoint(*cube, 1), {0, 5, 35}); // corner (5, 15, 25)
}

TEST_F(WireObjectTest, AxisOutsideTheThreeChangesNothingButTheCache) {
    // An Axis value past z; the calls must still clear the cache that updateScreenPoints set just
    // before.
    const auto invalid = static_cast<Axis>(3);
    segment->updateScreenPoints(projection);
    segment->move(invalid, 5);
    segment->scale(invalid, 0);
    segment->rotate(invalid, 90);
    EXPECT_FALSE(segment->screenPointsCurrent);
    expectNear(segment->location, {50, 0, 0});
    expectNear(worldPoint(*segment, 2), {100, 0, 0});
}

struct GotoCase {
    const char* name;
    Real startX;
    Real targetX;
    Real expectedX;
};

class GotoTest : public WireObjectTest, public testing::WithParamInterface<GotoCase> {};

// The object moves by whole units: the fractional part of location survives.
TEST_P(GotoTest, MovesByWholeUnits) {
    const GotoCase& c = GetParam();
    // location is set directly, without touching transform, so transform.tx afterwards equals the
    // move alone.
    segment->location.x = c.startX;
    segment->updateScreenPoints(projection);
    // The move is targetX - startX, rounded half away from zero to a 16-bit integer. From 10.5 to
    // 0 the move is -11, leaving -0.5. From 0.4 the move rounds to 0. A move of 40000 wraps to
    // -25536.
    segment->placeAt(c.targetX, 0, 0);
    EXPECT_EQ(segment->location.x, c.expectedX);
    EXPECT_EQ(segment->transform.tx, c.expectedX - c.startX);
    EXPECT_FALSE(segment->screenPointsCurrent);
}

INSTANTIATE_TEST_SUITE_P(Cases, GotoTest,
                         testing::Values(GotoCase{"HalfRoundsAwayFromZero", 10.5, 0, -0.5},
                                         GotoCase{"NegativeHalf", -10.5, 0, 0.5},
                                         GotoCase{"BelowHalfDoesNotMove", 0.4, 0, 0.4},
                                         GotoCase{"Whole", 3, 250, 250},
                                         // The move is a 16-bit integer: its low bits stand.
                                         GotoCase{"BeyondSixteenBits", 0, 40000, 40000 - 65536}),
                         [](const testing::TestParamInfo<GotoCase>& info) {
                             return info.param.name;
                         });

TEST_F(WireObjectTest, SetToOriginBakesTheShapeAtTheOrigin) {
    const auto cube = makeCube({0, 0, 0}, 50);
    cube->move(Axis::x, 100);
    cube->move(Axis::y, 20.3);
    cube->rotate(Axis::z, 30);
    std::vector<Point3d> before;
    for (int16_t i = 1; i <= cube->pointCount; ++i) {
        before.push_back(worldPoint(*cube, i));
    }

    // Writes the transformed shape into points, resets transform to identity and sets location
    // exactly to zero.
    cube->setToOrigin();
    const Matrix identity;
    EXPECT_EQ(cube->transform.r11, identity.r11);
    EXPECT_EQ(cube->transform.r12, identity.r12);
    EXPECT_EQ(cube->transform.tx, 0);
    EXPECT_EQ(cube->transform.ty, 0);
    expectNear(cube->location, zeroPoint, 0);
    EXPECT_FALSE(cube->screenPointsCurrent);
    for (int16_t i = 1; i <= cube->pointCount; ++i) { // moved by (-100, -20, 0)
        const Point3d& old = before[i - 1];
        expectNear(cube->points[i], {old.x - 100, old.y - 20, old.z});
    }

    const Point3d corner = cube->points[1];
    // With an identity transform and location at zero, a quarter turn about z takes corner (x, y,
    // z) to (-y, x, z).
    cube->rotate(Axis::z, 90); // about the origin now
    expectNear(worldPoint(*cube, 1), {-corner.y, corner.x, corner.z});
}

TEST_F(WireObjectTest, ShowAndHideDrawBlackAndWhiteAndRestoreThePen) {
    TestCanvas white(0xFFFFFF);
    white.canvas().setPen(0xFF0000);
    segment->show(white.canvas(), projection);
    // Show draws in black although the pen was red, then sets the red pen back; (320, 240) is
    // where the segment's first point lands.
    EXPECT_EQ(white.surface().pixel(320, 240), 0x000000u);
    EXPECT_EQ(white.canvas().pen(), 0xFF0000u);

    TestCanvas black(0x000000);
    segment->hide(black.canvas(), projection);
    EXPECT_EQ(black.surface().pixel(320, 240), 0xFFFFFFu);
    EXPECT_EQ(black.canvas().pen(), blackRgb);
}

} // namespace
