#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmoor {

class TGeom;

// What a broad phase needs to know of the geometries' changes, without reading them each step.
// Attached geometries write their refitted boxes straight into its box array (one slot each, the
// broad phase's index of the geometry; the broad phase sweeps those values) and it notes whether
// any value differed. A filtering change, a new body or a box handed out to change marks the slot
// for a full read of the geometry. Marking is conservative: an unchanged geometry costs a
// comparison.
class TGeomChangeQueue {
public:
    // Attaches the geometry under `slot`; the geometry enters the queue from its next change.
    void Attach(TGeom& geom, int slot);
    // Detaches the geometry if it is attached to this queue.
    void Detach(TGeom& geom) const;
    void SetSlot(TGeom& geom, int slot) const;
    // Room for `count` slots, so that entering never allocates during a step.
    void Resize(size_t count)
    {
        _marks.resize(count, 0);
        _boxes.resize(count * 4, 0.0f);
        _slots.reserve(count);
    }

    void MarkFull(int slot)
    {
        uint8_t& mark = _marks[static_cast<size_t>(slot)];
        if (mark == 0) {
            mark = 1;
            _slots.push_back(slot);
        }
    }
    void PushBox(int slot, float minX, float minY, float maxX, float maxY)
    {
        float* box = &_boxes[static_cast<size_t>(slot) * 4];
        // != is true for NaN, so a NaN box always counts as changed. Bodies may move in parallel,
        // each geometry into its own slot; the flag only ever turns true (the same result in any
        // order), and it is written once, not by every geometry that changed.
        const bool changed = minX != box[0] || maxX != box[1] || minY != box[2] || maxY != box[3];
        if (changed && !_boxChanged.load(std::memory_order_relaxed)) {
            _boxChanged.store(true, std::memory_order_relaxed);
        }
        box[0] = minX;
        box[1] = maxX;
        box[2] = minY;
        box[3] = maxY;
    }

    // The slots marked for a full read, each once.
    const std::vector<int>& GetFullSlots() const { return _slots; }
    // Whether a pushed box differed from the one before since the last Clear.
    bool AnyBoxChanged() const { return _boxChanged.load(std::memory_order_relaxed); }
    // Per slot its box as x begin, x end, y begin, y end.
    float* GetBoxes() { return _boxes.data(); }
    const float* GetBoxes() const { return _boxes.data(); }
    // Forgets the marks and the changes (the broad phase has read what it needed).
    void Clear()
    {
        for (const int slot : _slots) {
            _marks[static_cast<size_t>(slot)] = 0;
        }
        _slots.clear();
        _boxChanged.store(false, std::memory_order_relaxed);
    }

private:
    std::vector<int> _slots;
    std::vector<uint8_t> _marks;  // per slot: marked for a full read
    std::vector<float> _boxes;    // per slot, four values
    std::atomic<bool> _boxChanged{false};
};

}  // namespace velmoor
