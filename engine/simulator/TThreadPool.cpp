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
// the pieces of its own stretch from the front, so that the same indices go to the same thread
// job after job and their data stays in that core's cache, and then helps with the others'
// stretches from their back. Each stretch's cursor packs the job's tag and the stretch's range
// still to hand out, [front, back); the caller writes the job's fields while every cursor is
// closed (an empty range), then opens them. A thread claims a piece by a compare-and-swap on a
// cursor, so a thread that read the fields of another job fails its claim: no piece ever runs
// with the wrong range.
struct TThreadPool::State {
    // A cursor: tag in bits 63..48, front in bits 47..24, back in bits 23..0.
    static constexpr int kIndexBits = 24;
    static constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;
    static uint64_t Pack(uint32_t tag, uint64_t front, uint64_t back)
    {
        return (static_cast<uint64_t>(tag & 0xffffu) << 48) | (front << kIndexBits) | back;
    }
    static int Front(uint64_t cursor) { return static_cast<int>((cursor >> kIndexBits) & kIndexMask); }
    static int Back(uint64_t cursor) { return static_cast<int>(cursor & kIndexMask); }

    struct alignas(64) Cursor {
        std::atomic<uint64_t> value{0};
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

    // Claims and runs pieces of one stretch, from its front (its owner) or from its back.
    void RunStretch(std::atomic<uint64_t>& cursor, bool fromFront)
    {
        uint64_t claim = cursor.load();
        for (;;) {
            const int front = Front(claim);
            const int back = Back(claim);
            if (front >= back) {
                return;  // nothing left (or closed)
            }
            ITaskRange* const job = range.load();
            const int total = count.load();
            const int size = std::min(batch.load(), back - front);
            const int begin = fromFront ? front : back - size;
            const uint64_t rest = fromFront ? Pack(static_cast<uint32_t>(claim >> 48), static_cast<uint64_t>(front + size),
                                                   static_cast<uint64_t>(back))
                                            : Pack(static_cast<uint32_t>(claim >> 48), static_cast<uint64_t>(front),
                                                   static_cast<uint64_t>(back - size));
            if (!cursor.compare_exchange_weak(claim, rest)) {
                continue;  // another thread claimed first, or another job began: read again
            }
            try {
                job->Run(begin, begin + size);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!error) {
                    error = std::current_exception();
                }
            }
            if (finished.fetch_add(size) + size == total) {
                finished.notify_one();  // the caller may sleep in Wait
            }
            claim = cursor.load();
        }
    }

    void RunPieces(size_t self)
    {
        const size_t stretches = cursors.size();
        for (size_t turn = 0; turn < stretches; ++turn) {
            RunStretch(cursors[(self + turn) % stretches].value, turn == 0);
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
    if (static_cast<uint64_t>(total) > State::kIndexMask) {
        s.count.store(0);  // Wait has nothing to wait for
        s.finished.store(0);
        range.Run(0, total);  // more indices than a cursor holds: here, in one piece
        return;
    }
    // About four pieces per stretch evens out pieces of unequal cost (and threads held up).
    const int share = (total + workers * 4 - 1) / (workers * 4);
    s.range.store(&range);
    s.count.store(total);
    s.batch.store(std::max({1, minBatch, share}));
    s.finished.store(0);
    const uint32_t tag = s.tag.load() + 1;
    for (size_t stretch = 0; stretch < s.cursors.size(); ++stretch) {
        // Open: the stretch's range, in this job.
        s.cursors[stretch].value.store(State::Pack(tag, static_cast<uint64_t>(s.StretchBegin(total, stretch)),
                                                   static_cast<uint64_t>(s.StretchBegin(total, stretch + 1))));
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
        cursor.value.store(State::Pack(s.tag.load(), 0, 0));  // closed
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
