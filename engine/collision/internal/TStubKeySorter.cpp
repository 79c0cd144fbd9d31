#include "engine/collision/internal/TStubKeySorter.h"

#include <algorithm>

namespace velmoor {

void TStubKeySorter::Sort(std::vector<uint64_t>& keys)
{
    const size_t count = keys.size();
    if (_lastMoved == kUnknown) {
        std::stable_sort(keys.begin(), keys.end(), TStubKey::SortsBefore);
        _lastMoved = count;  // as if every key moved: the window sort comes next
        _beginPositionSum = BeginPositionSum(keys);
        return;
    }
    if (_UseWindow(count)) {
        _lastMoved = _WindowSort(keys.data(), count);
        _RestoreTiesAndSum(keys.data(), count);
    } else {
        _lastMoved = _InsertionSort(keys.data(), count);
        _beginPositionSum = BeginPositionSum(keys);
    }
}

uint64_t TStubKeySorter::BeginPositionSum(const std::vector<uint64_t>& keys)
{
    uint64_t sum = 0;
    const size_t count = keys.size();
    for (size_t i = 0; i < count; ++i) {
        sum += static_cast<uint64_t>(i) & (static_cast<uint64_t>(TStubKey::End(keys[i])) - 1u);
    }
    return sum;
}

void TStubKeySorter::SortWholeKeys(uint64_t* keys, size_t count)
{
    if (count >= 4 * kWindow) {
        _WindowSort(keys, count);
    } else {
        _InsertWholeKeys(keys, count);
    }
}

void TStubKeySorter::_InsertWholeKeys(uint64_t* keys, size_t count)
{
    for (size_t i = 1; i < count; ++i) {
        const uint64_t key = keys[i];
        size_t j = i;
        while (j > 0 && key < keys[j - 1]) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = key;
    }
}

size_t TStubKeySorter::_InsertionSort(uint64_t* keys, size_t count)
{
    size_t moved = 0;
    for (size_t i = 1; i < count; ++i) {
        const uint64_t key = keys[i];
        if (!TStubKey::SortsBefore(key, keys[i - 1])) {
            continue;
        }
        size_t j = i;
        do {
            keys[j] = keys[j - 1];
            --j;
        } while (j > 0 && TStubKey::SortsBefore(key, keys[j - 1]));
        keys[j] = key;
        ++moved;
    }
    return moved;
}

size_t TStubKeySorter::_WindowSort(uint64_t* keys, size_t count)
{
    // keys[0 .. out) is sorted and final unless a later key is inserted into it; window[0 ..
    // kWindow) holds the sorted keys that follow, the largest last. Whole keys are unique.
    _InsertWholeKeys(keys, 2 * kWindow);
    uint64_t window[kWindow];
    for (size_t j = 0; j < kWindow; ++j) {
        window[j] = keys[kWindow + j];
    }
    size_t out = kWindow;
    uint64_t lastOut = keys[out - 1];
    size_t moved = 0;
    for (size_t i = 2 * kWindow; i < count; ++i) {
        // The new key sinks from the top of the window; the keys above its place move up one.
        // What comes out at the bottom is the smallest of the window and the key.
        uint64_t sinking = keys[i];
        moved += sinking < window[kWindow - 1] ? 1 : 0;
#pragma GCC unroll 16
        for (size_t j = kWindow; j-- > 0;) {
            const uint64_t held = window[j];
            const bool below = sinking < held;
            window[j] = below ? held : sinking;
            sinking = below ? sinking : held;
        }
        if (__builtin_expect(sinking < lastOut, 0)) {
            // It belongs further back than the window reaches: let it sink the same way through
            // the last kWindow keys in memory, then step by step if it has still further to go.
            uint64_t* last = keys + out - kWindow;
#pragma GCC unroll 16
            for (size_t j = kWindow; j-- > 0;) {
                const uint64_t held = last[j];
                const bool below = sinking < held;
                last[j + 1] = below ? held : sinking;
                sinking = below ? sinking : held;
            }
            size_t j = out - kWindow;
            while (j > 0 && sinking < keys[j - 1]) {
                keys[j] = keys[j - 1];
                --j;
            }
            keys[j] = sinking;
            lastOut = keys[out];
        } else {
            keys[out] = sinking;
            lastOut = sinking;
        }
        ++out;
    }
    for (size_t j = 0; j < kWindow; ++j) {
        keys[out + j] = window[j];
    }
    return moved;
}

void TStubKeySorter::_RestoreTiesAndSum(uint64_t* keys, size_t count)
{
    // Blocks of keys are checked for ties without branches (a tie leaves the difference of two
    // neighbours below bit 31, so that shifted down and minus one it has its top bit set); only
    // a block with a tie is walked key by key. Keys of one run share value and flag, so
    // reordering a run leaves the sum as it is.
    constexpr size_t kBlock = 32;
    uint64_t sum = 0;
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t stop = start + kBlock < count ? start + kBlock : count;
        uint64_t tied = 0;
        for (size_t i = start; i < stop; ++i) {
            sum += static_cast<uint64_t>(i) & (static_cast<uint64_t>(TStubKey::End(keys[i])) - 1u);
        }
        for (size_t i = start > 0 ? start : 1; i < stop; ++i) {
            tied |= ((keys[i] ^ keys[i - 1]) >> 31) - 1u;
        }
        if ((tied >> 63) != 0) {
            _RestoreTies(keys, start > 0 ? start : 1, stop);
        }
    }
    _beginPositionSum = sum;
}

void TStubKeySorter::_RestoreTies(uint64_t* keys, size_t start, size_t stop) const
{
    const uint32_t* previous = _previousPosition.data();
    for (size_t i = start; i < stop; ++i) {
        if (((keys[i] ^ keys[i - 1]) >> 31) != 0) {
            continue;
        }
        // keys[i] ties with keys[i - 1]: insert it among its run (which may begin in an earlier
        // block) by previous position.
        const uint64_t key = keys[i];
        const uint32_t position = previous[_Slot(key)];
        size_t j = i;
        while (j > 0 && ((key ^ keys[j - 1]) >> 31) == 0 && position < previous[_Slot(keys[j - 1])]) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = key;
    }
}

}  // namespace velmoor
