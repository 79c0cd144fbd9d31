#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/collision/internal/TStubKey.h"

namespace velmoor {

// Sorts one axis's stub keys (TStubKey) every step, starting from the order of the step before.
//
// The result is always that of a stable sort by value and end flag (TStubKey::SortsBefore): keys
// with the same value and flag keep their previous order. That result is unique, so the method
// may follow the work at hand:
// - When few keys changed places last time, an insertion sort (its branches are then predictable).
// - Otherwise a window sort: the last kWindow keys of the sorted part stay in registers, and each
//   new key sinks through them with compare-and-exchange steps that do not branch. The key that
//   leaves the window is final unless a later one belongs further back than the window reaches;
//   that one sinks the same way through the last keys in memory, and further step by step. This
//   sort compares whole keys (the wrapper index breaks ties), so runs of equal value and flag are
//   then put back into their previous order, which Refresh noted.
// - After ForgetOrder (and the first time), a merge sort from scratch.
// Scratch arrays keep their size between steps: sorting allocates nothing once they have grown
// (but for the sort from scratch, which comes only after keys were added).
class TStubKeySorter {
public:
    static constexpr size_t kWindow = 8;

    // Gives every key its new value, keeping the order: valueOf(wrapper, end) → float. Returns
    // false when a value is NaN (then Sort does not apply: NaN is in no order).
    template <typename ValueOf>
    bool Refresh(std::vector<uint64_t>& keys, ValueOf&& valueOf);
    // Sorts the keys of the last Refresh.
    void Sort(std::vector<uint64_t>& keys);
    // The keys' order is no longer close to theirs by value (keys were added at the end, each
    // world starts so): the next Sort sorts from scratch instead of moving keys into place one by
    // one, which would take time growing with the square of their number.
    void ForgetOrder() { _lastMoved = kUnknown; }
    // The sum of the positions of the begin stubs after the last Sort.
    uint64_t GetBeginPositionSum() const { return _beginPositionSum; }
    // The sum for any order of keys.
    static uint64_t BeginPositionSum(const std::vector<uint64_t>& keys);
    // Sorts keys by their whole value (unique keys: no ties), by the window sort when there are
    // enough of them to fill it.
    static void SortWholeKeys(uint64_t* keys, size_t count);

private:
    static constexpr size_t kUnknown = ~size_t{0};

    // Stable by TStubKey::SortsBefore; returns how many keys moved.
    static size_t _InsertionSort(uint64_t* keys, size_t count);
    // By whole keys, one at a time into place (for a few keys).
    static void _InsertWholeKeys(uint64_t* keys, size_t count);
    // By whole keys; returns how many keys moved past the last sorted one.
    static size_t _WindowSort(uint64_t* keys, size_t count);
    // Puts runs of equal value and flag back into their previous order; adds up the begin positions.
    void _RestoreTiesAndSum(uint64_t* keys, size_t count);
    // Puts keys[i] for i in [start, stop) that tie with keys[i - 1] into their previous order.
    void _RestoreTies(uint64_t* keys, size_t start, size_t stop) const;
    bool _UseWindow(size_t count) const
    {
        return count >= 4 * kWindow && _lastMoved != kUnknown && _lastMoved * 8 >= count;
    }
    static size_t _Slot(uint64_t key) { return static_cast<size_t>(TStubKey::Wrapper(key)) * 2 + TStubKey::End(key); }

    std::vector<uint32_t> _previousPosition;  // per stub (wrapper * 2 + end): its place before the sort
    size_t _lastMoved = kUnknown;
    uint64_t _beginPositionSum = 0;
};

template <typename ValueOf>
bool TStubKeySorter::Refresh(std::vector<uint64_t>& keys, ValueOf&& valueOf)
{
    const size_t count = keys.size();
    const bool notePositions = _UseWindow(count);
    _previousPosition.resize(count);  // sized with the keys, so that a change of method never allocates
    uint64_t* data = keys.data();
    uint32_t* previous = _previousPosition.data();
    bool finite = true;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t key = data[i];
        const uint32_t wrapper = static_cast<uint32_t>(TStubKey::Wrapper(key));
        const uint32_t end = TStubKey::End(key);
        const float value = valueOf(wrapper, end);
        finite = finite && value == value;
        data[i] = TStubKey::Make(value, end, wrapper);
        if (notePositions) {
            previous[_Slot(key)] = static_cast<uint32_t>(i);
        }
    }
    return finite;
}

}  // namespace velmoor
