/*
 * Shows collision filtering with twelve rows of circles around an agent, in a walled world without
 * gravity. Every row and the agent get a category saying what they are and a mask saying what they
 * may touch, both set before they are loaded into the simulator. Load prepares the world, walls
 * and agent, then LoadCircles fills the rows, and DrawScene needs all of them to exist.
 */
#include "demo/scenes/Demo5Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo shows how to setup complex collision",
    "scenerios.",
    "In this demo:",
    "-Red, Green, and Blue are set to only collide with",
    " their own color.",
    "-Black is set to collide with itself, Red, Green, ",
    " and Blue.",
    "-The 'Agent' (the cross thing) is set to collide",
    " with all but Black",
    "",
    "NOTE: If two objects define conflicting",
    "collision status, collide wins over not colliding.",
    "This is the case with Black vs. the Red, Green, ",
    "and Blue circles",
    "",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

using Cat = CollisionCategories;

// Black circles are Cat4 and the agent is Cat5: each one's mask leaves out the other.
constexpr int32_t kAllButBlack = Cat::All & ~Cat::Cat4;
// Removing one bit from All keeps the other categories: a black circle with this mask still
// accepts Cat1 to Cat4, so red, green, blue and black, but not the agent's Cat5.
constexpr int32_t kAllButAgent = Cat::All & ~Cat::Cat5;

}  // namespace

Demo5Screen::Demo5Screen() : TDemoScreen({"Collision Categories", kDetails}) {}

void Demo5Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 0.0f));
    physics->SetMaxContactsToDetect(2);

    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    const Vector2 center(static_cast<float>(TWindowContext::ScreenWidth / 2),
                         static_cast<float>(TWindowContext::ScreenHeight / 2));
    agent = TAgent::Create(center);
    agent->SetCollisionCategories(Cat::Cat5);
    // Both sides have to leave each other out, because one willing side is enough for a collision.
    // The black rows therefore use the matching kAllButAgent.
    agent->SetCollidesWith(kAllButBlack);
    agent->Load(*physics);
    DriveWithKeys(agent->agentBody, Force, Torque);

    LoadCircles();
}

// Builds nested frames: each side has an outer, a middle and an inner row, 100 pixels further in
// each time, with smaller circles further in. A side holds 15 + 15 + 10 = 40 circles, so the four
// sides hold 160.
void Demo5Screen::LoadCircles()
{
    const auto w = static_cast<float>(TWindowContext::ScreenWidth);
    const auto h = static_cast<float>(TWindowContext::ScreenHeight);
    // A row with a colour of its own, (a, r, g, b), and the shared black border.
    const auto row = [this](Vector2 start, Vector2 end, int32_t count, int32_t radius, uint8_t a, uint8_t r, uint8_t g,
                            uint8_t b, int32_t categories, int32_t collidesWith) {
        auto circles = TCircles::Create(start, end, count, radius, *TColor::Create(a, r, g, b), *TColor::Black);
        // The category and mask are given to the whole row before Load adds it to the simulator.
        circles->SetCollisionCategories(categories);
        circles->SetCollidesWith(collidesWith);
        circles->Load(*physics);
        return circles;
    };
    // Each colour collides with itself, black (Cat4) and the agent (Cat5).
    const int32_t red = Cat::Cat1 | Cat::Cat4 | Cat::Cat5;
    // Green leaves out Cat1 and Cat3, and the red and blue masks leave out Cat2, so these colours
    // pass through one another. Black and the agent are named here and also accept Cat2
    // themselves, so both sides agree.
    const int32_t green = Cat::Cat2 | Cat::Cat4 | Cat::Cat5;
    const int32_t blue = Cat::Cat3 | Cat::Cat4 | Cat::Cat5;

    // Down the left side.
    redCircles1 = row({100, 100}, {100, h - 100}, 15, 15, 175, 200, 0, 0, Cat::Cat1, red);
    // In a window 768 high the three red rows run from y = 100 to 668, from 200 to 568 and from
    // 300 to 468, shrinking towards the agent.
    redCircles2 = row({200, 200}, {200, h - 200}, 15, 12, 175, 200, 0, 0, Cat::Cat1, red);
    redCircles3 = row({300, 300}, {300, h - 300}, 10, 9, 175, 200, 0, 0, Cat::Cat1, red);
    // Along the top.
    greenCircles1 = row({200, 100}, {w - 200, 100}, 15, 15, 175, 0, 200, 0, Cat::Cat2, green);
    // The green rows start 100 pixels right of the matching red ones, at x = 200, 300 and 400, so
    // the corner places stay with the side columns and no circles start on top of each other.
    greenCircles2 = row({300, 200}, {w - 300, 200}, 15, 12, 175, 0, 200, 0, Cat::Cat2, green);
    greenCircles3 = row({400, 300}, {w - 400, 300}, 10, 9, 175, 0, 200, 0, Cat::Cat2, green);
    // Down the right side.
    blueCircles1 = row({w - 100, 100}, {w - 100, h - 100}, 15, 15, 175, 0, 0, 200, Cat::Cat3, blue);
    // These mirror the red rows: with a width of 1024 they stand at x = 924, 824 and 724.
    blueCircles2 = row({w - 200, 200}, {w - 200, h - 200}, 15, 12, 175, 0, 0, 200, Cat::Cat3, blue);
    blueCircles3 = row({w - 300, 300}, {w - 300, h - 300}, 10, 9, 175, 0, 0, 200, Cat::Cat3, blue);
    // Along the bottom.
    blackCircles1 = row({200, h - 100}, {w - 200, h - 100}, 15, 15, 200, 0, 0, 0, Cat::Cat4, kAllButAgent);
    // The same spans as the green rows, measured up from the bottom. An alpha of 200 makes black a
    // little more opaque than the colours at 175.
    blackCircles2 = row({300, h - 200}, {w - 300, h - 200}, 15, 12, 200, 0, 0, 0, Cat::Cat4, kAllButAgent);
    blackCircles3 = row({400, h - 300}, {w - 400, h - 300}, 10, 9, 200, 0, 0, 0, Cat::Cat4, kAllButAgent);
}

void Demo5Screen::DrawScene(float)
{
    border->Draw();
    agent->Draw();
    // The list holds the addresses of the members, so no shared pointer is copied per frame. A row
    // added to the class has to be entered here as well, or it would collide without being seen.
    for (const auto* row : {&redCircles1, &redCircles2, &redCircles3, &greenCircles1, &greenCircles2, &greenCircles3,
                            &blueCircles1, &blueCircles2, &blueCircles3, &blackCircles1, &blackCircles2,
                            &blackCircles3}) {
        (*row)->Draw();
    }
}

}  // namespace velmoor::demo
