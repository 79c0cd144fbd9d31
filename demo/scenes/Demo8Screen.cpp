/*
 * Lays out four coloured groups of ball rows around an agent in a world without gravity. Load
 * prepares the simulator, border and agent, then LoadCircles walks a table of groups with a pair
 * of row end points that only move down. The rows land in four member vectors, which DrawScene
 * visits in the same order.
 */
#include "demo/scenes/Demo8Screen.h"

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo simply stress tests broad phase collision",
    "In this demo:",
    "Narrow phase collision is disabled between",
    " all balls.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse",
    "  -Hold down left button and drag",
};

using Cat = CollisionCategories;

constexpr float kRowSpacing = 12.0f;

}  // namespace

Demo8Screen::Demo8Screen() : TDemoScreen({"Broad Phase Collision Stress Test", kDetails}) {}

void Demo8Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 0.0f));
    physics->SetMaxContactsToDetect(2);
    view->JustShowPerformancePanel();

    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    agent = TAgent::Create(Vector2(static_cast<float>(TWindowContext::ScreenWidth / 2),
                                   static_cast<float>(TWindowContext::ScreenHeight / 2)));
    // Cat::All includes Cat5, the one category the balls' masks ask for. The agent's own mask
    // leaves out Cat4, the category of the black balls.
    agent->SetCollisionCategories(Cat::All);
    agent->SetCollidesWith(Cat::All & ~Cat::Cat4);
    agent->Load(*physics);
    DriveWithKeys(agent->agentBody, Force, Torque);

    LoadCircles();
}

void Demo8Screen::LoadCircles()
{
    Vector2 start(50.0f, 50.0f);
    Vector2 end(static_cast<float>(TWindowContext::ScreenWidth) - 50.0f, 50.0f);
    // Both ends drop by the same amount, which keeps every row level.
    const auto moveDown = [&](float by) {
        start.Y += by;
        end.Y += by;
    };
    // Each entry points at a member vector, so the loop fills the members themselves. Counting the
    // row spacing after a group's last row, the groups begin at y = 50, 194, 458 and 602. The wide
    // gap after blue, from 302 to 458, takes in the middle of a window 768 high, where the agent
    // starts at 384 and reaches 56 pixels up and down.
    const struct {
        std::vector<std::shared_ptr<TCircles>>* rows;
        uint8_t a, r, g, b;
        int32_t category;
        float gapAfter;  // the further drop before the next group
    } groups[] = {
        {&redCircles, 175, 200, 0, 0, Cat::Cat1, 2.0f * kRowSpacing},
        {&blueCircles, 175, 0, 0, 200, Cat::Cat3, 12.0f * kRowSpacing},
        {&greenCircles, 175, 0, 200, 0, Cat::Cat2, 2.0f * kRowSpacing},
        {&blackCircles, 175, 0, 0, 0, Cat::Cat4, 0.0f},
    };
    for (const auto& group : groups) {
        group.rows->assign(RowsPerGroup, nullptr);
        for (std::shared_ptr<TCircles>& row : *group.rows) {
            row = TCircles::Create(start, end, BallsPerRow, 5, *TColor::Create(group.a, group.r, group.g, group.b),
                                   *TColor::Black);
            row->SetCollisionCategories(group.category);
            // Cat5 alone, which no ball has: balls meet the walls and the agent, never each other.
            row->SetCollidesWith(Cat::Cat5);
            row->Load(*physics);
            moveDown(kRowSpacing);
        }
        moveDown(group.gapAfter);
    }
}

void Demo8Screen::DrawScene(float)
{
    border->Draw();
    agent->Draw();
    for (const auto* group : {&redCircles, &blueCircles, &greenCircles, &blackCircles}) {
        for (const std::shared_ptr<TCircles>& row : *group) {
            if (row) {
                row->Draw();
            }
        }
    }
}

}  // namespace velmoor::demo
