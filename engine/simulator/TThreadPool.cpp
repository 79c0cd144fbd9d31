#include "engine/simulator/TThreadPool.h"

#if VELMOOR_WITH_THREADS

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmoor {

namespace {

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// How long a thread looks for the next job before it sleeps. While busy (inside a step) long
// enough to bridge the serial parts of a step, which a wake-up of several microseconds per job
// would slow down; otherwise a moment, so that the threads sleep between the steps of a program
// that waits for its next frame.
constexpr std::chrono::microseconds kBusySpinTime(2000);
constexpr std::chrono::microseconds kIdleSpinTime(50);

// Spins until done() or spinTime() has passed (read again as it spins); whether done() came true.
template <typename SpinTime, typename Done>
bool SpinUntil(SpinTime&& spinTime, Done&& done)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done()) {
                return true;
            }
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() - start > spinTime()) {
            return false;
        }
    }
}

}  // namespace

// One job at a time, cut into one stretch per thread (the caller is thread 0): a thread runs
// the pieces of its own stretch first, so that the same indices go to the same thread job after
// job and their data stays in that core's cache, and then helps with the others' stretches.
// Each stretch's cursor holds the job's tag (high half) and the next index to hand out (low
// half); the caller writes the job's fields while every cursor is closed (its index at the top),
// then opens them. A thread claims a piece by a compare-and-swap on a cursor, so a thread that
// read the fields of another job fails its claim: no piece ever runs with the wrong range.
struct TThreadPool::State {
    static constexpr uint64_t kClosed = 0xffffffffull;

    struct alignas(64) Cursor {
        std::atomic<uint64_t> value{kClosed};
    };

    explicit State(int workers) : cursors(static_cast<size_t>(workers)) {}

    std::vector<std::thread> threads;
    std::vector<Cursor> cursors;  // one per thread
    std::mutex mutex;  // guards `error`
    std::atomic<ITaskRange*> range{nullptr};
    std::atomic<int> count{0};
    std::atomic<int> batch{1};
    std::atomic<int> finished{0};   // indices run in the current job
    std::atomic<int> sleepers{0};   // threads asleep on `signal`
    std::atomic<uint32_t> tag{0};   // the current job's number
    std::atomic<bool> stop{false};
    // Bumped by every event a sleeping thread waits for (a job, a rouse, stop). Threads sleep on
    // it with atomic wait, without a lock: a preempted thread never holds one the caller needs.
    std::atomic<uint32_t> signal{0};
    std::atomic<bool> busy{false};  // a step is under way: spin long between jobs
    std::atomic<uint32_t> rouse{0}; // counts the SetBusy(true) calls, which wake sleeping threads
    std::exception_ptr error;       // the first exception a piece threw (guarded by mutex)

    int StretchBegin(int total, size_t stretch) const
    {
        return static_cast<int>(static_cast<int64_t>(total) * static_cast<int64_t>(stretch) /
                                static_cast<int64_t>(cursors.size()));
    }

    void RunPieces(size_t self)
    {
        const size_t stretches = cursors.size();
        for (size_t turn = 0; turn < stretches; ++turn) {
            const size_t stretch = (self + turn) % stretches;
            std::atomic<uint64_t>& cursor = cursors[stretch].value;
            uint64_t claim = cursor.load();
            for (;;) {
                const uint32_t begin = static_cast<uint32_t>(claim);
                ITaskRange* const job = range.load();
                const int total = count.load();
                const int size = batch.load();
                const int last = StretchBegin(total, stretch + 1);
                if (begin >= static_cast<uint32_t>(last)) {
                    break;  // nothing left in this stretch (or closed)
                }
                if (!cursor.compare_exchange_weak(claim, claim + static_cast<uint64_t>(size))) {
                    continue;  // another thread claimed first, or another job began: read again
                }
                const int end = std::min(last, static_cast<int>(begin) + size);
                try {
                    job->Run(static_cast<int>(begin), end);
                } catch (...) {
                    const std::lock_guard<std::mutex> lock(mutex);
                    if (!error) {
                        error = std::current_exception();
                    }
                }
                if (finished.fetch_add(end - static_cast<int>(begin)) + (end - static_cast<int>(begin)) == total) {
                    finished.notify_one();  // the caller may sleep in Wait
                }
                claim = cursor.load();
            }
        }
    }

    void Work(size_t self)
    {
        uint32_t seen = 0;
        uint32_t roused = 0;
        for (;;) {
            const auto ready = [&] {
                return stop.load(std::memory_order_relaxed) || tag.load() != seen || rouse.load() != roused;
            };
            const auto spinTime = [&] { return busy.load(std::memory_order_relaxed) ? kBusySpinTime : kIdleSpinTime; };
            if (!SpinUntil(spinTime, ready)) {
                sleepers.fetch_add(1);
                for (;;) {
                    const uint32_t before = signal.load();
                    if (ready()) {
                        break;
                    }
                    signal.wait(before);  // returns at once if an event came after `before`
                }
                sleepers.fetch_sub(1);
            }
            if (stop.load()) {
                return;
            }
            roused = rouse.load();
            if (tag.load() != seen) {
                seen = tag.load();
                RunPieces(self);
            }
        }
    }
};

std::unique_ptr<TThreadPool> TThreadPool::Create(int workers)
{
    if (workers < 2) {
        return nullptr;
    }
    auto state = std::make_unique<State>(workers);
    State& s = *state;
    std::unique_ptr<TThreadPool> pool(new TThreadPool(std::move(state)));
    s.threads.reserve(static_cast<size_t>(workers - 1));
    for (int i = 1; i < workers; ++i) {
        s.threads.emplace_back([&s, i] { s.Work(static_cast<size_t>(i)); });
    }
    return pool;
}

TThreadPool::TThreadPool(std::unique_ptr<State> state) : _state(std::move(state)) {}

TThreadPool::~TThreadPool()
{
    _state->stop.store(true);
    _state->signal.fetch_add(1);
    _state->signal.notify_all();
    for (std::thread& thread : _state->threads) {
        thread.join();
    }
}

void TThreadPool::ParallelFor(ITaskRange& range, int count, int minBatch)
{
    State& s = *_state;
    const int workers = GetWorkerCount();
    const int total = count > 0 ? count : 0;
    // About four pieces per stretch evens out pieces of unequal cost (and threads held up).
    const int share = (total + workers * 4 - 1) / (workers * 4);
    s.range.store(&range);
    s.count.store(total);
    s.batch.store(std::max({1, minBatch, share}));
    s.finished.store(0);
    const uint32_t tag = s.tag.load() + 1;
    for (size_t stretch = 0; stretch < s.cursors.size(); ++stretch) {
        // Open: the stretch's first index, in this job.
        s.cursors[stretch].value.store((static_cast<uint64_t>(tag) << 32) |
                                       static_cast<uint64_t>(s.StretchBegin(total, stretch)));
    }
    s.tag.store(tag);
    s.signal.fetch_add(1);
    if (s.sleepers.load() > 0) {
        s.signal.notify_all();
    }
}

void TThreadPool::Wait()
{
    State& s = *_state;
    s.RunPieces(0);
    const int total = s.count.load();
    if (!SpinUntil([] { return kBusySpinTime; }, [&] { return s.finished.load() == total; })) {
        for (int done = s.finished.load(); done != total; done = s.finished.load()) {
            s.finished.wait(done);
        }
    }
    for (State::Cursor& cursor : s.cursors) {
        cursor.value.store((static_cast<uint64_t>(s.tag.load()) << 32) | State::kClosed);
    }
    std::exception_ptr error;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        std::swap(error, s.error);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void TThreadPool::SetBusy(bool busy)
{
    State& s = *_state;
    s.busy.store(busy);
    if (busy) {
        s.rouse.fetch_add(1);
        s.signal.fetch_add(1);
        if (s.sleepers.load() > 0) {
            s.signal.notify_all();
        }
    }
}

int TThreadPool::GetWorkerCount() const { return static_cast<int>(_state->threads.size()) + 1; }

bool TThreadPool::IsAvailable() { return true; }

}  // namespace velmoor

#else  // built without threads: no pool

namespace velmoor {

struct TThreadPool::State {};

std::unique_ptr<TThreadPool> TThreadPool::Create(int) { return nullptr; }
TThreadPool::TThreadPool(std::unique_ptr<State> state) : _state(std::move(state)) {}
TThreadPool::~TThreadPool() = default;
void TThreadPool::ParallelFor(ITaskRange& range, int count, int) { range.Run(0, count); }
void TThreadPool::Wait() {}
void TThreadPool::SetBusy(bool) {}
int TThreadPool::GetWorkerCount() const { return 1; }
bool TThreadPool::IsAvailable() { return false; }

}  // namespace velmoor

#endif
