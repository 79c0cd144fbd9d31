#pragma once

// The measuring loop every benchmark program shares: options, warm-up, timed steps, the
// statistics and the one output line per scene. It knows no physics engine; each program hands
// it a factory that builds a scene's world and a function that reads its allocation counter.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmoor::bench {

// One built world, stepped by the harness with the fixed time step.
class BenchWorld {
public:
    virtual ~BenchWorld() = default;
    virtual void Step(float dt) = 0;
    // Bodies in the world, static ones included.
    virtual int BodyCount() const = 0;
    // Calls visit(x, y, vx, vy) in pixels and pixels per second for every moving body.
    virtual void ForEachDynamicBody(const std::function<void(float, float, float, float)>& visit) const = 0;
    // Asks the engine to step with `count` threads; false when it cannot (the peers run one).
    virtual bool SetWorkerCount(int count) { return count == 1; }
    // A fingerprint of the world's state in hexadecimal; empty when the engine offers none.
    virtual std::string Fingerprint() const { return {}; }
};

struct BenchOptions {
    std::vector<std::string> scenes;  // empty: every scene the program knows
    int steps = 2500;                 // timed steps (steps 500 to 3,000 of a run)
    int warmup = 500;                 // untimed steps before them
    int workers = 1;                  // threads a step may use
    bool describe = false;            // also print a summary of the final state on stderr
    bool help = false;
};

struct StepStatistics {
    double medianMicroseconds = 0.0;
    double p90Microseconds = 0.0;
    double allocationsPerStep = 0.0;
};

constexpr float kTimeStep = 0.01f;

// Parses --scene NAME (repeatable), --steps N, --warmup N, --workers N, --describe and --help. Throws
// std::invalid_argument with a message for anything else.
BenchOptions ParseOptions(int argc, char** argv);

// Median and 90th percentile (nearest rank) of the samples, in microseconds.
StepStatistics Summarise(std::vector<double> sampleMicroseconds, long long allocations);

// Formats a figure with at most `decimals` decimals and no trailing zeros ("0", "12.5").
std::string FormatFigure(double value, int decimals);

using WorldFactory = std::function<std::unique_ptr<BenchWorld>(const std::string& scene)>;
using AllocationCounter = long long (*)();

// The whole program: parses the options, then for each scene builds the world, runs the
// warm-up and the timed steps and prints
//   engine=E scene=S bodies=B workers=W steps=N median_us=X p90_us=Y allocs_per_step=Z [fingerprint=HEX]
// (the fingerprint of the world after the timed steps, when the engine gives one).
// Returns the process exit code.
int RunBenchmark(int argc, char** argv, const std::string& engine, const std::vector<std::string>& knownScenes,
                 const WorldFactory& factory, AllocationCounter allocationCount);

}  // namespace velmoor::bench
