#pragma once

#include <vector>

#include "engine/collision/internal/TCollisionPair.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;

// The set of pairs whose widened boxes overlap, in key order. Kept as one sorted array: a walk in
// key order is a walk of the array, and once the array has reached its working size, adding and
// removing pairs moves elements within it and allocates nothing.
class TCollisionPairDictionary : public TObject {
public:
    void RemovePair(TGeom& a, TGeom& b);
    // Inserts the pair unless it is present already.
    void AddPair(TGeom& a, TGeom& b);
    bool ContainsPair(const TGeom& a, const TGeom& b) const;
    const std::vector<TCollisionPair>& Keys() const { return _map; }
    int Count() const { return static_cast<int>(_map.size()); }
    void Clear() { _map.clear(); }

private:
    std::vector<TCollisionPair> _map;  // ascending by key, no two alike

    std::vector<TCollisionPair>::iterator _LowerBound(uint64_t key);
};

}  // namespace velmoor
