#pragma once

namespace velmoor {

class TGeom;

// An ordered list of geometries (an interval's overlaps or candidates on one axis). Its nodes live
// in the TOverlapStore of that axis, which all the axis's lists share.
struct TOverlapList {
    // The store links and unlinks the nodes.
    friend class TOverlapStore;

    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

private:
    int _head = -1;
    int _tail = -1;
    int _count = 0;
};

}  // namespace velmoor
