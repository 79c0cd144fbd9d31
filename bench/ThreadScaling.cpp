// velmoor-thread-scaling: how much slower each thread's own work gets on this machine when other
// threads work at the same time. Each thread walks an array of its own (nothing shared), reading
// and writing one float per 64-byte line, as the engine's parallel phases walk their bodies; the
// program prints the time per line for 1, 2, 4 and 8 threads at three array sizes, and its ratio
// to one thread. A ratio of 1 means the cores do not slow each other; the worker threads' gain in
// velmoor-bench cannot exceed the thread count divided by it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct alignas(64) Line {
    float value[16];
};

// Nanoseconds per line, averaged over the threads, with `threads` threads at once.
double NanosecondsPerLine(int threads, size_t bytes)
{
    const size_t lines = std::max<size_t>(1, bytes / sizeof(Line));
    const int passes = static_cast<int>(std::max<size_t>(4, (size_t{64} << 20) / bytes));
    std::vector<double> perThread(static_cast<size_t>(threads));
    std::atomic<int> ready{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            std::vector<Line> data(lines);
            for (Line& line : data) {
                line.value[0] = 1.0f;
            }
            ++ready;
            while (ready.load() < threads) {
            }
            float sum = 0.0f;
            const auto start = std::chrono::steady_clock::now();
            for (int pass = 0; pass < passes; ++pass) {
                for (Line& line : data) {
                    sum += line.value[0];
                    line.value[1] = sum;
                }
            }
            const auto stop = std::chrono::steady_clock::now();
            perThread[static_cast<size_t>(t)] =
                std::chrono::duration<double, std::nano>(stop - start).count() / (static_cast<double>(passes) * lines);
            if (sum == 0.5f) {
                std::printf(" ");  // keeps the loop's result alive
            }
        });
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    double total = 0.0;
    for (const double value : perThread) {
        total += value;
    }
    return total / threads;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::fprintf(stderr, "Usage: %s\n(no options; pin it with taskset as the benchmark runs)\n", argv[0]);
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("cores=%u\n", cores);
    for (const size_t bytes : {size_t{256} << 10, size_t{2} << 20, size_t{8} << 20}) {
        const double one = NanosecondsPerLine(1, bytes);
        for (const int threads : {1, 2, 4, 8}) {
            if (threads > static_cast<int>(cores)) {
                break;
            }
            const double ns = threads == 1 ? one : NanosecondsPerLine(threads, bytes);
            std::printf("bytes_per_thread=%zu threads=%d ns_per_line=%.2f ratio_to_one=%.2f\n", bytes, threads, ns,
                        ns / one);
        }
    }
    return 0;
}
