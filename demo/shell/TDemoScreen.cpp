#include "demo/shell/TDemoScreen.h"

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "demo/shell/TPauseScreen.h"
#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

void TDemoScreen::Update(float dt)
{
    if (_firstRun != 0) {
        _firstRun = 0;
        OpenPauseScreen();
    }
    StepScene(dt);
}

void TDemoScreen::StepScene(float dt)
{
    HandleKeyboardInput();
    HandleMouseInput();
    if (physics) {
        physics->Update(dt);
    }
}

void TDemoScreen::Draw(float dt)
{
    DrawScene(dt);
    DrawMouseSpring();
    if (physics && physics->EnableDiagnostics != 0) {
        DrawDebugView();
    }
}

void TDemoScreen::DrawDebugView()
{
    if (view) {
        view->Draw();
    }
}

void TDemoScreen::LoadPhysics(const Vector2& gravity)
{
    physics = TPhysicsSimulator::Create(gravity);
    view = TPhysicsSimulatorView::Create(physics);
}

void TDemoScreen::OnEscapeKeyHit() { OpenPauseScreen(); }

void TDemoScreen::HandleKeyboardInput() { ToggleDiagnosticsOnF1(); }

void TDemoScreen::OpenPauseScreen() { ScreenManager::Instance().AddScreen(TPauseScreen::Create(GetTitle(), GetDetails())); }

void TDemoScreen::DriveBodyWithKeys(TBody& body, float force, float torque)
{
    const platform::Input& input = TDemo::GetInput();
    Vector2 push;
    if (input.IsKeyDown(platform::Key::A)) {
        push.X -= force;
    }
    if (input.IsKeyDown(platform::Key::S)) {
        push.Y += force;
    }
    if (input.IsKeyDown(platform::Key::D)) {
        push.X += force;
    }
    if (input.IsKeyDown(platform::Key::W)) {
        push.Y -= force;
    }
    body.ApplyForce(push);
    float turn = 0.0f;
    if (input.IsKeyDown(platform::Key::Left)) {
        turn -= torque;
    }
    if (input.IsKeyDown(platform::Key::Right)) {
        turn += torque;
    }
    body.ApplyTorque(turn);
}

void TDemoScreen::ToggleDiagnosticsOnF1()
{
    if (TDemo::GetInput().GetKeyHits(platform::Key::F1) != 0 && physics) {
        physics->EnableDiagnostics = 1 - physics->EnableDiagnostics;
    }
}

void TDemoScreen::ClearPhysics()
{
    if (physics) {
        physics->Clear();
    }
}

}  // namespace velmoor::demo
