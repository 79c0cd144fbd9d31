// velmoor-demo9-polygon-cost: what the drawn polygons of Demo 9 cost.
//
//   velmoor-demo9-polygon-cost [--window] [--frames N]
//
// 1. The largest outline a user can draw: a stroke around the whole inside of the border walls,
//    one vertex every 11 pixels (298 vertices). It times the polygon texture alone and the whole
//    completion (body, geometry with its distance grid, texture) as the release of the button
//    runs it.
// 2. Twenty polygons drawn with the mouse (convex, concave and C-shaped outlines, strokes in
//    both directions), fallen and piled on each other: a frame's drawing time with the debug
//    view off and on, a simulator step's time, and the heap allocations of a step and a frame
//    once no stroke is being drawn. With --window the frames go to a real window (run it under
//    Xvfb), and the real main loop then runs three seconds and reports the frame rate it kept.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/DemoFrameTiming.h"
#include "demo/app/DemoApplication.h"
#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/Demo9Screen.h"
#include "demo/scenes/TPolyBody.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "tools/support/HeapCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmoor::Vector2;

double Milliseconds(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) { return velmoor::bench::SummariseMilliseconds(std::move(values)).median; }

// The inside of the walls, clockwise from the top left corner, a point every `spacing` pixels.
std::vector<Vector2> AroundTheBorder(float spacing)
{
    const Vector2 corners[] = {{38, 38}, {986, 38}, {986, 730}, {38, 730}};
    std::vector<Vector2> points;
    for (int side = 0; side < 4; ++side) {
        const Vector2 a = corners[side];
        const Vector2 b = corners[(side + 1) % 4];
        const float length = Vector2::Distance(a, b);
        for (float t = 0.0f; t < length; t += spacing) {
            points.emplace_back(a.X + (b.X - a.X) * t / length, a.Y + (b.Y - a.Y) * t / length);
        }
    }
    return points;
}

void MeasureLargestOutline()
{
    using namespace velmoor::demo;
    const std::vector<Vector2> outline = AroundTheBorder(11.0f);
    std::vector<double> texture;
    std::vector<double> complete;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        const auto image = TDrawingHelper::CreatePolygonTexture(outline, TColor::White);
        texture.push_back(Milliseconds(start, Clock::now()));

        auto world = velmoor::TPhysicsSimulator::Create(Vector2(0.0f, 150.0f));
        auto polygon = TPolyBody::Create();
        for (const Vector2& point : outline) {
            polygon->AddVertex(point);
        }
        const auto before = Clock::now();
        polygon->Complete(*world);
        complete.push_back(Milliseconds(before, Clock::now()));
    }
    std::printf("Largest outline (%zu vertices around the inside of the walls, 948 x 692 texture):\n", outline.size());
    std::printf("  polygon texture  %8.2f ms (median of 5)\n", Median(texture));
    std::printf("  whole completion %8.2f ms (median of 5; body, geometry and grid, texture)\n", Median(complete));
}

// A closed outline of `corners` points around a centre, every second corner pulled in by
// `notch` (0 for a regular polygon); `clockwise` picks the drawing direction.
std::vector<Vector2> Star(Vector2 centre, float radius, int corners, float notch, bool clockwise)
{
    std::vector<Vector2> points;
    for (int i = 0; i <= corners; ++i) {
        const float angle = 6.2831853f * static_cast<float>(clockwise ? i : -i) / static_cast<float>(corners);
        const float r = (i % 2 == 1) ? radius * (1.0f - notch) : radius;
        points.emplace_back(centre.X + r * std::cos(angle), centre.Y + r * std::sin(angle));
    }
    return points;
}

std::vector<Vector2> CShape(Vector2 topLeft, bool clockwise)
{
    const float x = topLeft.X;
    const float y = topLeft.Y;
    std::vector<Vector2> points = {{x, y},           {x + 90, y},      {x + 90, y + 25}, {x + 25, y + 25},
                                   {x + 25, y + 65}, {x + 90, y + 65}, {x + 90, y + 90}, {x, y + 90}};
    if (!clockwise) {
        std::reverse(points.begin(), points.end());
    }
    return points;
}

// Draws the outline with the mouse, one point a step, and releases the button.
void Stroke(velmoor::demo::TDemo& app, const std::vector<Vector2>& points)
{
    velmoor::platform::Input& input = velmoor::demo::TWindowContext::GetInput();
    input.MoveMouse(static_cast<int>(points[0].X), static_cast<int>(points[0].Y));
    input.PressMouse(velmoor::platform::MouseButton::Left);
    app.Update(0.01f);
    for (const Vector2& point : points) {
        input.MoveMouse(static_cast<int>(point.X), static_cast<int>(point.Y));
        app.Update(0.01f);
    }
    input.ReleaseMouse(velmoor::platform::MouseButton::Left);
    app.Update(0.01f);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmoor::demo;
    bool window = false;
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            window = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(10, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: velmoor-demo9-polygon-cost [--window] [--frames N]\n");
            return 2;
        }
    }
    try {
        StartApplication();
        auto app = CreateApplication(window ? nullptr
                                            : velmoor::platform::Window::OpenHeadless(
                                                  TDemo::ScreenWidth, TDemo::ScreenHeight, TDemo::RefreshRate));
        app->Init();
        MeasureLargestOutline();

        ScreenManager& manager = ScreenManager::Instance();
        manager.RemoveAll();
        auto demo = std::make_shared<Demo9Screen>();
        demo->_firstRun = 0;  // straight into the running demo, without its pause screen
        manager.AddScreen(demo);
        // Four rows of five outlines near the top, each row drawn once the one before has fallen.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 5; ++column) {
                const Vector2 centre(140.0f + 185.0f * static_cast<float>(column), 120.0f);
                const bool clockwise = (row + column) % 2 == 0;
                switch ((row * 5 + column) % 4) {
                case 0: Stroke(*app, Star(centre, 55.0f, 10, 0.0f, clockwise)); break;
                case 1: Stroke(*app, Star(centre, 60.0f, 10, 0.45f, clockwise)); break;
                case 2: Stroke(*app, CShape(Vector2(centre.X - 45.0f, centre.Y - 45.0f), clockwise)); break;
                default: Stroke(*app, Star(centre, 45.0f, 6, 0.0f, clockwise)); break;
                }
            }
            for (int i = 0; i < 400; ++i) {
                app->Update(0.01f);
            }
        }
        for (int i = 0; i < 1500; ++i) {  // the pile settles
            app->Update(0.01f);
        }
        velmoor::TPhysicsSimulator& world = *demo->physics;
        int resting = 0;
        for (const auto& polygon : demo->polyList) {
            resting += polygon->GetBody()->GetLinearVelocity().Length() < 5.0f ? 1 : 0;
        }
        std::printf("Twenty drawn polygons: %zu bodies made, %d at rest, %d arbiters\n", demo->polyList.size(),
                    resting, world.GetArbiterList().Count());

        std::vector<double> steps;
        steps.reserve(static_cast<size_t>(frames));
        const long long stepAllocationsBefore = velmoor::heap::AllocationCount();
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            app->Update(0.01f);
            steps.push_back(Milliseconds(start, Clock::now()));
        }
        const long long stepAllocations = velmoor::heap::AllocationCount() - stepAllocationsBefore;
        std::printf("  an update (simulator step and the screen's logic): median %.3f ms, %lld allocations in %d\n",
                    Median(steps), stepAllocations, frames);
        for (int diagnostics : {0, 1}) {
            world.EnableDiagnostics = diagnostics;
            const velmoor::bench::FrameFigures f = velmoor::bench::TimeFrames(frames);
            std::printf("  %s frame, debug view %-3s: median %.3f ms, 90th percentile %.3f ms, %lld allocations in %d\n",
                        window ? "window" : "headless", diagnostics ? "on" : "off", f.median, f.p90, f.allocations,
                        frames);
        }
        if (window) {
            for (int diagnostics : {0, 1}) {
                world.EnableDiagnostics = diagnostics;
                std::printf("  main loop, debug view %-3s: %d frames per second\n", diagnostics ? "on" : "off",
                            velmoor::bench::MainLoopFrameRate(*app));
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmoor-demo9-polygon-cost: %s\n", error.what());
        return 1;
    }
}
