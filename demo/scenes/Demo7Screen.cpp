/*
 * Fills a walled window with a column of jointed spiders and an agent, and runs its own step to
 * animate them. Load creates the simulator first, then the border, the agent and the spiders, each
 * of which is loaded into it. In every step StepScene gives the same dt to the spiders and then to
 * the simulator, so poses and physics advance on one clock.
 */
#include "demo/scenes/Demo7Screen.h"

#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo demonstrates the use of revolute joints ",
    "combined with angle joints that have a dynamic ",
    "target angle",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse",
    "  -Hold down left button and drag",
};

}  // namespace

Demo7Screen::Demo7Screen() : TDemoScreen({"Dynamic Angle Joints", kDetails}) {}

void Demo7Screen::Load()
{
    const int32_t W = TWindowContext::ScreenWidth;
    const int32_t H = TWindowContext::ScreenHeight;

    LoadPhysics(Vector2(0.0f, 150.0f));
    physics->SetMaxContactsToDetect(5);
    physics->SetMaxContactsToResolve(2);
    physics->SetIterations(10);
    physics->SetBiasFactor(0.4f);

    const Vector2 centre(static_cast<float>(W / 2), static_cast<float>(H / 2));
    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    agent = TAgent::Create(Vector2(centre.X - 200.0f, centre.Y));
    agent->SetCollisionCategories(CollisionCategories::Cat5);
    agent->SetCollidesWith(CollisionCategories::All & ~CollisionCategories::Cat4);
    agent->Load(*physics);
    agent->agentBody->SetLinearDragCoefficient(0.001f);  // a body's default, stated for this scene
    DriveWithKeys(agent->agentBody, Force, Torque);

    LoadSpiders();
}

// Slots start out null and receive a spider only once it is loaded. The group is set before Load,
// as for the other scene objects. With sixteen spiders the last one starts at y = 180 + 30 * 15 =
// 630 and has group 1016.
void Demo7Screen::LoadSpiders()
{
    // One column at the middle of the window, 30 pixels apart from y = 180 down.
    spiders.assign(SpiderCount, nullptr);
    const float x = static_cast<float>(TWindowContext::ScreenWidth / 2);
    for (size_t i = 0; i < spiders.size(); ++i) {
        const std::shared_ptr<TSpider> spider = TSpider::Create(Vector2(x, 180.0f + 30.0f * static_cast<float>(i)));
        spider->SetCollisionGroup(FirstSpiderGroup + static_cast<int32_t>(i));
        spider->Load(*physics);
        spiders[i] = spider;
    }
}

void Demo7Screen::StepScene(float dt)
{
    HandleKeyboardInput();
    HandleMouseInput();
    for (const std::shared_ptr<TSpider>& spider : spiders) {
        spider->Update(dt);
    }
    // Comes last so that this step already acts on the input and the poses set above.
    physics->Update(dt);
}

void Demo7Screen::DrawScene(float)
{
    border->Draw();
    agent->Draw();
    for (const std::shared_ptr<TSpider>& spider : spiders) {
        if (spider) {
            spider->Draw();
        }
    }
}

}  // namespace velmoor::demo
