// The stub sorter must give exactly what a stable sort by value and end flag gives, from whatever
// order the keys had, whichever of its methods it picks, and so must the sort in pieces: each row
// steps a set of boxes through several value patterns and compares every step with
// std::stable_sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/collision/internal/TStubKey.h"
#include "engine/collision/internal/TStubKeyPieceSorter.h"
#include "engine/collision/internal/TStubKeySorter.h"

namespace velmoor {
namespace {

// A fixed pseudo-random number in [0, 1) for (wrapper, step).
float Noise(int wrapper, int step)
{
    uint32_t x = static_cast<uint32_t>(wrapper) * 2654435761u ^ static_cast<uint32_t>(step + 1) * 40503u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<float>(x >> 8) / 16777216.0f;
}

// The begin value of each wrapper per step; its end is begin + width, or the row's end pattern.
using Pattern = float (*)(int wrapper, int count, int step);

TEST(StubKeySorterTest, GivesTheStableOrderByValueAndEndFlag)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        int wrappers;
        float width;
        Pattern begin;
        Pattern end = nullptr;
    } cases[] = {
        {"empty", 0, 1.0f, [](int, int, int) { return 0.0f; }},
        {"one box", 1, 1.0f, [](int, int, int step) { return static_cast<float>(-step); }},
        {"all equal, zero width", 40, 0.0f, [](int, int, int) { return 3.0f; }},
        {"equal runs", 200, 0.0f, [](int w, int, int step) { return static_cast<float>((w * 7 + step) % 5); }},
        {"minus and plus zero", 50, 0.0f, [](int w, int, int step) { return (w + step) % 2 == 0 ? -0.0f : 0.0f; }},
        {"reversed every step", 120, 2.0f,
         [](int w, int n, int step) { return static_cast<float>(step % 2 == 0 ? w : n - w); }},
        {"reversed runs of nine", 150, 0.5f,
         [](int w, int, int step) { return static_cast<float>(w / 9 * 9 + (step % 2 == 0 ? w % 9 : 8 - w % 9)); }},
        {"one box jumps from end to end", 300, 3.0f,
         [](int w, int n, int step) {
             return w == step % n ? (step % 2 == 0 ? -1000.0f : 1000.0f) : static_cast<float>(w);
         }},
        {"small jitter", 400, 4.0f, [](int w, int, int step) { return static_cast<float>(w) + 3.0f * Noise(w, step); }},
        {"jitter on a coarse grid", 400, 2.0f,
         [](int w, int, int step) { return std::floor(static_cast<float>(w) * 0.25f + 6.0f * Noise(w, step)); }},
        {"still, then moving, then still", 300, 1.0f,
         [](int w, int, int step) {
             return static_cast<float>(w) + (step == 2 || step == 3 ? 40.0f * Noise(w, step) : 0.0f);
         }},
        // Reversed every step, with boxes k and k + 1 tied; at step 3 on either side of the first
        // 32-key boundary (ties are looked for block by block). Box 0 spans all.
        {"one tied pair across a block boundary", 40, 0.0f,
         [](int w, int n, int step) {
             const int k = 28 + step;
             const int u = w == k + 1 ? k : w;
             return w == 0 ? -1000.0f : static_cast<float>(step % 2 != 0 ? u : n - u);
         },
         [](int w, int n, int step) {
             const int k = 28 + step;
             const int u = w == k + 1 ? k : w;
             return w == 0 ? 1000.0f : static_cast<float>(step % 2 != 0 ? u : n - u) + 50.5f;
         }},
        {"ties while few move", 200, 0.0f,
         [](int w, int n, int step) {
             return std::floor(static_cast<float>(n - w) / 10.0f) - (w == step ? 1.0f : 0.0f);
         }},
        {"shuffled", 500, 10.0f, [](int w, int, int step) { return 1000.0f * Noise(w, step); }},
        {"infinities and extremes", 30, 0.0f,
         [](int w, int, int step) {
             const float values[] = {inf, -inf, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(), 0.0f, 1.0f};
             return values[(w + step) % 7];
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys as the collider appends them: per wrapper its begin, then its end.
        std::vector<uint64_t> keys;
        for (int w = 0; w < c.wrappers; ++w) {
            keys.push_back(TStubKey::Make(0.0f, 0, static_cast<uint32_t>(w)));
            keys.push_back(TStubKey::Make(0.0f, 1, static_cast<uint32_t>(w)));
        }
        TStubKeySorter sorter;
        for (int step = 0; step < 8; ++step) {
            SCOPED_TRACE(step);
            const auto valueOf = [&](uint32_t wrapper, uint32_t end) {
                const int w = static_cast<int>(wrapper);
                const float begin = c.begin(w, c.wrappers, step);
                if (end == 0) {
                    return begin;
                }
                return c.end != nullptr ? c.end(w, c.wrappers, step) : begin + c.width;
            };
            const std::vector<uint64_t> previous = keys;
            if (step == 5) {
                sorter.ForgetOrder();  // as when keys were added: a sort from scratch
            }
            ASSERT_TRUE(sorter.Refresh(keys, valueOf));
            std::vector<uint64_t> expected = keys;
            std::stable_sort(expected.begin(), expected.end(), TStubKey::SortsBefore);
            sorter.Sort(keys);
            ASSERT_EQ(keys, expected);
            EXPECT_EQ(sorter.GetBeginPositionSum(), TStubKeySorter::BeginPositionSum(keys));
            // The same order sorted in pieces (as with workers), from the same previous order.
            for (const int pieces : {1, 2, 3, 7}) {
                for (const bool fromScratch : {false, true}) {
                    SCOPED_TRACE(testing::Message() << pieces << " pieces" << (fromScratch ? ", from scratch" : ""));
                    TStubKeyPieceSorter pieceSorter;
                    pieceSorter.Prepare(previous.size(), pieces, fromScratch);
                    for (int piece = 0; piece < pieces; ++piece) {
                        ASSERT_TRUE(pieceSorter.SortPiece(previous, piece, valueOf));
                    }
                    pieceSorter.Join();
                    for (int piece = 0; piece < pieces; ++piece) {
                        pieceSorter.FinishPiece(previous, piece);
                    }
                    std::vector<uint64_t> inPieces = previous;
                    EXPECT_EQ(pieceSorter.TakeSorted(inPieces), TStubKeySorter::BeginPositionSum(expected));
                    ASSERT_EQ(inPieces, expected);
                }
            }
        }
    }
}

TEST(StubKeySorterTest, RefreshReportsNaN)
{
    std::vector<uint64_t> keys = {TStubKey::Make(0.0f, 0, 0), TStubKey::Make(0.0f, 1, 0)};
    TStubKeySorter sorter;
    EXPECT_TRUE(sorter.Refresh(keys, [](uint32_t, uint32_t end) { return end != 0 ? 2.0f : 1.0f; }));
    EXPECT_FALSE(sorter.Refresh(keys, [](uint32_t, uint32_t end) { return end != 0 ? std::nanf("") : 1.0f; }));

    // In pieces: the piece holding the NaN says so, and the keys are left as they were.
    const std::vector<uint64_t> before = keys;
    TStubKeyPieceSorter pieceSorter;
    pieceSorter.Prepare(keys.size(), 2, false);
    const auto valueOf = [](uint32_t, uint32_t end) { return end != 0 ? std::nanf("") : 1.0f; };
    EXPECT_TRUE(pieceSorter.SortPiece(keys, 0, valueOf));
    EXPECT_FALSE(pieceSorter.SortPiece(keys, 1, valueOf));
    EXPECT_EQ(keys, before);
}

}  // namespace
}  // namespace velmoor
