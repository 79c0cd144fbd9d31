/*
 * Runs a benchmark from the command line to one result line per scene on stdout. RunBenchmark
 * turns the arguments into options through ParseOptions and rejects bad solver or scene names
 * before it builds a world. For each scene it then warms a fresh world up, times the steps, and
 * passes the times to Summarise and FormatFigure for printing. With queries on, MakeQueryBatch
 * refills one shared batch after each timed step, outside the timed stretches. Usage errors,
 * warnings and the optional description go to stderr, so stdout can be collected as figures.
 */
#include "bench/BenchHarness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace velmoor::bench {

namespace {

// Accepts text only if strtol consumed all of it: "12x" stops at the x and an empty string
// consumes nothing, so both throw. A number too large for long comes back clamped to the limit of
// long, which the range test also rejects. The upper bound of 100000000 keeps the cast to int
// lossless.
int ParseCount(std::string_view option, const char* text, int minimum)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < minimum || value > 100000000) {
        throw std::invalid_argument(std::string(option) + " needs a whole number of at least " +
                                    std::to_string(minimum) + ", not '" + text + "'");
    }
    return static_cast<int>(value);
}

void PrintUsage(const char* program, const std::vector<std::string>& knownScenes, const SolverChoice& solvers)
{
    std::printf("Usage: %s [--scene NAME]... [--steps N] [--warmup N]%s [--workers N] [--describe] [--rays N] [--boxes N] [--walk] [--nearest]\n",
                program, solvers.names.empty() ? "" : " [--solver NAME]");
    std::printf("Steps each scene with dt %.2f: N timed steps (default 2500) after the warm-up (default 500).\n",
                static_cast<double>(kTimeStep));
    std::printf("--workers N steps with N threads (default 1; engines that cannot refuse more).\n");
    std::printf("--describe also prints the bounds and mean speed of the moving bodies at the end, on stderr,\n"
                "to compare the engines' worlds.\n");
    std::printf("--rays N, --boxes N: after each timed step, N ray casts of %g px and N box queries of\n"
                "%g x %g px, timed apart from the step; --walk answers them by a walk over every geometry,\n"
                "--nearest asks each ray for its nearest hit only.\n",
                static_cast<double>(kRayLength), static_cast<double>(kQueryBoxSize), static_cast<double>(kQueryBoxSize));
    std::printf("Scenes (default all):");
    for (const auto& scene : knownScenes) {
        std::printf(" %s", scene.c_str());
    }
    std::printf("\n");
    if (!solvers.names.empty()) {
        std::printf("Contact solvers (default %s):", solvers.names.front().c_str());
        for (const auto& solver : solvers.names) {
            std::printf(" %s", solver.c_str());
        }
        std::printf("\n");
    }
}

// The bounds and mean speed of the moving bodies: enough to see that two engines' worlds
// behave alike (a pyramid still stands, balls stay inside the frame and keep their speed).
void Describe(const std::string& engine, const std::string& scene, const BenchWorld& world)
{
    // Starting from the infinities lets the first body set all four bounds. A world without moving
    // bodies prints them unchanged, as inf..-inf, with a mean speed of 0.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double speedSum = 0.0;
    int count = 0;
    world.ForEachDynamicBody([&](float x, float y, float vx, float vy) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // The cast makes each product and the sum double, so adding many speeds loses little
        // precision.
        speedSum += std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy);
        ++count;
    });
    std::fprintf(stderr, "describe: engine=%s scene=%s moving_bodies=%d x=%.1f..%.1f y=%.1f..%.1f mean_speed=%.2f\n",
                 engine.c_str(), scene.c_str(), count, static_cast<double>(minX), static_cast<double>(maxX),
                 static_cast<double>(minY), static_cast<double>(maxY), count > 0 ? speedSum / count : 0.0);
}

}  // namespace

// Walks the arguments once, starting after the program name. A repeated --scene adds to the list;
// for the other options with a value the last one given wins. --help does not end the walk, so a
// bad argument after it still throws.
BenchOptions ParseOptions(int argc, char** argv)
{
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Captures i by reference and moves it on, so the loop does not read the value again as an
        // option. Whatever follows is taken as the value: "--steps --walk" hands "--walk" to
        // ParseCount, which rejects it. arg still views the option's own text, so error messages
        // name the right option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                throw std::invalid_argument(std::string(arg) + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--scene") {
            options.scenes.emplace_back(value());
        } else if (arg == "--steps") {
            options.steps = ParseCount(arg, value(), 1);
        } else if (arg == "--warmup") {
            options.warmup = ParseCount(arg, value(), 0);
        } else if (arg == "--solver") {
            options.solver = value();
        } else if (arg == "--workers") {
            options.workers = ParseCount(arg, value(), 1);
        } else if (arg == "--describe") {
            options.describe = true;
        } else if (arg == "--rays") {
            options.rays = ParseCount(arg, value(), 0);
        } else if (arg == "--boxes") {
            options.boxes = ParseCount(arg, value(), 0);
        } else if (arg == "--walk") {
            options.walk = true;
        } else if (arg == "--nearest") {
            options.nearest = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + std::string(arg) + "'");
        }
    }
    return options;
}

// Takes the samples by value because it sorts them; the caller's vector keeps its order and its
// storage for the next scene. No samples give all zeros, which also avoids dividing by zero below.
StepStatistics Summarise(std::vector<double> samples, long long allocations)
{
    StepStatistics stats;
    if (samples.empty()) {
        return stats;
    }
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    // With 5 samples this is the third smallest; with 4 it is the mean of the second and third.
    stats.medianMicroseconds = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    // Nearest rank counts from 1, hence the minus one on the next line: 10 samples give rank 9 and
    // index 8, 5 samples give ceil(4.5) = 5 and index 4, the largest.
    const size_t rank = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(n)));
    stats.p90Microseconds = samples[std::max<size_t>(rank, 1) - 1];
    stats.allocationsPerStep = static_cast<double>(allocations) / static_cast<double>(n);
    return stats;
}

// Fills the batch from a sequence seeded by the step number alone, so the same step, counts and
// area ask the same queries whichever engine answers. Boxes are drawn after the rays from the same
// sequence, so a different ray count also changes the boxes.
void MakeQueryBatch(int step, int rays, int boxes, const Point& areaMin, const Point& areaMax, QueryBatch& batch)
{
    // The arithmetic is unsigned and wraps without undefined behaviour. Step -1, used for the
    // untimed batch, gives a factor of 0 and so leaves the first constant as the seed.
    FixedSequence sequence(0x9e3779b9u ^ static_cast<uint32_t>(step + 1) * 2654435761u);
    // Resizing to the same counts on later steps reuses the storage.
    batch.rayStart.resize(static_cast<size_t>(rays));
    batch.rayEnd.resize(static_cast<size_t>(rays));
    for (int i = 0; i < rays; ++i) {
        // The braces guarantee that x is drawn before y. As arguments of a function call the two
        // draws could happen in either order, and compilers could then produce different queries.
        const Point start{sequence.Uniform(areaMin.x, areaMax.x), sequence.Uniform(areaMin.y, areaMax.y)};
        const float angle = sequence.Uniform(0.0f, 6.28318531f);
        batch.rayStart[static_cast<size_t>(i)] = start;
        // Only the start is bound to the area; the end may lie outside it. With a length of 200, a
        // ray from (10, 10) at angle 0 ends at (210, 10).
        batch.rayEnd[static_cast<size_t>(i)] = {start.x + kRayLength * std::cos(angle),
                                                start.y + kRayLength * std::sin(angle)};
    }
    batch.boxMin.resize(static_cast<size_t>(boxes));
    batch.boxMax.resize(static_cast<size_t>(boxes));
    const float half = kQueryBoxSize / 2.0f;
    for (int i = 0; i < boxes; ++i) {
        const Point centre{sequence.Uniform(areaMin.x, areaMax.x), sequence.Uniform(areaMin.y, areaMax.y)};
        // The centre lies in the area but the box may reach past its edge. With a size of 50,
        // centre (100, 100) gives (75, 75) to (125, 125).
        batch.boxMin[static_cast<size_t>(i)] = {centre.x - half, centre.y - half};
        batch.boxMax[static_cast<size_t>(i)] = {centre.x + half, centre.y + half};
    }
}

std::string FormatFigure(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Zeros are stripped only behind a decimal point, so "100" with no decimals stays whole. With
    // one decimal 12.5 stays "12.5" and 3 goes from "3.0" to "3".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A small negative value can round to zero and keep its sign: -0.04 with one decimal becomes
    // "-0.0", then "-0", and is returned as "0".
    return text == "-0" ? "0" : text;
}

// Returns 2 for a bad command line or a request the engine cannot meet, and 0 after help or a full
// run. Only the std::invalid_argument from ParseOptions is caught here; exceptions from the
// factory or a world reach the caller.
int RunBenchmark(int argc, char** argv, const std::string& engine, const std::vector<std::string>& knownScenes,
                 const WorldFactory& factory, AllocationCounter allocationCount, const SolverChoice& solvers)
{
    BenchOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        PrintUsage(argv[0], knownScenes, solvers);
        return 2;
    }
    if (options.help) {
        PrintUsage(argv[0], knownScenes, solvers);
        return 0;
    }
    std::string solver;
    if (!solvers.names.empty()) {
        solver = options.solver.empty() ? solvers.names.front() : options.solver;
        if (std::find(solvers.names.begin(), solvers.names.end(), solver) == solvers.names.end()) {
            std::fprintf(stderr, "%s: unknown contact solver '%s'\n", argv[0], solver.c_str());
            PrintUsage(argv[0], knownScenes, solvers);
            return 2;
        }
    } else if (!options.solver.empty()) {
        std::fprintf(stderr, "%s: --solver: %s offers no choice of contact solver\n", argv[0], engine.c_str());
        PrintUsage(argv[0], knownScenes, solvers);
        return 2;
    }
    // Carries its own leading space, so the result line has no gap when the engine offers no
    // choice of solver.
    const std::string solverField = solver.empty() ? "" : " solver=" + solver;
    std::vector<std::string> scenes = options.scenes.empty() ? knownScenes : options.scenes;
    // Checks all the names before the first run, so a misspelt last scene does not surface only
    // after the others have been timed.
    for (const auto& scene : scenes) {
        if (std::find(knownScenes.begin(), knownScenes.end(), scene) == knownScenes.end()) {
            std::fprintf(stderr, "%s: unknown scene '%s'\n", argv[0], scene.c_str());
            PrintUsage(argv[0], knownScenes, solvers);
            return 2;
        }
    }
#ifdef VELMOOR_BENCH_BUILD_TYPE
    if (std::string_view(VELMOOR_BENCH_BUILD_TYPE) != "Release") {
        std::fprintf(stderr, "%s: warning: built as '%s', not Release; the figures are not representative\n",
                     argv[0], VELMOOR_BENCH_BUILD_TYPE);
    }
#endif

    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
    const bool queries = options.rays > 0 || options.boxes > 0;
    std::vector<double> samples, raySamples, boxSamples;
    QueryBatch batch;
    for (const auto& scene : scenes) {
        std::unique_ptr<BenchWorld> world = factory(scene);
        // Worker count, solver and query walk are set before the first step, so the warm-up runs
        // under the same settings as the timed steps.
        if (!world->SetWorkerCount(options.workers)) {
            std::fprintf(stderr, "%s: engine %s steps on one thread only (--workers %d)\n", argv[0], engine.c_str(),
                         options.workers);
            return 2;
        }
        if (!solver.empty()) {
            solvers.apply(*world, solver);
        }
        if (queries && !world->SupportsQueries()) {
            std::fprintf(stderr, "%s: scene '%s' answers no queries here\n", argv[0], scene.c_str());
            return 2;
        }
        if (options.walk && !world->UseQueryWalk()) {
            std::fprintf(stderr, "%s: --walk: this engine's worlds have no walk over every geometry\n", argv[0]);
            return 2;
        }
        Point areaMin, areaMax;
        SceneQueryArea(scene, areaMin, areaMax);
        for (int i = 0; i < options.warmup; ++i) {
            world->Step(kTimeStep);
        }
        if (queries) {  // the first answers may make the room the later ones reuse
            MakeQueryBatch(-1, options.rays, options.boxes, areaMin, areaMax, batch);
            world->CastRays(batch, options.nearest);
            world->QueryBoxes(batch);
        }
        // Sized before the loop, so storing a time is a plain write and does not allocate between
        // steps.
        samples.assign(static_cast<size_t>(options.steps), 0.0);
        raySamples.assign(queries ? static_cast<size_t>(options.steps) : 0, 0.0);
        boxSamples.assign(queries ? static_cast<size_t>(options.steps) : 0, 0.0);
        long long allocations = 0, queryAllocations = 0, hits = 0, found = 0;
        for (int i = 0; i < options.steps; ++i) {
            // Nothing between the two counter reads allocates except the step itself.
            long long before = allocationCount();
            // The clock is read inside the two counter reads, so reading the counter is not part
            // of the measured time.
            const Clock::time_point start = Clock::now();
            world->Step(kTimeStep);
            const Clock::time_point end = Clock::now();
            allocations += allocationCount() - before;
            samples[static_cast<size_t>(i)] = micros(start, end);
            if (queries) {
                // Built before the counter and clock are read, so making the queries counts
                // towards neither figure.
                MakeQueryBatch(i, options.rays, options.boxes, areaMin, areaMax, batch);
                before = allocationCount();
                const Clock::time_point t0 = Clock::now();
                hits += world->CastRays(batch, options.nearest);
                // One clock reading ends the rays and starts the boxes. The counter is read only
                // around both, so their allocations are known as a sum.
                const Clock::time_point t1 = Clock::now();
                found += world->QueryBoxes(batch);
                const Clock::time_point t2 = Clock::now();
                queryAllocations += allocationCount() - before;
                raySamples[static_cast<size_t>(i)] = micros(t0, t1);
                boxSamples[static_cast<size_t>(i)] = micros(t1, t2);
            }
        }
        const StepStatistics stats = Summarise(samples, allocations);
        // Leaves the line open; the query fields and the fingerprint follow, and the newline comes
        // with the fingerprint.
        std::printf("engine=%s%s scene=%s bodies=%d workers=%d steps=%d median_us=%s p90_us=%s allocs_per_step=%s",
                    engine.c_str(), solverField.c_str(), scene.c_str(), world->BodyCount(), options.workers, options.steps,
                    FormatFigure(stats.medianMicroseconds, 1).c_str(), FormatFigure(stats.p90Microseconds, 1).c_str(),
                    FormatFigure(stats.allocationsPerStep, 3).c_str());
        if (queries) {
            // The allocations of rays and boxes together are passed in here, and
            // query_allocs_per_step is printed from this result. The box summary gets 0 because
            // only its median is used.
            const StepStatistics rayStats = Summarise(raySamples, queryAllocations);
            const StepStatistics boxStats = Summarise(boxSamples, 0);
            const double steps = static_cast<double>(options.steps);
            std::printf(" queries=%s rays=%d ray_answer=%s ray_median_us=%s hits_per_ray=%s boxes=%d box_median_us=%s "
                        "found_per_box=%s query_allocs_per_step=%s",
                        options.walk ? "walk" : "engine", options.rays, options.nearest ? "nearest" : "all",
                        FormatFigure(rayStats.medianMicroseconds, 1).c_str(),
                        FormatFigure(options.rays > 0 ? static_cast<double>(hits) / (steps * options.rays) : 0.0, 3).c_str(),
                        options.boxes, FormatFigure(boxStats.medianMicroseconds, 1).c_str(),
                        FormatFigure(options.boxes > 0 ? static_cast<double>(found) / (steps * options.boxes) : 0.0, 3).c_str(),
                        FormatFigure(rayStats.allocationsPerStep, 3).c_str());
        }
        const std::string fingerprint = world->Fingerprint();
        std::printf("%s%s\n", fingerprint.empty() ? "" : " fingerprint=", fingerprint.c_str());
        // Pushes the finished line out even when stdout is a pipe or file, before the description
        // goes to stderr and the next scene starts.
        std::fflush(stdout);
        if (options.describe) {
            Describe(engine, scene, *world);
        }
    }
    return 0;
}

}  // namespace velmoor::bench
