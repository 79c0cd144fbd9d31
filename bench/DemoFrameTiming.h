#pragma once

// What the frame-cost programs share: timing the frames the demo program draws, and the frame
// rate its real main loop keeps.

#include <vector>

namespace velmoor::demo {
class TDemo;
}

namespace velmoor::bench {

struct FrameFigures {
    double median = 0.0;
    double p90 = 0.0;
    double mean = 0.0;
    long long allocations = 0;  // heap allocations over the timed frames
};

// Median, 90th percentile (nearest rank) and mean of the samples, in milliseconds.
FrameFigures SummariseMilliseconds(std::vector<double> ms);

// Draws `frames` frames of the screen stack, after ten untimed ones (the first frames upload the
// textures). Each is timed from the clear to a read-back of one pixel, which waits until the
// renderer has finished the frame; presenting and pacing are not included.
FrameFigures TimeFrames(int frames);

// Runs the application's real main loop for three seconds and returns the frame rate it showed.
int MainLoopFrameRate(demo::TDemo& application);

}  // namespace velmoor::bench
