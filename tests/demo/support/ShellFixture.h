#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/drawing/TWindowContext.h"
#include "demo/app/DemoApplication.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "demo/shell/TDemoScreen.h"
#include "demo/shell/TScreen.h"
#include "platform/Argb.h"
#include "platform/Window.h"

namespace velmoor::demo::test {

// The application started as the program starts it, with a headless 1024 x 768 window whose
// clock is virtual and whose input the test injects. Init is left to each test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartApplication();
        app = CreateApplication(platform::Window::OpenHeadless(TDemo::ScreenWidth, TDemo::ScreenHeight, 100));
    }
    void TearDown() override { app.reset(); }

    platform::Graphics& g() { return TWindowContext::GetGraphics(); }
    platform::Input& input() { return TWindowContext::GetInput(); }
    platform::Clock& clock() { return TWindowContext::GetClock(); }
    ScreenManager& manager() { return ScreenManager::Instance(); }
    const std::vector<std::shared_ptr<TScreen>>& stack() { return manager().GetScreens(); }
    // One fixed step of the application, as the main loop runs it.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            app->Update(0.01f);
        }
    }
    void ClickAt(int x, int y)
    {
        input().MoveMouse(x, y);
        input().ClickMouse(platform::MouseButton::Left);
    }
    template <class T>
    std::shared_ptr<T> Top()
    {
        return stack().empty() ? nullptr : std::dynamic_pointer_cast<T>(stack().back());
    }

    std::unique_ptr<TDemo> app;
};

// A screen that writes what happens to it into a shared log ("B.Update", "B.Escape", ...).
class ProbeScreen : public TScreen {
public:
    ProbeScreen(std::string name, std::vector<std::string>& log, int popup = 0) : _name(std::move(name)), _log(log)
    {
        SetPopUp(popup);
    }

    void Load() override { _log.push_back(_name + ".Load"); }
    void Unload() override { _log.push_back(_name + ".Unload"); }
    void Update(float) override
    {
        _log.push_back(_name + ".Update");
        ++updates;
        coveredSeen.push_back(GetCovered());
        if (onUpdate) {
            onUpdate();
        }
    }
    void Draw(float) override
    {
        _log.push_back(_name + ".Draw");
        ++draws;
    }
    void OnEscapeKeyHit() override
    {
        _log.push_back(_name + ".Escape");
        if (exitOnEscape) {
            ExitScreen();
        }
    }

    int updates = 0;
    int draws = 0;
    std::vector<int> coveredSeen;
    std::function<void()> onUpdate;
    bool exitOnEscape = false;

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// A demo screen following the common pattern, with an empty world; it counts what the shell does
// with it.
class FakeDemoScreen : public TDemoScreen {
public:
    static constexpr const char* kDetails[] = {"A demo without bodies.", "", "Keyboard:"};

    FakeDemoScreen() : TDemoScreen({"Fake Demo", kDetails}) {}

    void Load() override;
    void Unload() override { ++unloads; }
    int loads = 0;
    int unloads = 0;
    int steps = 0;
    int scenesDrawn = 0;

protected:
    void StepScene(float dt) override
    {
        ++steps;
        TDemoScreen::StepScene(dt);
    }
    void DrawScene(float) override
    {
        ++scenesDrawn;
        // The whole window white, so that overlays over it are easy to read.
        TWindowContext::GetGraphics().SetColor(255, 255, 255);
        TWindowContext::GetGraphics().DrawRect(0, 0, TDemo::ScreenWidth, TDemo::ScreenHeight);
    }
};

}  // namespace velmoor::demo::test
