#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmoor {

class TGeom;

// The geometries whose box or filtering data may have changed since a broad phase last read them.
// A geometry attached to a queue enters it once, under its slot (the broad phase's index of it):
// a refitted box is handed over with it (the broad phase takes it from here, without reading the
// geometry), while a filtering change, a new body or a box handed out to change marks the slot for
// a full read of the geometry. Entering is conservative: an unchanged geometry costs a comparison.
class TGeomChangeQueue {
public:
    enum Mark : uint8_t { kNone = 0, kBox = 1, kFull = 2 };

    // Attaches the geometry under `slot`; the geometry enters the queue from its next change.
    void Attach(TGeom& geom, int slot);
    // Detaches the geometry if it is attached to this queue.
    void Detach(TGeom& geom) const;
    void SetSlot(TGeom& geom, int slot) const;
    // Room for `count` slots, so that entering never allocates during a step.
    void Resize(size_t count)
    {
        _marks.resize(count, kNone);
        _boxes.resize(count * 4, 0.0f);
        _slots.reserve(count);
    }

    void MarkFull(int slot)
    {
        uint8_t& mark = _marks[static_cast<size_t>(slot)];
        if (mark == kNone) {
            _slots.push_back(slot);
        }
        mark = kFull;
    }
    void PushBox(int slot, float minX, float minY, float maxX, float maxY)
    {
        float* box = &_boxes[static_cast<size_t>(slot) * 4];
        box[0] = minX;
        box[1] = maxX;
        box[2] = minY;
        box[3] = maxY;
        uint8_t& mark = _marks[static_cast<size_t>(slot)];
        if (mark == kNone) {
            _slots.push_back(slot);
            mark = kBox;
        }
    }

    const std::vector<int>& GetSlots() const { return _slots; }
    Mark GetMark(int slot) const { return static_cast<Mark>(_marks[static_cast<size_t>(slot)]); }
    // The box last handed over for the slot: x begin, x end, y begin, y end.
    const float* GetBox(int slot) const { return &_boxes[static_cast<size_t>(slot) * 4]; }
    // Forgets every entry (the broad phase has read what it needed).
    void Clear()
    {
        for (const int slot : _slots) {
            _marks[static_cast<size_t>(slot)] = kNone;
        }
        _slots.clear();
    }

private:
    std::vector<int> _slots;
    std::vector<uint8_t> _marks;  // per slot
    std::vector<float> _boxes;    // per slot, four values
};

}  // namespace velmoor
