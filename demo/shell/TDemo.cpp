/*
 * Turns real time into whole fixed steps for the screen stack and draws one frame per pass,
 * carrying leftover time in the accumulator to the next pass. The static Running flag ends the
 * loop: construction sets it and Quit clears it. Init must precede Run, which needs the window,
 * and the catalogue must be set before Init, which copies it into the first menu.
 */
#include "demo/shell/TDemo.h"

#include <cstdio>

#include "demo/shell/ScreenManager.h"
#include "engine/math/MathHelper.h"
#include "engine/math/Vector2.h"
#include "platform/EmbeddedFiles.h"
#include "platform/Image.h"
#include "demo/drawing/TDemoError.h"

namespace velmoor::demo {

namespace {

// The picture the window shows as its icon.
constexpr const char* kIconName = "images\\Z-Trik.png";

// Milliseconds from `earlier` to `later` on the wrapping 32-bit clock; negative when the clock
// went backwards.
int32_t MillisecondsBetween(int32_t earlier, int32_t later)
{
    // Unsigned subtraction wraps where signed overflow would be undefined: from 2147483647 to
    // -2147483648 gives 1.
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace

int32_t TDemo::Running = 1;
TDemo* TDemo::CurrentDemo = nullptr;

TDemo::TDemo() : TDemo(nullptr) {}

TDemo::TDemo(std::unique_ptr<platform::Window> window) : _window(std::move(window))
{
    CurrentDemo = this;
    Running = 1;
    TWindowContext::SetWindow(_window.get());
}

TDemo::~TDemo()
{
    // An object whose place a newer one has taken leaves the shared manager and window pointer
    // alone.
    if (CurrentDemo == this) {
        // The screens hold images made for this window's renderer: they go first.
        ScreenManager::DestroyInstance();
        TWindowContext::SetWindow(nullptr);
        CurrentDemo = nullptr;
    }
}

std::shared_ptr<MainMenuScreen> TDemo::CreateMainMenu()
{
    auto menu = std::make_shared<MainMenuScreen>();
    if (CurrentDemo != nullptr) {
        menu->SetScreenFactory(CurrentDemo->_screenFactory);
    }
    return menu;
}

int32_t TDemo::Now() const { return static_cast<int32_t>(_window->GetClock().GetMilliseconds()); }

void TDemo::Init()
{
    if (!_window) {
        _window = platform::Window::Open(Title, ScreenWidth, ScreenHeight, RefreshRate);
        TWindowContext::SetWindow(_window.get());
    }
    _window->SetTitle(Title);
    if (platform::EmbeddedFiles::Contains(kIconName)) {
        _window->SetIcon(*platform::Image::Load(kIconName));
    }
    Vector2::InitVector2();
    // AddScreen runs the menu's Load at once, so the window and the shared vectors must be ready
    // by now.
    ScreenManager::Instance().AddScreen(CreateMainMenu());
    platform::Graphics& graphics = _window->GetGraphics();
    graphics.SetClearColor(64, 156, 233);
    graphics.SetBlend(platform::BlendMode::Alpha);
}

void TDemo::Update(float dt)
{
    ++_stepCount;
    ScreenManager::Instance().Update(dt);
    // The count was raised before the screens ran, so a recorded step is at least 1 and 0 can mean
    // "none".
    if (Running == 0 && _quitStep == 0) {
        _quitStep = _stepCount;
    }
    const int32_t now = Now();
    if (MillisecondsBetween(_msElapse, now) > 1000) {
        _frameRate = _fpsCount;
        _fpsCount = 0;
        _msElapse = now;
    }
}

void TDemo::Draw()
{
    platform::Graphics& graphics = _window->GetGraphics();
    graphics.Clear();
    ScreenManager::Instance().Draw(_dt);
    std::snprintf(_fpsText, sizeof _fpsText, "fps: %d", static_cast<int>(_frameRate));
    graphics.DrawText(_fpsText, 50.0f, 50.0f);
    _fpsCount += 1;
    graphics.Present();
}

void TDemo::Quit() { Running = 0; }

void TDemo::Run()
{
    // Time spent before the loop, such as loading in Init, is not simulated.
    _currentTime = Now();
    while (Running != 0) {
        RunPass();
    }
}

void TDemo::RunPass()
{
    _window->PollEvents();
    if (_window->CloseRequested()) {
        Quit();
        return;
    }
    const int32_t now = Now();
    // A 5000 ms stall counts as 1 s, and a clock that went backwards as 0.
    const float elapsed =
        MathHelper::Clamp(static_cast<float>(MillisecondsBetween(_currentTime, now)) * 0.001f, 0.0f, 1.0f);
    _currentTime = now;
    _accumulator += elapsed;
    // Rounding could let a full second plus a nearly full accumulator pay for a 61st step.
    for (int steps = 0; _accumulator > _dt && steps < MaxStepsPerPass; ++steps) {
        Update(0.01f);
        _accumulator -= _dt;
    }
    Draw();
}

void TDemo::ResetCurrentTime() { _currentTime = Now(); }

}  // namespace velmoor::demo
