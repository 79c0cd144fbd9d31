#pragma once

// The measuring loop every benchmark program shares: options, warm-up, timed steps, the
// statistics and the one output line per scene. It knows no physics engine; each program hands
// it a factory that builds a scene's world and a function that reads its allocation counter.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/SceneLayouts.h"

namespace velmoor::bench {

// The queries asked of a world between two steps, in pixels: ray casts from start to end and
// box queries from min to max.
struct QueryBatch {
    std::vector<Point> rayStart, rayEnd, boxMin, boxMax;
};

// One built world, stepped by the harness with the fixed time step.
class BenchWorld {
public:
    virtual ~BenchWorld() = default;
    virtual void Step(float dt) = 0;
    // Every ray of the batch (all the hits of each, or with `nearestOnly` the nearest one) and
    // every box (every geometry whose box overlaps it); each returns the number of hits or
    // geometries found. False from SupportsQueries: the world answers none.
    virtual bool SupportsQueries() const { return false; }
    virtual long long CastRays(const QueryBatch&, bool /*nearestOnly*/) { return 0; }
    virtual long long QueryBoxes(const QueryBatch&) { return 0; }
    // Answers the queries by a walk over every geometry instead (where the engine offers that);
    // false when the world cannot.
    virtual bool UseQueryWalk() { return false; }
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
    std::string solver;               // --solver NAME; empty: the engine's default
    int rays = 0;                     // ray casts of kRayLength px after each timed step
    int boxes = 0;                    // box queries of kQueryBoxSize px after each timed step
    bool walk = false;                // answer the queries by a walk over every geometry
    bool nearest = false;             // the rays answer their nearest hit only
    bool help = false;
};

struct StepStatistics {
    double medianMicroseconds = 0.0;
    double p90Microseconds = 0.0;
    double allocationsPerStep = 0.0;
};

constexpr float kTimeStep = 0.01f;
constexpr float kRayLength = 200.0f;
constexpr float kQueryBoxSize = 50.0f;

// The contact solvers an engine offers (the first is its default) and how a built world takes
// one. An engine without a choice leaves `names` empty and refuses --solver.
struct SolverChoice {
    std::vector<std::string> names;
    std::function<void(BenchWorld& world, const std::string& solver)> apply;
};

// The queries after timed step `step`: rays from points uniform over the area in directions
// uniform over the circle, boxes centred on points uniform over the area; the same numbers in
// every engine's program.
void MakeQueryBatch(int step, int rays, int boxes, const Point& areaMin, const Point& areaMax, QueryBatch& batch);

// Parses --scene NAME (repeatable), --steps N, --warmup N, --solver NAME, --workers N, --describe, --rays N,
// --boxes N, --walk, --nearest and --help. Throws std::invalid_argument with a message for
// anything else (the solver name is checked by RunBenchmark, which knows the engine's).
BenchOptions ParseOptions(int argc, char** argv);

// Median and 90th percentile (nearest rank) of the samples, in microseconds.
StepStatistics Summarise(std::vector<double> sampleMicroseconds, long long allocations);

// Formats a figure with at most `decimals` decimals and no trailing zeros ("0", "12.5").
std::string FormatFigure(double value, int decimals);

using WorldFactory = std::function<std::unique_ptr<BenchWorld>(const std::string& scene)>;
using AllocationCounter = long long (*)();

// The whole program: parses the options, then for each scene builds the world, runs the
// warm-up and the timed steps and prints
//   engine=E [solver=NAME] scene=S bodies=B workers=W steps=N median_us=X p90_us=Y allocs_per_step=Z
//   [queries ...] [fingerprint=HEX]
// (solver= on every line of an engine that offers a choice; the fingerprint of the world after the
// timed steps, when the engine gives one) and, with queries, after each timed step the batch of
// queries, timed apart from the step:
//   ... queries=engine|walk rays=R ray_answer=all|nearest ray_median_us=X hits_per_ray=H boxes=Q
//       box_median_us=Y found_per_box=F query_allocs_per_step=Z
// Returns the process exit code.
int RunBenchmark(int argc, char** argv, const std::string& engine, const std::vector<std::string>& knownScenes,
                 const WorldFactory& factory, AllocationCounter allocationCount, const SolverChoice& solvers = {});

}  // namespace velmoor::bench
