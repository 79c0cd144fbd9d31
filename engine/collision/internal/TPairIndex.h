#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmoor {

// A set of geometry pairs, keyed by both ids in full. Open addressing with linear probing in one
// contiguous table that only grows, so a set that has reached its working size never allocates.
class TPairIndex {
public:
    static uint64_t Key(int idA, int idB)
    {
        const uint32_t lo = static_cast<uint32_t>(idA < idB ? idA : idB);
        const uint32_t hi = static_cast<uint32_t>(idA < idB ? idB : idA);
        return (static_cast<uint64_t>(lo) << 32) | hi;
    }

    bool Contains(uint64_t key) const
    {
        if (_count == 0) {
            return false;
        }
        for (size_t i = _Slot(key);; i = (i + 1) & _mask) {
            if (!_used[i]) return false;
            if (_keys[i] == key) return true;
        }
    }
    // Returns false when the key was already present.
    bool Insert(uint64_t key)
    {
        if ((_count + 1) * 2 > _keys.size()) {
            _Grow();
        }
        size_t i = _Slot(key);
        for (; _used[i]; i = (i + 1) & _mask) {
            if (_keys[i] == key) return false;
        }
        _used[i] = 1;
        _keys[i] = key;
        ++_count;
        return true;
    }
    void Erase(uint64_t key)
    {
        if (_count == 0) return;
        size_t i = _Slot(key);
        for (; _used[i]; i = (i + 1) & _mask) {
            if (_keys[i] == key) break;
        }
        if (!_used[i]) return;
        // Backward-shift deletion keeps every probe chain unbroken without tombstones.
        size_t hole = i;
        for (size_t j = (hole + 1) & _mask; _used[j]; j = (j + 1) & _mask) {
            const size_t home = _Slot(_keys[j]);
            const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                _keys[hole] = _keys[j];
                _used[hole] = 1;
                _used[j] = 0;
                hole = j;
            }
        }
        _used[hole] = 0;
        --_count;
    }
    void Clear()
    {
        std::fill(_used.begin(), _used.end(), 0);
        _count = 0;
    }
    size_t Size() const { return _count; }

private:
    size_t _Slot(uint64_t key) const
    {
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & _mask;
    }
    void _Grow()
    {
        std::vector<uint64_t> oldKeys;
        std::vector<uint8_t> oldUsed;
        oldKeys.swap(_keys);
        oldUsed.swap(_used);
        const size_t capacity = oldKeys.empty() ? 64 : oldKeys.size() * 2;
        _keys.assign(capacity, 0);
        _used.assign(capacity, 0);
        _mask = capacity - 1;
        _count = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldUsed[i]) Insert(oldKeys[i]);
        }
    }

    std::vector<uint64_t> _keys;
    std::vector<uint8_t> _used;
    size_t _mask = 0;
    size_t _count = 0;
};

}  // namespace velmoor
