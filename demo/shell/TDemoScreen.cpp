/*
 * Gives demo screens their shared behaviour: input feeds the simulator, the simulator steps, and
 * the scene is drawn with optional diagnostics on top. The simulator made by LoadPhysics is shared
 * with its debug view, and steps, toggling and clearing are skipped while there is none. Pausing
 * works through the screen stack, by pushing an overlay that keeps this screen from being updated.
 */
#include "demo/shell/TDemoScreen.h"

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/shell/ScreenManager.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/shell/TDemo.h"
#include "demo/shell/TPauseScreen.h"
#include "demo/shell/TSimulatorSettings.h"
#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

void TDemoScreen::Update(float dt)
{
    // The manager walks a copy of the stack, so the demo still takes this one step after pushing
    // the overlay; it freezes from the next pass on.
    if (_firstRun != 0) {
        _firstRun = 0;
        OpenPauseScreen();
    }
    StepScene(dt);
}

void TDemoScreen::StepScene(float dt)
{
    // Input comes first so that the forces it applies are in place for this step.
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
    TSimulatorSettings::current.ApplyTo(*physics);
    view = TPhysicsSimulatorView::Create(physics);
}

void TDemoScreen::OnEscapeKeyHit() { OpenPauseScreen(); }

void TDemoScreen::HandleKeyboardInput()
{
    if (_keyDrive.body) {
        const platform::Input& input = TWindowContext::GetInput();
        Vector2 push;
        if (input.IsKeyDown(platform::Key::A)) {
            // Opposite keys cancel out, and diagonals are not normalised: with force 50, A and S
            // together give (-50, 50), a push of about 71.
            push.X -= _keyDrive.force;
        }
        if (input.IsKeyDown(platform::Key::S)) {
            push.Y += _keyDrive.force;
        }
        if (input.IsKeyDown(platform::Key::D)) {
            push.X += _keyDrive.force;
        }
        if (input.IsKeyDown(platform::Key::W)) {
            push.Y -= _keyDrive.force;
        }
        _keyDrive.body->ApplyForce(push);
        float turn = 0.0f;
        if (input.IsKeyDown(platform::Key::Left)) {
            turn -= _keyDrive.torque;
        }
        if (input.IsKeyDown(platform::Key::Right)) {
            turn += _keyDrive.torque;
        }
        _keyDrive.body->ApplyTorque(turn);
    }
    ToggleDiagnosticsOnF1();
}

std::shared_ptr<TStringBuilder> TDemoScreen::GetDetails() const
{
    auto details = std::make_shared<TStringBuilder>();
    for (const char* line : _text.details) {
        details->AppendLine(line);
    }
    return details;
}

void TDemoScreen::DriveWithKeys(std::shared_ptr<TBody> body, float force, float torque)
{
    // Replaces any earlier drive; a null body switches the driving keys off but leaves F1 working.
    _keyDrive = TKeyDrive{std::move(body), force, torque};
}

void TDemoScreen::OpenPauseScreen() { ScreenManager::Instance().AddScreen(TPauseScreen::Create(GetTitle(), GetDetails())); }

void TDemoScreen::ToggleDiagnosticsOnF1()
{
    // The hit is read before the simulator is tested, so it is used up even when there is none.
    if (TWindowContext::GetInput().GetKeyHits(platform::Key::F1) != 0 && physics) {
        // Flips between 0 and 1, which relies on the flag holding no other value.
        physics->EnableDiagnostics = 1 - physics->EnableDiagnostics;
    }
}

void TDemoScreen::ClearPhysics()
{
    if (physics) {
        physics->Clear();
    }
}

void TDemoScreen::ResetLoopTime()
{
    if (TDemo::CurrentDemo != nullptr) {
        TDemo::CurrentDemo->ResetCurrentTime();
    }
}

}  // namespace velmoor::demo
