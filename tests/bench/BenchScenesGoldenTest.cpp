// The golden fingerprint of every benchmark world: built, stepped a fixed number of times and
// hashed (every body's position, rotation and velocities, bit for bit). Speed work and
// restructuring keep these values; a change that alters the physics on purpose records new ones
// in a commit of its own and says why.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "bench/VelmoorScenes.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::bench {
namespace {

TEST(BenchScenesGolden, EveryWorldReachesItsRecordedStateBitForBit)
{
    InitializeEngine();
    const struct {
        const char* scene;
        int steps;
        uint64_t hash;
    } cases[] = {
        {"pyramid", 600, 0x82720c9d461df93ull},
        {"stress-idle", 200, 0x84c130cccefea26ull},
        {"stress-moving", 300, 0xcf2ee3bbf2db5502ull},
        {"stress-large", 100, 0x1f6d0bd4803961eeull},
        {"stress-huge", 30, 0xa140b1da61227855ull},
        {"joints", 600, 0x89447636834d527bull},
    };
    // One thread and four workers reach the same bits.
    for (const int workers : {1, 4}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.scene << ", " << workers << " workers");
            const std::unique_ptr<VelmoorBenchWorld> world = MakeVelmoorWorld(c.scene);
            world->SetWorkerCount(workers);
            for (int i = 0; i < c.steps; ++i) {
                world->Step(kTimeStep);
            }
            const uint64_t hash = velmoor::WorldFingerprint(world->GetSimulator());
            EXPECT_EQ(hash, c.hash) << "now 0x" << std::hex << hash;
        }
    }
}

// The batched contact solver's own record: other bits than the default's by design, the same
// bits in every run.
TEST(BenchScenesGolden, TheBatchedSolverReachesItsOwnRecordedStateBitForBit)
{
    InitializeEngine();
    const struct {
        const char* scene;
        int steps;
        uint64_t hash;
    } cases[] = {
        {"pyramid", 600, 0x313801f8333722b3ull},
        {"joints", 600, 0xf5f9912283c5cccbull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::unique_ptr<VelmoorBenchWorld> world = MakeVelmoorWorld(c.scene);
        world->SetContactSolver(TContactSolverKind::Batched);
        for (int i = 0; i < c.steps; ++i) {
            world->Step(kTimeStep);
        }
        const uint64_t hash = velmoor::WorldFingerprint(world->GetSimulator());
        EXPECT_EQ(hash, c.hash) << "now 0x" << std::hex << hash;
    }
}

}  // namespace
}  // namespace velmoor::bench
