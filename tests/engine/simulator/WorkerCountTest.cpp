// Worker threads: any worker count gives the one-thread world bit for bit, after every step,
// with the program's listeners told in the same order and seeing the same state; the default
// pool, an embedder's scheduler, and what a step allocates with workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/HeapCounter.h"
#include "../support/Scenes.h"
#include "../support/TestObjects.h"
#include "engine/collision/internal/TContactPool.h"
#include "engine/dynamics/TBodyEventListener.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TThreadPool.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::test {
namespace {

// A crowd large enough for every parallel path of a step (more than 1,024 geometries for the
// sweep in stretches, hundreds of arbiters, bodies past the batch sizes): balls and boxes of
// several kinds tumbling under gravity in a walled box, colliding with each other and the walls.
std::shared_ptr<TPhysicsSimulator> MakeCrowd()
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 400));
    sim->SetMaxContactsToDetect(4);
    const struct {
        float width, height, x, y;
    } walls[] = {{1100, 40, 512, 790}, {40, 900, -20, 384}, {40, 900, 1044, 384}};
    for (const auto& w : walls) {
        auto body = TBodyFactory::CreateRectangleBody(sim.get(), w.width, w.height, 1);
        body->SetStatic(1);
        TGeomFactory::CreateRectangleGeom(sim.get(), body, w.width, w.height, std::nullopt, 0, -1);
        body->SetPosition(Vector2(w.x, w.y));
    }
    uint32_t state = 12345u;
    auto next = [&state](float low, float high) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 40; ++column) {
            const Vector2 position(20.0f + 24.5f * static_cast<float>(column), 20.0f + 22.0f * static_cast<float>(row));
            std::shared_ptr<TBody> body;
            if ((row + column) % 5 == 0) {
                body = TBodyFactory::CreateRectangleBody(sim.get(), 14, 10, 1);
                TGeomFactory::CreateRectangleGeom(sim.get(), body, 14, 10, std::nullopt, 0, -1)->SetFrictionCoefficient(0.3f);
            } else {
                body = TBodyFactory::CreateCircleBody(sim.get(), 7, 1);
                auto geom = TGeomFactory::CreateCircleGeom(sim.get(), body, 7, 8, std::nullopt, 0, -1);
                geom->SetRestitutionCoefficient(0.5f);
            }
            body->SetPosition(position);
            body->SetLinearVelocity(Vector2(next(-80, 80), next(-80, 80)));
            body->SetAngularVelocity(next(-3, 3));
        }
    }
    return sim;
}

const int kWorkerCounts[] = {1, 2, 3, 4, 8};

class WorkerCountTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }
};

TEST_F(WorkerCountTest, DefaultsToOneAndAcceptsAnyPositiveCount)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    EXPECT_EQ(sim->GetWorkerCount(), 1);
    sim->SetWorkerCount(6);
    EXPECT_EQ(sim->GetWorkerCount(), 6);
    EXPECT_THROW(sim->SetWorkerCount(0), TEngineError);
    EXPECT_EQ(sim->GetWorkerCount(), 6);  // a refused count changes nothing
}

TEST_F(WorkerCountTest, EveryCountGivesTheOneThreadWorldAfterEveryStep)
{
    std::vector<std::shared_ptr<TPhysicsSimulator>> worlds;
    for (const int workers : kWorkerCounts) {
        worlds.push_back(MakeCrowd());
        worlds.back()->SetWorkerCount(workers);
    }
    for (int step = 0; step < 100; ++step) {
        for (const auto& world : worlds) {
            world->Update(0.01f);
        }
        const uint64_t expected = WorldFingerprint(*worlds[0]);
        for (size_t i = 1; i < worlds.size(); ++i) {
            ASSERT_EQ(WorldFingerprint(*worlds[i]), expected) << kWorkerCounts[i] << " workers, step " << step;
            ASSERT_EQ(worlds[i]->GetArbiterList().Count(), worlds[0]->GetArbiterList().Count());
            ASSERT_EQ(worlds[i]->GetContactPool().IdleCount(), worlds[0]->GetContactPool().IdleCount());
        }
    }
    EXPECT_GT(worlds[0]->GetArbiterList().Count(), 200);  // the crowd did collide
}

// A grid of equal boxes whose columns share their x values and whose rows share their y values,
// moving column by column and row by row: runs of equal stub values everywhere, so the sweep's
// stretches begin and end inside such runs. The pairs, hence the arbiters, must come in the
// one-thread order.
TEST_F(WorkerCountTest, StubsOfEqualValueGiveTheOneThreadPairsInTheOneThreadOrder)
{
    // Every geometry reports its collisions and exits: a pair proposed that one thread would not
    // propose gets an arbiter that leaves at once, and tells its exit.
    std::vector<std::shared_ptr<CollisionRecorder>> recorders[3];
    const auto make = [&recorders](int workers, int world) {
        auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
        sim->SetWorkerCount(workers);
        for (int column = 0; column < 30; ++column) {
            for (int row = 0; row < 40; ++row) {
                auto body = TBodyFactory::CreateRectangleBody(sim.get(), 8, 8, 1);
                auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, 8, 8, std::nullopt, 0, -1);
                recorders[world].push_back(std::make_shared<CollisionRecorder>());
                geom->AddCollisionEventListener(recorders[world].back());
                body->SetPosition(Vector2(100.0f + 12.0f * static_cast<float>(column), 100.0f + 7.75f * static_cast<float>(row)));
                body->SetLinearVelocity(Vector2(static_cast<float>(column % 3) - 1.0f, static_cast<float>(row % 2)));
            }
        }
        return sim;
    };
    std::shared_ptr<TPhysicsSimulator> worlds[] = {make(1, 0), make(3, 1), make(4, 2)};  // 6 and 8 stretches
    const auto pairs = [](const TPhysicsSimulator& sim) {
        std::vector<int> ids;
        const int first = sim.GetGeomList()[0]->GetId();
        for (const auto& arbiter : sim.GetArbiterList()) {
            ids.push_back(arbiter->GetGeomA()->GetId() - first);
            ids.push_back(arbiter->GetGeomB()->GetId() - first);
        }
        return ids;
    };
    for (int step = 0; step < 40; ++step) {
        for (const auto& world : worlds) {
            world->Update(0.01f);
        }
        for (size_t i = 1; i < std::size(worlds); ++i) {
            ASSERT_EQ(pairs(*worlds[i]), pairs(*worlds[0])) << "step " << step;
            for (size_t g = 0; g < recorders[0].size(); ++g) {
                ASSERT_EQ(recorders[i][g]->events.size(), recorders[0][g]->events.size()) << "step " << step;
            }
            ASSERT_EQ(WorldFingerprint(*worlds[i]), WorldFingerprint(*worlds[0])) << "step " << step;
        }
    }
    EXPECT_GT(worlds[0]->GetArbiterList().Count(), 1000);
}

// What the program's code saw during a step, in the order it ran.
struct Log {
    std::vector<float> values;
};

// A body listener that records where another body is when it is told: the position pass must
// tell it in list order, with the bodies before it moved and those after it not yet.
class Watcher : public TBodyEventListener {
public:
    Watcher(Log& log, std::shared_ptr<TBody> watched) : _log(log), _watched(std::move(watched)) {}
    void BodyChanged(const Vector2& position, float) override
    {
        _log.values.push_back(position.X);
        _log.values.push_back(_watched->GetPosition().X);
    }

private:
    Log& _log;
    std::shared_ptr<TBody> _watched;
};

// The program's code during a step, and worlds that take the step's serial paths.
TEST_F(WorkerCountTest, ListenersAreToldInOneThreadOrderAndSeeTheSameWorld)
{
    const struct {
        const char* name;
        std::function<void(TPhysicsSimulator&, Log&, std::vector<std::shared_ptr<TObject>>&)> equip;
    } cases[] = {
        {"collision listeners that move other bodies and turn collisions off",
         [](TPhysicsSimulator& sim, Log& log, std::vector<std::shared_ptr<TObject>>& keep) {
             const TGeomList& geoms = sim.GetGeomList();
             for (int i = 3; i < geoms.Count(); i += 97) {
                 auto recorder = std::make_shared<CollisionRecorder>();
                 TGeom* own = geoms[i].get();
                 TBody* pushed = geoms[(i * 7) % geoms.Count()]->GetBody().get();
                 TGeom* muted = geoms[(i * 13) % geoms.Count()].get();
                 const int firstId = geoms[0]->GetId();  // ids count on from world to world
                 recorder->hook = [&log, own, pushed, muted, firstId](TCollisionEventArgs& args) {
                     log.values.push_back(static_cast<float>(own->GetId() - firstId));
                     log.values.push_back(static_cast<float>(args.geom2->GetId() - firstId));
                     log.values.push_back(args.geom2->GetBody()->GetPosition().Y);
                     const Vector2 p = pushed->GetPosition();
                     pushed->SetPosition(Vector2(p.X, p.Y - 0.5f));
                     muted->SetCollisionEnabled(muted->GetCollisionEnabled() != 0 ? 0 : 1);
                 };
                 geoms[i]->AddCollisionEventListener(recorder);
                 keep.push_back(recorder);
             }
         }},
        {"body listeners that read other bodies",
         [](TPhysicsSimulator& sim, Log& log, std::vector<std::shared_ptr<TObject>>& keep) {
             const TBodyList& bodies = sim.GetBodyList();
             for (int i = 10; i < bodies.Count(); i += 150) {
                 auto watcher = std::make_shared<Watcher>(log, bodies[bodies.Count() - 1 - i]);
                 bodies[i]->updateHandler.Add(watcher);
                 keep.push_back(watcher);
             }
         }},
        {"a geometry moved onto another body (two bodies move it)",
         [](TPhysicsSimulator& sim, Log&, std::vector<std::shared_ptr<TObject>>&) {
             sim.GetGeomList()[500]->SetBody(sim.GetBodyList()[900]);
         }},
        {"a body at NaN (its box sorts by value, not by key)",
         [](TPhysicsSimulator& sim, Log&, std::vector<std::shared_ptr<TObject>>&) {
             sim.GetBodyList()[700]->SetPosition(Vector2(std::numeric_limits<float>::quiet_NaN(), 300));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log logs[2];
        std::vector<std::shared_ptr<TObject>> keep;
        std::shared_ptr<TPhysicsSimulator> worlds[2] = {MakeCrowd(), MakeCrowd()};
        worlds[1]->SetWorkerCount(4);
        for (int w = 0; w < 2; ++w) {
            worlds[w]->Update(0.01f);  // the geometries join the lists
            c.equip(*worlds[w], logs[w], keep);
        }
        for (int step = 0; step < 60; ++step) {
            for (const auto& world : worlds) {
                world->Update(0.01f);
            }
            ASSERT_EQ(WorldFingerprint(*worlds[1]), WorldFingerprint(*worlds[0])) << "step " << step;
            ASSERT_EQ(logs[1].values, logs[0].values) << "step " << step;
        }
    }
}

// An embedder's scheduler, here without threads: it runs the pieces last first, so a result
// that depended on the order of the pieces would differ from the one-thread world.
class BackwardsScheduler : public ITaskScheduler {
public:
    void ParallelFor(ITaskRange& range, int count, int minBatch) override
    {
        ++calls;
        const int batch = std::max(1, minBatch);
        pending.clear();
        for (int begin = 0; begin < count; begin += batch) {
            pending.push_back({begin, std::min(count, begin + batch)});
        }
        _range = &range;
    }
    void Wait() override
    {
        for (auto piece = pending.rbegin(); piece != pending.rend(); ++piece) {
            _range->Run(piece->first, piece->second);
        }
        pending.clear();
    }
    int calls = 0;
    std::vector<std::pair<int, int>> pending;

private:
    ITaskRange* _range = nullptr;
};

TEST_F(WorkerCountTest, AnEmbeddersSchedulerRunsTheParallelPhasesWithTheSameResult)
{
    auto reference = MakeCrowd();
    auto embedded = MakeCrowd();
    auto scheduler = std::make_shared<BackwardsScheduler>();
    embedded->SetTaskScheduler(scheduler);
    embedded->SetWorkerCount(3);
    for (int step = 0; step < 60; ++step) {
        reference->Update(0.01f);
        embedded->Update(0.01f);
        ASSERT_EQ(WorldFingerprint(*embedded), WorldFingerprint(*reference)) << "step " << step;
    }
    EXPECT_GT(scheduler->calls, 60 * 3);  // several phases a step went through it

    // With one worker the scheduler is not asked.
    const int calls = scheduler->calls;
    embedded->SetWorkerCount(1);
    embedded->Update(0.01f);
    EXPECT_EQ(scheduler->calls, calls);
}

TEST_F(WorkerCountTest, AStepWithWorkersAllocatesNothingOnceWarm)
{
    // The crowd settling on the floor still grows the arbiter pool now and then, with any count;
    // workers add nothing to that. The pyramid at rest allocates nothing at all.
    long long oneWorker = -1;
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        auto crowd = MakeCrowd();
        crowd->SetWorkerCount(workers);
        Step(*crowd, 250);
        long long before = AllocationCount();
        Step(*crowd, 60);
        const long long allocations = AllocationCount() - before;
        if (workers == 1) {
            oneWorker = allocations;
        }
        EXPECT_EQ(allocations, oneWorker);

        auto pyramid = MakePyramidScene().sim;
        pyramid->SetWorkerCount(workers);
        Step(*pyramid, 400);
        before = AllocationCount();
        Step(*pyramid, 50);
        EXPECT_EQ(AllocationCount() - before, 0);
    }
}

TEST(ThreadPoolTest, RunsEveryIndexOnceAndPassesOnAPiecesException)
{
    if (!TThreadPool::IsAvailable()) {
        GTEST_SKIP() << "built without threads";
    }
    EXPECT_EQ(TThreadPool::Create(1), nullptr);
    auto pool = TThreadPool::Create(4);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetWorkerCount(), 4);
    std::vector<int> runs(10007, 0);
    for (int round = 0; round < 200; ++round) {
        const int count = round % 2 == 0 ? static_cast<int>(runs.size()) : 37;
        auto mark = [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                ++runs[static_cast<size_t>(i)];
            }
        };
        TTaskRange<decltype(mark)> range(mark);
        pool->ParallelFor(range, count, 16);
        pool->Wait();
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i], i < 37 ? 200 : 100) << "index " << i;
    }

    std::atomic<int> ran{0};
    auto failing = [&](int begin, int end) {
        ran += end - begin;
        if (begin == 0) {
            throw std::runtime_error("piece failed");
        }
    };
    TTaskRange<decltype(failing)> range(failing);
    pool->ParallelFor(range, 1000, 10);
    EXPECT_THROW(pool->Wait(), std::runtime_error);
    EXPECT_EQ(ran.load(), 1000);  // the other pieces still ran
    pool->ParallelFor(range, 0, 10);
    pool->Wait();  // and the pool goes on
}

TEST(ThreadPoolTest, ThreadsSleepBetweenSteps)
{
    if (!TThreadPool::IsAvailable()) {
        GTEST_SKIP() << "built without threads";
    }
    InitializeEngine();
    auto sim = MakeCrowd();
    sim->SetWorkerCount(4);
    Step(*sim, 5);
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double before = cpu();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Three spinning threads would burn 0.6 s of processor time meanwhile.
    EXPECT_LT(cpu() - before, 0.05);
}

}  // namespace
}  // namespace velmoor::test
