#pragma once

#include <memory>

#include "engine/simulator/ITaskScheduler.h"

namespace velmoor {

/// The simulator's default task scheduler: threads beside the caller, which runs pieces too.
/// Between jobs the threads spin for a moment and then sleep, so an idle simulator costs no core;
/// while the pool is busy (a step under way) they spin up to 2 ms, so the jobs of one step do not
/// wait for threads to wake. Built without threads (the CMake option VELMOOR_WITH_THREADS off), Create
/// gives null and the step runs every phase on the calling thread, with the same results.
class TThreadPool : public ITaskScheduler {
public:
    /// A pool with `workers` threads in all, the caller included (so workers - 1 are started);
    /// null when the engine was built without threads or workers is below 2.
    static std::unique_ptr<TThreadPool> Create(int workers);
    /// Stops and joins the threads.
    ~TThreadPool() override;
    TThreadPool(const TThreadPool&) = delete;
    TThreadPool& operator=(const TThreadPool&) = delete;

    /// Hands the range's pieces to the threads (see ITaskScheduler).
    void ParallelFor(ITaskRange& range, int count, int minBatch) override;
    /// Runs pieces on the calling thread too, and returns when all have run; rethrows the first
    /// exception a piece threw.
    void Wait() override;
    /// Marks the start (true) or end (false) of a run of jobs, such as a step: starting wakes
    /// the sleeping threads, so that they are ready for the first job.
    void SetBusy(bool busy);
    /// The threads in all, the caller included.
    int GetWorkerCount() const;
    /// Whether this build has the pool (VELMOOR_WITH_THREADS).
    static bool IsAvailable();

private:
    struct State;
    explicit TThreadPool(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

}  // namespace velmoor
