/*
 * Builds two agents tied by a slider joint, and a wheel on a fixed pivot with four blocks pinned
 * around it. Load positions the bodies before it joins them, because the pivot and the pin lengths
 * are taken from where the bodies stand at that moment. The space bar flips a flag that StepScene
 * reads to turn the wheel and Draw reads to choose the caption over it.
 */
#include "demo/scenes/Demo11Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo shows pin and slider joints being used.",
    "The two agents (the plus sign things) are linked together by a",
    "slider joint. This means they are restricted to only be within",
    "a certain minimum and maximum range of each other. In this case",
    "they cannot get closer than 200 units within each other and no",
    "further than 400.",
    "",
    "The blocks attached to the circular body are attached by a pin joint.",
    "This joint has the same effect as the slider joint except the distance",
    "is discrete and the bodies will always be a set distance apart from",
    "each other. In this demo, the boxes are always at 100 units from their",
    "anchor point on the ball.",
    "",
    "Press F1 to see a better view of how these joints behave.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "  -Activate Spinner: Space Bar",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

// The caption's centre: the wheel's pivot.
constexpr int kCaptionX = 512;
// Together with kCaptionX this repeats the wheel's position in Load, so moving the wheel means
// changing these as well.
constexpr int kCaptionY = 384;

}  // namespace

Demo11Screen::Demo11Screen() : TDemoScreen({"Pin and Slider Joints", kDetails}) {}

void Demo11Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 150.0f));
    const Vector2 centre(static_cast<float>(TWindowContext::ScreenWidth) / 2.0f,
                         static_cast<float>(TWindowContext::ScreenHeight) / 2.0f);

    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    // The first agent keeps the agents' default group, so the two collide with each other.
    agent = TAgent::Create(Vector2(centre.X - 400.0f, 100.0f));
    agent->SetCollidesWith(CollisionCategories::All);
    agent->Load(*physics);
    // Only the first agent answers to the keys; the second is pulled or pushed along by the slider
    // joint.
    DriveWithKeys(agent->agentBody, Force, Torque);
    agent2 = TAgent::Create(Vector2(centre.X - 400.0f, 400.0f));
    agent2->SetCollidesWith(CollisionCategories::All);
    agent2->SetCollisionGroup(2);
    agent2->Load(*physics);
    // Both anchors are the bodies' centres. The agents start at (112, 100) and (112, 400), 300
    // apart, so neither limit is active at the start.
    TJointFactory::CreateSliderJoint(physics.get(), agent->agentBody, Vector2(0.0f, 0.0f), agent2->agentBody,
                                     Vector2(0.0f, 0.0f), 200.0f, 400.0f);

    circleTex = TSceneDrawing::CreateCircleTexture(50, TColor::White, TColor::Red, 1, 1, 1);
    circleBody = TBodyFactory::CreateCircleBody(physics.get(), 50.0f, 1.0f);
    circleBody->SetPosition(Vector2(512.0f, 384.0f));
    circleGeom = TGeomFactory::CreateCircleGeom(physics.get(), circleBody, 50.0f, 10, std::nullopt, 0.0f, -1.0f);
    // Fixes the wheel to the world at its current position, so SetPosition has to come before this
    // call.
    TJointFactory::CreateFixedRevoluteJoint(physics.get(), circleBody, circleBody->GetPosition());

    // Four blocks around the wheel, the upper and lower ones turned a quarter turn. Each pin's
    // length is the distance between its anchors when it is made: 40 for the side blocks and
    // sqrt(2600) for the others (the factory adds the anchors to the positions unturned).
    rectTex = TSceneDrawing::CreateRectangleTexture(20, 20, TColor::White, TColor::Black, 1, 1, 1);
    const std::shared_ptr<TBody> block1 = TBodyFactory::CreateRectangleBody(physics.get(), 20.0f, 20.0f, 1.0f);
    rectGeomList.push_back(
        TGeomFactory::CreateRectangleGeom(physics.get(), block1, 20.0f, 20.0f, std::nullopt, 0.0f, -1.0f));
    // Puts the block at (512, 284), above the wheel, whose top edge is at y 334.
    block1->SetPosition(Vector2(centre.X, centre.Y - 100.0f));
    block1->SetRotation(MathHelper::PiOver2);

    const struct {
        Vector2 position;
        float rotation;
    } clones[] = {
        {Vector2(centre.X - 100.0f, centre.Y), 0.0f},
        {Vector2(centre.X, centre.Y + 100.0f), MathHelper::PiOver2},
        {Vector2(centre.X + 100.0f, centre.Y), 0.0f},
    };
    // The order is upper, left, lower, right. The pins table below is indexed the same way, so the
    // two must be changed together.
    std::shared_ptr<TBody> blocks[4] = {block1};
    for (int i = 0; i < 3; ++i) {
        blocks[i + 1] = TBodyFactory::CloneBody(physics.get(), *block1);
        blocks[i + 1]->SetPosition(clones[i].position);
        if (clones[i].rotation != 0.0f) {  // left unset: setting 0 would wrap it to 2 pi
            blocks[i + 1]->SetRotation(clones[i].rotation);
        }
        // Each clone copies the first block's geometry, which is why that one is pushed before the
        // loop.
        rectGeomList.push_back(
            TGeomFactory::CloneGeom(physics.get(), blocks[i + 1], *rectGeomList[0], std::nullopt, 0.0f));
    }

    const struct {
        Vector2 blockAnchor;
        Vector2 wheelAnchor;
    } pins[] = {
        {Vector2(10.0f, 0.0f), Vector2(0.0f, -50.0f)},
        {Vector2(10.0f, 0.0f), Vector2(-50.0f, 0.0f)},
        {Vector2(-10.0f, 0.0f), Vector2(0.0f, 50.0f)},
        {Vector2(-10.0f, 0.0f), Vector2(50.0f, 0.0f)},
    };
    // Runs after all positions are set, since each pin measures its own length. For the left
    // block, (412, 384) plus (10, 0) is (422, 384) and the wheel's anchor is (462, 384), 40 apart.
    // For the upper one, (522, 284) and (512, 334) differ by 10 and 50, about 51 apart.
    for (int i = 0; i < 4; ++i) {
        TJointFactory::CreatePinJoint(physics.get(), blocks[i], pins[i].blockAnchor, circleBody, pins[i].wheelAnchor);
    }
}

void Demo11Screen::StepScene(float dt)
{
    // The torque is applied anew on every step while the flag is set, ahead of the base step that
    // advances the physics. The keys are read inside that base step, so a press of the space bar
    // takes effect on the following step.
    if (spinnerOn != 0) {
        circleBody->ApplyTorque(SpinnerTorque);
    }
    TDemoScreen::StepScene(dt);
}

void Demo11Screen::HandleKeyboardInput()
{
    TDemoScreen::HandleKeyboardInput();
    // Several hits counted since the last read still flip the flag only once.
    if (TWindowContext::GetInput().GetKeyHits(platform::Key::Space) != 0) {
        // Swaps 0 and 1, which works only as long as the flag holds no other value.
        spinnerOn = 1 - spinnerOn;
    }
}

void Demo11Screen::DrawScene(float)
{
    border->Draw();
    agent->Draw();
    agent2->Draw();
    TDrawingHelper::DrawGeom(*circleGeom, *circleTex);
    for (const std::shared_ptr<TGeom>& geom : rectGeomList) {
        TDrawingHelper::DrawGeom(*geom, *rectTex);
    }
}

void Demo11Screen::Draw(float dt)
{
    // The base draws first, so that the caption ends up on top of the wheel.
    TDemoScreen::Draw(dt);
    if (spinnerOn != 0) {
        DrawOutlineText("spinner ON", 0, 255, 0);
    } else {
        DrawOutlineText("spinner OFF", 255, 75, 75);
    }
    // DrawOutlineText leaves its text colour set, so white is put back for whatever is drawn next.
    TWindowContext::GetGraphics().SetColor(255, 255, 255);
}

// Makes the outline by drawing the text in black four times, one pixel off along each diagonal,
// and then once in its own colour on top. The coloured pass has to be last or the black copies
// would cover it.
void Demo11Screen::DrawOutlineText(std::string_view text, int r, int g, int b)
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    // Halving in whole numbers keeps the text on whole pixels: a width of 101 gives 512 - 50 =
    // 462.
    const float x = static_cast<float>(kCaptionX - platform::Graphics::TextWidth(text) / 2);
    const float y = static_cast<float>(kCaptionY - platform::Graphics::TextHeight(text) / 2);
    graphics.SetColor(0, 0, 0);
    const int outline[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (const auto& d : outline) {
        graphics.DrawText(text, x + static_cast<float>(d[0]), y + static_cast<float>(d[1]));
    }
    graphics.SetColor(r, g, b);
    graphics.DrawText(text, x, y);
}

}  // namespace velmoor::demo
