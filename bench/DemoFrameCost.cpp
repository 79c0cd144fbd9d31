// velmoor-demo-frame-cost: what a frame of a demo (Demo 4, the pyramid of 136 blocks, the floor
// and the agent, unless --demo says another; 0 is the test screen) costs to draw, with the debug
// view off and on.
//
//   velmoor-demo-frame-cost [--demo N] [--window] [--frames N]
//
// Headless by default (the software frame in memory); --window draws into a real window (run it
// under Xvfb: xvfb-run -s "-screen 0 1024x768x24" velmoor-demo-frame-cost --window). A frame is
// timed from the clear to a read-back of one pixel, which waits until the renderer has finished
// the frame; presenting and pacing are not included. Then it times as many fixed steps with the
// diagnostics on, beside what the performance panel shows for them. With --window it then runs
// the real main loop for three seconds with the debug view off, then on, and reports the frame
// rates it kept.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo/scenes/ScreenCatalogue.h"
#include "demo/drawing/TWindowContext.h"
#include "bench/DemoFrameTiming.h"
#include "demo/app/DemoApplication.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "demo/shell/TDemoScreen.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace {

using Clock = std::chrono::steady_clock;
using velmoor::bench::FrameFigures;

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmoor::demo;
    bool window = false;
    int frames = 300;
    int demoNumber = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            window = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(10, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--demo") == 0 && i + 1 < argc) {
            demoNumber = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: velmoor-demo-frame-cost [--demo N] [--window] [--frames N]\n");
            return 2;
        }
    }
    try {
        StartApplication();
        auto app = CreateApplication(window ? nullptr
                                            : velmoor::platform::Window::OpenHeadless(
                                                  TDemo::ScreenWidth, TDemo::ScreenHeight, TDemo::RefreshRate));
        app->Init();
        ScreenManager& manager = ScreenManager::Instance();
        manager.RemoveAll();
        auto demo = std::dynamic_pointer_cast<TDemoScreen>(CreateCatalogueScreen(demoNumber));
        if (!demo) {
            std::fprintf(stderr, "velmoor-demo-frame-cost: no demo %d\n", demoNumber);
            return 1;
        }
        demo->_firstRun = 0;  // straight into the running demo, without its pause screen
        manager.AddScreen(demo);
        for (int i = 0; i < 400; ++i) {  // the scene settles (the pyramid of Demo 4 stands)
            app->Update(0.01f);
        }
        // What the debug view draws in this world: an edge and a dot per vertex, four box sides per
        // geometry, two axis lines per body, a dot per contact, the panel and its seven lines.
        const velmoor::TPhysicsSimulator& world = *demo->physics;
        int vertices = 0;
        for (const auto& geom : world.GetGeomList()) {
            vertices += geom->GetLocalVertices()->Count();
        }
        int contacts = 0;
        for (const auto& arbiter : world.GetArbiterList()) {
            contacts += arbiter->GetContactCount();
        }
        const int viewDraws = 2 * vertices + 4 * world.GetGeomList().Count() + 2 * world.GetBodyList().Count() +
                              contacts + 1 + 7;
        std::printf("Demo %d, %s, %d frames (ms per frame: median, 90th percentile, mean)\n", demoNumber,
                    window ? "real window" : "headless", frames);
        std::printf("  the debug view draws %d textures and texts a frame (%d vertices, %d contacts)\n", viewDraws,
                    vertices, contacts);
        for (int diagnostics : {0, 1}) {
            demo->physics->EnableDiagnostics = diagnostics;
            const FrameFigures f = velmoor::bench::TimeFrames(frames);
            std::printf("  debug view %-3s  %7.3f  %7.3f  %7.3f\n", diagnostics ? "on" : "off", f.median, f.p90, f.mean);
        }
        {
            // One fixed step of the application (the demo's update and its simulator step), timed
            // by the clock, beside the whole milliseconds the debug view's panel shows for it.
            demo->physics->EnableDiagnostics = 1;
            std::vector<double> stepMs;
            int panelMin = 1 << 30;
            int panelMax = -1;
            for (int i = 0; i < frames; ++i) {
                const auto start = Clock::now();
                app->Update(0.01f);
                stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                panelMin = std::min(panelMin, static_cast<int>(demo->physics->UpdateTime));
                panelMax = std::max(panelMax, static_cast<int>(demo->physics->UpdateTime));
            }
            const FrameFigures f = velmoor::bench::SummariseMilliseconds(stepMs);
            std::printf("  physics step     %7.3f  %7.3f  %7.3f  (the panel's \"Update Total\" reads %d to %d)\n",
                        f.median, f.p90, f.mean, panelMin, panelMax);
        }
        if (window) {
            // The real loop: the frame rate shown after three seconds, debug view off and on.
            for (int diagnostics : {0, 1}) {
                demo->physics->EnableDiagnostics = diagnostics;
                std::printf("  main loop, debug view %-3s  %d frames per second\n", diagnostics ? "on" : "off",
                            velmoor::bench::MainLoopFrameRate(*app));
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmoor-demo-frame-cost: %s\n", error.what());
        return 1;
    }
}
