// Demo 9: outlines drawn with the mouse become falling polygons; strokes that cannot make a sound
// body leave nothing; a press on a body drags it.
#include <algorithm>
#include <cmath>
#include <functional>

#include "demo/scenes/Demo9Screen.h"
#include "demo/scenes/TPolyBody.h"
#include "engine/dynamics/TGeom.h"
#include "engine/geometry/TVertices.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::demo::test {
namespace {

using Outline = std::vector<Vector2>;

// The square of the side with its top left corner at (x, y), drawn clockwise.
Outline Square(float x, float y, float side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// A C opening to the right: arms 40 high around a notch 60 high and 140 deep.
Outline CShape(float x, float y)
{
    return {{x, y},           {x + 200, y},       {x + 200, y + 40}, {x + 60, y + 40},
            {x + 60, y + 100}, {x + 200, y + 100}, {x + 200, y + 140}, {x, y + 140}};
}

bool Finite(const TBody& body)
{
    const Vector2 p = body.GetPosition();
    const Vector2 v = body.GetLinearVelocity();
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(v.X) && std::isfinite(v.Y) &&
           std::isfinite(body.GetRotation()) && std::isfinite(body.GetAngularVelocity());
}

class Demo9Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo9Screen>(9);
        ASSERT_NE(demo, nullptr);
        Resume();
    }
    // Presses at the first point, moves through the others one update each, releases.
    void Stroke(const Outline& points)
    {
        PressMouseAt(static_cast<int>(points[0].X), static_cast<int>(points[0].Y));
        for (const Vector2& point : points) {
            input().MoveMouse(static_cast<int>(point.X), static_cast<int>(point.Y));
            Step();
        }
        ReleaseMouse();
    }
    // The walls' body only: no stroke left anything in the world.
    void ExpectNothingLeft()
    {
        EXPECT_TRUE(demo->polyList.empty());
        EXPECT_EQ(demo->curPoly, nullptr);
        EXPECT_EQ(demo->physics->GetBodyList().Count(), 1);
        EXPECT_EQ(demo->physics->GetGeomList().Count(), 4);
    }
    void ExpectEveryBodyFinite()
    {
        for (const auto& body : demo->physics->GetBodyList()) {
            EXPECT_TRUE(Finite(*body));
        }
    }

    std::shared_ptr<Demo9Screen> demo;
};

TEST_F(Demo9Test, TheWorldIsTheWallsUnderGravity)
{
    EXPECT_EQ(demo->GetTitle(), "Concave Polygon Collision");
    EXPECT_EQ(demo->physics->GetGravity().Y, 150.0f);
    EXPECT_EQ(demo->border->_borderWidth, 38);
    ExpectNothingLeft();
}

TEST_F(Demo9Test, AStrokeRecordsVerticesMoreThanTenPixelsApartAndDrawsItsOutlineAndRubberBand)
{
    PressMouseAt(200, 200);
    ASSERT_NE(demo->curPoly, nullptr);
    const auto vertexCountAt = [&](int x, int y) {
        input().MoveMouse(x, y);
        Step();
        return demo->curPoly->Count();
    };
    EXPECT_EQ(vertexCountAt(210, 200), 1);  // exactly 10 away: not recorded
    EXPECT_EQ(vertexCountAt(211, 200), 2);
    EXPECT_EQ(vertexCountAt(211, 300), 3);
    EXPECT_EQ(vertexCountAt(300, 300), 4);
    EXPECT_EQ(vertexCountAt(300, 250), 5);
    EXPECT_EQ(vertexCountAt(300, 205), 6);
    EXPECT_EQ(vertexCountAt(260, 215), 7);
    EXPECT_EQ(vertexCountAt(262, 220), 7);  // within 10: only the rubber band reaches it
    EXPECT_EQ(demo->physics->GetBodyList().Count(), 1);  // nothing in the world while drawing

    DrawFrame();
    EXPECT_NE(Pixel(211, 250), kBackground);  // the open outline
    EXPECT_NE(Pixel(255, 300), kBackground);
    EXPECT_NE(Pixel(261, 217), kBackground);  // the rubber band to the pointer
    EXPECT_EQ(Pixel(235, 207), kBackground);  // the closing segment is not drawn
    EXPECT_EQ(Pixel(250, 250), kBackground);  // nor the inside

    ReleaseMouse();
    ASSERT_EQ(demo->polyList.size(), 1u);
    EXPECT_EQ(demo->curPoly, nullptr);
    const TPolyBody& polygon = *demo->polyList[0];
    EXPECT_EQ(polygon.IsCompleted(), 1);
    EXPECT_EQ(demo->physics->GetBodyList().Count(), 2);
    DrawFrame();
    const Vector2 centre = polygon.GetBody()->GetPosition();
    const TColor& colour = *polygon.GetColor();
    EXPECT_EQ(Pixel(static_cast<int>(centre.X), static_cast<int>(centre.Y)), platform::Argb(255, colour.R, colour.G, colour.B));
}

TEST_F(Demo9Test, StrokesThatCannotMakeASoundBodyLeaveNothingAndTheProgramRunsOn)
{
    Outline straight;
    Outline nearlyStraight;
    Outline doublingBack;
    for (int i = 0; i <= 30; ++i) {
        straight.emplace_back(100.0f + 20.0f * static_cast<float>(i), 300.0f + 5.0f * static_cast<float>(i));
        nearlyStraight.emplace_back(100.0f + 20.0f * static_cast<float>(i), 300.0f + static_cast<float>(i % 2));
        doublingBack.emplace_back(200.0f + 20.0f * static_cast<float>(i <= 15 ? i : 30 - i), 400.0f + (i > 15 ? 1.0f : 0.0f));
    }
    const struct {
        const char* name;
        Outline stroke;
    } cases[] = {
        {"a click without moving", {{300, 300}}},
        {"two vertices", {{300, 300}, {380, 340}}},
        {"straight", straight},
        {"nearly straight", nearlyStraight},
        {"doubling back", doublingBack},
        {"tiny", {{500, 500}, {511, 500}, {505, 510}}},
        {"a thin sliver", {{100, 200}, {700, 202}, {700, 203}}},
        {"a figure eight of equal loops", {{300, 300}, {400, 400}, {400, 300}, {300, 400}}},
        {"ending on its start", {{300, 300}, {400, 300}, {300, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stroke(c.stroke);
        ExpectNothingLeft();
        Step(20);
        DrawFrame();
    }
    Stroke(Square(400, 300, 60));
    Step(100);
    ASSERT_EQ(demo->polyList.size(), 1u);
    EXPECT_GT(demo->polyList[0]->GetBody()->GetPosition().Y, 340.0f);
}

// An outline crossing itself counts its loops' areas with the signs of their turning: a body
// whose mass is their difference, centred on their signed centroid, its texture filling every
// loop. When the loops nearly cancel, that centre flies off the outline and the stroke is
// dropped; otherwise the body falls and rests like any other.
TEST_F(Demo9Test, SelfCrossingStrokesInEitherDirectionNeverPutANonFiniteNumberIntoTheWorld)
{
    Outline spiral;  // two turns, then out across them
    for (int i = 0; i <= 24; ++i) {
        const float angle = static_cast<float>(i) * 0.5236f;
        const float radius = 20.0f + 3.0f * static_cast<float>(i);
        spiral.emplace_back(512.0f + radius * std::cos(angle), 300.0f + radius * std::sin(angle));
    }
    spiral.emplace_back(512.0f + 140.0f, 300.0f);
    const struct {
        const char* name;
        Outline stroke;
        bool makesBody;
    } cases[] = {
        {"a figure eight, one loop a third of the other", {{350, 150}, {550, 300}, {550, 150}, {350, 190}}, true},
        {"a figure eight of nearly equal loops", {{350, 150}, {550, 300}, {550, 150}, {350, 260}}, false},
        {"a loop with a twist at its end", {{400, 100}, {600, 100}, {600, 250}, {400, 250}, {420, 80}, {440, 120}}, true},
        {"a spiral crossing itself", spiral, true},
    };
    for (const auto& c : cases) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (reversed ? ", drawn the other way" : ""));
            Outline stroke = c.stroke;
            if (reversed) {
                std::reverse(stroke.begin(), stroke.end());
            }
            Stroke(stroke);
            ASSERT_EQ(demo->polyList.size(), c.makesBody ? 1u : 0u);
            Step(700);
            ExpectEveryBodyFinite();
            if (c.makesBody) {
                const TBody& body = *demo->polyList[0]->GetBody();
                const Vector2 p = body.GetPosition();
                EXPECT_TRUE(p.X > 38 && p.X < 986 && p.Y > 38 && p.Y < 730) << p.X << ", " << p.Y;
                EXPECT_LT(body.GetLinearVelocity().Length(), 20.0f);
                DrawFrame();
            }
            PressEscape();  // each stroke in a world of its own
            QuitDemo();
            demo = Open<Demo9Screen>(9);
            ASSERT_NE(demo, nullptr);
            Resume();
        }
    }
}

// A stroke that comes back onto its first pixel would close with an edge of no length, whose
// normal is not a number (the distance grid takes the sign of the points nearest that corner
// from it); the repeated vertex is dropped.
TEST_F(Demo9Test, AStrokeEndingOnItsStartIsClosedOnce)
{
    Stroke({{300, 300}, {420, 300}, {360, 400}, {300, 300}});
    ASSERT_EQ(demo->polyList.size(), 1u);
    EXPECT_EQ(demo->polyList[0]->Count(), 3);
    TGeom& triangle = *demo->polyList[0]->GetGeom();
    EXPECT_TRUE(triangle.Collide(Vector2(360, 330)));
    EXPECT_FALSE(triangle.Collide(Vector2(296, 296)));  // just beyond the first corner
    EXPECT_FALSE(triangle.Collide(Vector2(292, 304)));
}

TEST_F(Demo9Test, AStrokeLeavingTheWindowStaysInsideTheWalls)
{
    Stroke({{100, 100}, {-400, 100}, {-400, 2000}, {3000, 2000}, {3000, -500}, {700, -500}, {700, 100}});
    ASSERT_EQ(demo->polyList.size(), 1u);
    const TPolyBody& polygon = *demo->polyList[0];
    for (const Vector2& v : polygon.GetVertices()) {
        EXPECT_TRUE(v.X >= 38 && v.X <= 986 && v.Y >= 38 && v.Y <= 730) << v.X << ", " << v.Y;
    }
    EXPECT_LE(polygon.GetImage()->GetWidth(), 1024);
    EXPECT_LE(polygon.GetImage()->GetHeight(), 768);
    Step(300);
    const Vector2 p = polygon.GetBody()->GetPosition();
    EXPECT_TRUE(p.X > 38 && p.X < 986 && p.Y > 38 && p.Y < 730) << p.X << ", " << p.Y;
    EXPECT_LT(polygon.GetBody()->GetLinearVelocity().Length(), 20.0f);
}

TEST_F(Demo9Test, ACShapedStrokeIsAConcaveBodyThatHoldsASmallerPolygonInItsNotch)
{
    Stroke(CShape(300, 540));
    Step(300);
    ASSERT_EQ(demo->polyList.size(), 1u);
    TGeom& c = *demo->polyList[0]->GetGeom();
    const Vector2 at = c.GetPosition();  // the centroid, a little left of the notch's mouth
    // On the floor (its bottom at y = 730), the notch from y = 630 to 690, x = 360 to 500.
    EXPECT_NEAR(at.Y + 140.0f * 0.5f, 730.0f, 2.0f);
    EXPECT_FALSE(c.Collide(Vector2(430, 660)));  // the notch is outside the body
    EXPECT_TRUE(c.Collide(Vector2(430, 610)));   // the arms are inside
    EXPECT_TRUE(c.Collide(Vector2(430, 710)));

    Stroke(Square(420, 640, 30));
    Step(400);
    ASSERT_EQ(demo->polyList.size(), 2u);
    const TBody& small = *demo->polyList[1]->GetBody();
    const Vector2 rest = small.GetPosition();
    EXPECT_NEAR(rest.Y, 690.0f - 15.0f, 2.0f);  // on the lower arm, not on the floor
    EXPECT_GT(rest.X, 360.0f + 15.0f);
    EXPECT_LT(rest.X, 500.0f);
    EXPECT_LT(small.GetLinearVelocity().Length(), 2.0f);
}

TEST_F(Demo9Test, PressingOnAPolygonDragsItAndDrawsNothing)
{
    Stroke(Square(480, 500, 80));
    Step(200);
    ASSERT_EQ(demo->polyList.size(), 1u);
    const std::shared_ptr<TBody> body = demo->polyList[0]->GetBody();
    const Vector2 rest = body->GetPosition();
    PressMouseAt(static_cast<int>(rest.X), static_cast<int>(rest.Y));
    ASSERT_NE(demo->mousePickSpring, nullptr);
    EXPECT_EQ(demo->mousePickSpring->GetBody(), body);
    for (int i = 1; i <= 40; ++i) {
        input().MoveMouse(static_cast<int>(rest.X) - 3 * i, static_cast<int>(rest.Y) - 5 * i);
        Step();
        EXPECT_EQ(demo->curPoly, nullptr);
    }
    Step(100);
    EXPECT_LT(body->GetPosition().Y, rest.Y - 100.0f);
    DrawFrame();
    ReleaseMouse();
    EXPECT_EQ(demo->polyList.size(), 1u);
    EXPECT_EQ(demo->physics->GetBodyList().Count(), 2);
}

TEST_F(Demo9Test, TheTenthPolygonHasTheFirstColourAgainAlsoAcrossAVisit)
{
    const auto colourOf = [](const TPolyBody& polygon) {
        const TColor& c = *polygon.GetColor();
        return std::array<uint8_t, 4>{c.A, c.R, c.G, c.B};
    };
    std::vector<std::array<uint8_t, 4>> colours;
    for (int i = 0; i < 4; ++i) {
        Stroke(Square(80.0f + 110.0f * static_cast<float>(i), 100, 50));
        colours.push_back(colourOf(*demo->polyList.back()));
    }
    PressEscape();
    QuitDemo();
    demo = Open<Demo9Screen>(9);
    ASSERT_NE(demo, nullptr);
    Resume();
    EXPECT_TRUE(demo->polyList.empty());
    for (int i = 0; i < 6; ++i) {
        Stroke(Square(80.0f + 110.0f * static_cast<float>(i), 100, 50));
        colours.push_back(colourOf(*demo->polyList.back()));
    }
    ASSERT_EQ(colours.size(), 10u);
    EXPECT_EQ(colours[9], colours[0]);
    // Every polygon took the palette's next colour, wherever the run's counter stood.
    size_t start = 0;
    while (start < TPolyBody::Palette.size() && TPolyBody::Palette[start] != colours[0]) {
        ++start;
    }
    ASSERT_LT(start, TPolyBody::Palette.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(colours[i], TPolyBody::Palette[(start + i) % TPolyBody::Palette.size()]) << "polygon " << i;
    }
}

// A stroke that makes no polygon takes no colour: the next polygon has the one after the last
// polygon's, wherever the run's palette position stood.
TEST_F(Demo9Test, ADroppedStrokeLeavesItsColourToTheNextPolygon)
{
    const auto paletteSlotOf = [](const TPolyBody& polygon) {
        const TColor& c = *polygon.GetColor();
        const std::array<uint8_t, 4> argb{c.A, c.R, c.G, c.B};
        return std::find(TPolyBody::Palette.begin(), TPolyBody::Palette.end(), argb) - TPolyBody::Palette.begin();
    };
    const struct {
        const char* name;
        std::function<void()> drop;
    } cases[] = {
        {"a click without moving", [&] { Stroke({{300, 300}}); }},
        {"two vertices", [&] { Stroke({{300, 300}, {380, 340}}); }},
        {"a thin sliver", [&] { Stroke({{100, 200}, {700, 202}, {700, 203}}); }},
        {"two dropped strokes", [&] { Stroke({{300, 300}}); Stroke({{500, 500}, {511, 500}, {505, 510}}); }},
        {"a stroke left unfinished by quitting the demo",
         [&] {
             PressMouseAt(300, 300);
             input().MoveMouse(400, 300);
             Step();
             input().MoveMouse(400, 400);
             Step();
             PressEscape();
             input().ReleaseMouse(platform::MouseButton::Left);
             QuitDemo();
             demo = Open<Demo9Screen>(9);
             ASSERT_NE(demo, nullptr);
             Resume();
         }},
    };
    float x = 60.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stroke(Square(x, 80, 40));
        const auto before = paletteSlotOf(*demo->polyList.back());
        ASSERT_LT(before, static_cast<long>(TPolyBody::Palette.size()));
        c.drop();
        EXPECT_EQ(demo->curPoly, nullptr);
        Stroke(Square(x + 70.0f, 80, 40));
        EXPECT_EQ(paletteSlotOf(*demo->polyList.back()), (before + 1) % static_cast<long>(TPolyBody::Palette.size()));
        Step(100);  // out of the way of the next strokes
        x += 180.0f;
    }
}

// Near a wall the rubber band ends where the next vertex would be recorded, inside the walls, as
// the outline and the body do; it never reaches into a wall after the pointer.
TEST_F(Demo9Test, TheRubberBandEndsInsideTheWallsWhereThePointerIsRecorded)
{
    const struct {
        const char* name;
        int x, y;          // the pointer, beyond a wall
        Vector2 recorded;  // where the stroke records it
        int wallX, wallY;  // a pixel of the wall between the two
    } cases[] = {
        {"on the right wall", 1015, 405, {986, 405}, 1000, 405},
        {"beyond the window on the right", 3000, 420, {986, 420}, 1010, 420},
        {"on the floor", 600, 750, {600, 730}, 600, 745},
        {"beyond the window to the left", -500, 300, {38, 300}, 20, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFrame();
        const uint32_t wall = Pixel(c.wallX, c.wallY);
        PressMouseAt(512, 400);
        input().MoveMouse(c.x, c.y);
        Step();
        ASSERT_EQ(demo->curPoly->Count(), 2);
        EXPECT_EQ(demo->curPoly->GetVertices().back(), c.recorded);
        DrawFrame();
        EXPECT_EQ(Pixel(c.wallX, c.wallY), wall);
        ReleaseMouse();
        EXPECT_TRUE(demo->polyList.empty());
    }
}

TEST_F(Demo9Test, TheTimeSpentCompletingAPolygonIsNotSimulatedAfterwards)
{
    app->ResetCurrentTime();
    PressMouseAt(300, 300);
    for (const Vector2& point : Square(300, 300, 100)) {
        input().MoveMouse(static_cast<int>(point.X), static_cast<int>(point.Y));
        Step();
    }
    clock().Advance(500);  // as if building the polygon had taken half a second
    ReleaseMouse();
    ASSERT_EQ(demo->polyList.size(), 1u);
    const Vector2 before = demo->polyList[0]->GetBody()->GetPosition();
    app->RunPass();
    EXPECT_EQ(demo->polyList[0]->GetBody()->GetPosition(), before);
    clock().Advance(100);
    app->RunPass();
    EXPECT_GT(demo->polyList[0]->GetBody()->GetPosition().Y, before.Y);
}

TEST_F(Demo9Test, TwentyRestingPolygonsStepAndDrawWithoutAllocating)
{
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 10; ++i) {
            Stroke(Square(60.0f + 90.0f * static_cast<float>(i), 80, 40.0f + 4.0f * static_cast<float>(i % 3)));
        }
        Step(250);
    }
    ASSERT_EQ(demo->polyList.size(), 20u);
    Step(200);
    DrawFrame();
    const long long before = velmoor::test::AllocationCount();
    Step(30);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(velmoor::test::AllocationCount() - before, 0);
}

// The golden fingerprint of Demo 9's world after a fixed script of strokes and a drag.
TEST_F(Demo9Test, AScriptOfStrokesReachesItsRecordedStateBitForBit)
{
    Stroke(CShape(120, 400));
    Stroke(Square(600, 300, 70));
    Step(100);
    Stroke({{700, 100}, {760, 160}, {700, 220}, {720, 160}});  // an arrow head, drawn anticlockwise
    Stroke({{180, 100}, {260, 120}, {280, 200}, {200, 230}, {150, 170}});
    Step(150);
    const Vector2 square = demo->polyList[1]->GetBody()->GetPosition();
    PressMouseAt(static_cast<int>(square.X), static_cast<int>(square.Y));
    ASSERT_NE(demo->mousePickSpring, nullptr);
    for (int i = 0; i < 40; ++i) {
        input().MoveMouse(static_cast<int>(square.X) - 6 * i, static_cast<int>(square.Y) - 4 * i);
        Step();
    }
    ReleaseMouse();
    Step(200);
    ASSERT_EQ(demo->polyList.size(), 4u);
    const uint64_t hash = velmoor::WorldFingerprint(*demo->physics);
    EXPECT_EQ(hash, 0x40f400e70223eba1ull) << "now 0x" << std::hex << hash;
}

}  // namespace
}  // namespace velmoor::demo::test
