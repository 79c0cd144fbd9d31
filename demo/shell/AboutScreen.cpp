#include "demo/shell/AboutScreen.h"

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "engine/math/MathHelper.h"

namespace velmoor::demo {

namespace {

// Far below one step's progress (0.02), far above the rounding of fifty additions.
constexpr float kOpenTolerance = 1.0e-4f;

// The x at which a text is centred on the window (integer halves).
float CentredX(std::string_view text)
{
    return static_cast<float>(TDemo::ScreenWidth / 2 - platform::Graphics::TextWidth(text) / 2);
}

}  // namespace

AboutScreen::AboutScreen() : _blackShade(TColor::Create(130, 0, 0, 0)) {}

void AboutScreen::Load()
{
    _close = MenuEntry::Create(0, "Close", CentredX("Close"), 175.0f);
    SetPopUp(1);
}

void AboutScreen::Update(float dt)
{
    _time = MathHelper::Clamp(_time + dt * 2.0f, 0.0f, 1.0f);
    // Fifty steps of 0.02 add up to just under 1 in single precision; the band counts as open
    // once it is within rounding of it, so that it opens in 50 steps of 0.01 as intended.
    if (_time > 1.0f - kOpenTolerance) {
        _time = 1.0f;
    }
    _height = MathHelper::SmoothStep(0.0f, 100.0f, _time);
    _close->Update(ScreenManager::Instance().GetInput()->CurrentMouseLeftHit);
    if (_close->WasClicked() != 0) {
        ExitScreen();
    }
}

void AboutScreen::Draw(float)
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    _blackShade->Set();
    graphics.DrawRect(0.0f, 150.0f - _height / 2.0f, static_cast<float>(TDemo::ScreenWidth), _height);
    _blackShade->Reset();
    if (_time < 1.0f) {
        return;
    }
    graphics.SetColor(255, 255, 255);
    graphics.DrawText("About", CentredX("About"), 110.0f);
    graphics.DrawText(EngineCredit, CentredX(EngineCredit), 130.0f);
    graphics.DrawText(ProgramCredit, CentredX(ProgramCredit), 150.0f);
    _close->Draw();
}

}  // namespace velmoor::demo
