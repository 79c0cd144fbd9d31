/*
 * Measures how long the demo's frames take and how many heap allocations they make. TimeFrames
 * collects one sample per frame, has SummariseMilliseconds reduce them, then fills in the
 * allocation total itself. MainLoopFrameRate keeps no samples: it runs the application's own
 * passes and returns the rate the application reports.
 */
#include "bench/DemoFrameTiming.h"

#include <algorithm>
#include <chrono>

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "tools/support/HeapCounter.h"

namespace velmoor::bench {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

FrameFigures SummariseMilliseconds(std::vector<double> ms)
{
    FrameFigures figures;
    if (ms.empty()) {
        return figures;
    }
    std::sort(ms.begin(), ms.end());
    // With an even number of samples this takes the upper of the two middle ones, not their
    // average: of 4 sorted samples, index 2.
    figures.median = ms[ms.size() / 2];
    figures.p90 = ms[ms.size() * 9 / 10];
    for (double v : ms) {
        figures.mean += v;
    }
    figures.mean /= static_cast<double>(ms.size());
    return figures;
}

FrameFigures TimeFrames(int frames)
{
    platform::Graphics& graphics = demo::TWindowContext::GetGraphics();
    std::vector<double> ms;
    // Reserved up front because the push_back below runs before the allocation count is read, so a
    // growing vector would be counted as the frame's.
    ms.reserve(static_cast<size_t>(frames));
    long long allocations = 0;
    for (int i = 0; i < frames + 10; ++i) {
        const long long before = heap::AllocationCount();
        const auto start = Clock::now();
        graphics.Clear();
        demo::ScreenManager::Instance().Draw(1.0f / 60.0f);
        (void)graphics.ReadPixel(0, 0);
        const auto end = Clock::now();
        if (i >= 10) {
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            allocations += heap::AllocationCount() - before;
        }
        graphics.Present();
    }
    FrameFigures figures = SummariseMilliseconds(std::move(ms));
    figures.allocations = allocations;
    return figures;
}

int MainLoopFrameRate(demo::TDemo& application)
{
    application.ResetCurrentTime();
    const auto start = Clock::now();
    // The limit is checked only between passes, so the last pass may overrun it; clearing Running
    // ends the loop sooner.
    while (Clock::now() - start < std::chrono::milliseconds(3200) && demo::TDemo::Running != 0) {
        application.RunPass();
    }
    return application.GetFrameRate();
}

}  // namespace velmoor::bench
