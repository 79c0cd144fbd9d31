#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace velmoor::soak {

// What a soak does: from the main menu it opens every screen of the catalogue in turn (the test
// screen, number 0, with F3), resumes it, and plays seeded random input for a number of steps:
// drags that start on bodies, key holds, F1, pauses resumed and clicks on the pause screen; then
// it quits the demo back to the menu. `rounds` passes over the catalogue.
struct SoakOptions {
    uint32_t seed = 1;
    int32_t rounds = 1;
    int32_t stepsPerVisit = 200;
    // Report progress on `progress` (if given) every so many steps; 0: never.
    int32_t reportEvery = 0;
    // Write the frame of every so many steps into shotDirectory (as the runner's --frames does); 0: none.
    int32_t shotEvery = 0;
    std::string shotDirectory;
};

// What a soak saw. Memory figures: the resident set (from /proc), the bytes the program holds
// through operator new (the heap counter), and what the C allocator has taken from the system
// and what of it is handed out (mallinfo2), each after the first menu frame and at the end.
struct SoakMemory {
    std::size_t residentKb = 0;
    std::size_t heapInUseBytes = 0;
    long long liveAllocations = 0;
    std::size_t mallocArenaBytes = 0;
    std::size_t mallocInUseBytes = 0;
};

struct SoakReport {
    int64_t steps = 0;
    // Bodies seen with a non-finite position, rotation or velocity (each counted once a visit).
    int64_t nonFiniteBodies = 0;
    std::vector<int32_t> screensVisited;  // catalogue numbers, in the order they were opened
    int32_t visits = 0;
    bool quitEarly = false;  // the program ended before the soak did (it never should)
    SoakMemory start;
    SoakMemory end;
    // The resident set after the allocator gave its free memory back (malloc_trim).
    std::size_t residentKbAfterTrim = 0;
};

SoakMemory MeasureMemory();

// Runs the soak through the headless runner.
SoakReport RunSoak(const SoakOptions& options, std::ostream* progress = nullptr);

// One line: "steps=... non_finite_bodies=... visits=... rss_start_kb=... rss_end_kb=... ...".
void WriteSoakReport(const SoakReport& report, std::ostream& out);

}  // namespace velmoor::soak
