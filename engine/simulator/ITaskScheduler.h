#pragma once

namespace velmoor {

/// Work over a range of indices that a task scheduler runs in pieces; the pieces of one range
/// are independent of each other.
class ITaskRange {
public:
    virtual ~ITaskRange() = default;
    /// Does the work for the indices [begin, end). Called from any thread, once for each index.
    virtual void Run(int begin, int end) = 0;
};

/// Runs the parallel phases of a step. The simulator's default is a pool of std::thread workers;
/// an embedder with a job system of its own implements these two calls over it. The step calls
/// ParallelFor and then Wait, from the thread that called Update, and never nests them.
class ITaskScheduler {
public:
    virtual ~ITaskScheduler() = default;
    /// Starts range.Run over [0, count) in pieces of at least minBatch indices (fewer only for
    /// the last piece); the calling thread may run pieces itself, here or in Wait.
    virtual void ParallelFor(ITaskRange& range, int count, int minBatch) = 0;
    /// Returns when every piece of the last ParallelFor has run.
    virtual void Wait() = 0;
};

/// An ITaskRange over a callable taking (begin, end): lives on the caller's stack, allocates nothing.
template <typename Function>
class TTaskRange final : public ITaskRange {
public:
    /// A range that calls `function`, which must outlive it.
    explicit TTaskRange(Function& function) : _function(function) {}
    /// Calls the function with (begin, end).
    void Run(int begin, int end) override { _function(begin, end); }

private:
    Function& _function;
};

}  // namespace velmoor
