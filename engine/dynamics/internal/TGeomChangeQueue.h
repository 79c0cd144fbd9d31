#pragma once

#include <cstddef>
#include <vector>

namespace velmoor {

class TGeom;

// The geometries whose box or filtering data may have changed since a broad phase last read them.
// A geometry attached to a queue enters it once, under its slot (the broad phase's index of it),
// whenever its box is refitted or its filtering data is set; the broad phase reads only those
// again. Entering is conservative: a geometry that turns out unchanged costs one comparison.
class TGeomChangeQueue {
public:
    // Attaches the geometry under `slot`; the geometry enters the queue from its next change.
    void Attach(TGeom& geom, int slot);
    // Detaches the geometry if it is attached to this queue.
    void Detach(TGeom& geom) const;
    void SetSlot(TGeom& geom, int slot) const;
    // Lets the geometry enter the queue again (after the broad phase has read it).
    static void Unmark(TGeom& geom);
    // Room for every attached geometry at once, so that entering never allocates during a step.
    void Reserve(size_t count) { _slots.reserve(count); }
    const std::vector<int>& GetSlots() const { return _slots; }
    void Clear() { _slots.clear(); }
    void Push(int slot) { _slots.push_back(slot); }

private:
    std::vector<int> _slots;
};

}  // namespace velmoor
