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

void PrintUsage(const char* program, const std::vector<std::string>& knownScenes)
{
    std::printf("Usage: %s [--scene NAME]... [--steps N] [--warmup N] [--workers N] [--describe]\n", program);
    std::printf("Steps each scene with dt %.2f: N timed steps (default 2500) after the warm-up (default 500).\n",
                static_cast<double>(kTimeStep));
    std::printf("--workers N steps with N threads (default 1; engines that cannot refuse more).\n");
    std::printf("--describe also prints the bounds and mean speed of the moving bodies at the end, on stderr,\n"
                "to compare the engines' worlds.\n");
    std::printf("Scenes (default all):");
    for (const auto& scene : knownScenes) {
        std::printf(" %s", scene.c_str());
    }
    std::printf("\n");
}

// The bounds and mean speed of the moving bodies: enough to see that two engines' worlds
// behave alike (a pyramid still stands, balls stay inside the frame and keep their speed).
void Describe(const std::string& engine, const std::string& scene, const BenchWorld& world)
{
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double speedSum = 0.0;
    int count = 0;
    world.ForEachDynamicBody([&](float x, float y, float vx, float vy) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        speedSum += std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy);
        ++count;
    });
    std::fprintf(stderr, "describe: engine=%s scene=%s moving_bodies=%d x=%.1f..%.1f y=%.1f..%.1f mean_speed=%.2f\n",
                 engine.c_str(), scene.c_str(), count, static_cast<double>(minX), static_cast<double>(maxX),
                 static_cast<double>(minY), static_cast<double>(maxY), count > 0 ? speedSum / count : 0.0);
}

}  // namespace

BenchOptions ParseOptions(int argc, char** argv)
{
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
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
        } else if (arg == "--workers") {
            options.workers = ParseCount(arg, value(), 1);
        } else if (arg == "--describe") {
            options.describe = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + std::string(arg) + "'");
        }
    }
    return options;
}

StepStatistics Summarise(std::vector<double> samples, long long allocations)
{
    StepStatistics stats;
    if (samples.empty()) {
        return stats;
    }
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    stats.medianMicroseconds = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    const size_t rank = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(n)));
    stats.p90Microseconds = samples[std::max<size_t>(rank, 1) - 1];
    stats.allocationsPerStep = static_cast<double>(allocations) / static_cast<double>(n);
    return stats;
}

std::string FormatFigure(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

int RunBenchmark(int argc, char** argv, const std::string& engine, const std::vector<std::string>& knownScenes,
                 const WorldFactory& factory, AllocationCounter allocationCount)
{
    BenchOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        PrintUsage(argv[0], knownScenes);
        return 2;
    }
    if (options.help) {
        PrintUsage(argv[0], knownScenes);
        return 0;
    }
    std::vector<std::string> scenes = options.scenes.empty() ? knownScenes : options.scenes;
    for (const auto& scene : scenes) {
        if (std::find(knownScenes.begin(), knownScenes.end(), scene) == knownScenes.end()) {
            std::fprintf(stderr, "%s: unknown scene '%s'\n", argv[0], scene.c_str());
            PrintUsage(argv[0], knownScenes);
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
    std::vector<double> samples;
    for (const auto& scene : scenes) {
        std::unique_ptr<BenchWorld> world = factory(scene);
        if (!world->SetWorkerCount(options.workers)) {
            std::fprintf(stderr, "%s: engine %s steps on one thread only (--workers %d)\n", argv[0], engine.c_str(),
                         options.workers);
            return 2;
        }
        for (int i = 0; i < options.warmup; ++i) {
            world->Step(kTimeStep);
        }
        samples.assign(static_cast<size_t>(options.steps), 0.0);
        // Nothing between the two counter reads allocates except the steps themselves.
        const long long allocationsBefore = allocationCount();
        for (int i = 0; i < options.steps; ++i) {
            const Clock::time_point start = Clock::now();
            world->Step(kTimeStep);
            const Clock::time_point end = Clock::now();
            samples[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(end - start).count();
        }
        const long long allocations = allocationCount() - allocationsBefore;
        const StepStatistics stats = Summarise(samples, allocations);
        const std::string fingerprint = world->Fingerprint();
        std::printf("engine=%s scene=%s bodies=%d workers=%d steps=%d median_us=%s p90_us=%s allocs_per_step=%s%s%s\n",
                    engine.c_str(), scene.c_str(), world->BodyCount(), options.workers, options.steps,
                    FormatFigure(stats.medianMicroseconds, 1).c_str(), FormatFigure(stats.p90Microseconds, 1).c_str(),
                    FormatFigure(stats.allocationsPerStep, 3).c_str(), fingerprint.empty() ? "" : " fingerprint=",
                    fingerprint.c_str());
        std::fflush(stdout);
        if (options.describe) {
            Describe(engine, scene, *world);
        }
    }
    return 0;
}

}  // namespace velmoor::bench
