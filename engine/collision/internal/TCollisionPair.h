#pragma once

#include <cstdint>

#include "engine/collision/internal/TPairIndex.h"
#include "engine/dynamics/TGeom.h"
#include "engine/math/TObject.h"

namespace velmoor {

// Two geometries, the one with the smaller id first. Pairs are ordered by (smaller id, larger
// id); the key holds both ids in full, so geometries with large ids never share a key.
class TCollisionPair : public TObject {
public:
    static TCollisionPair Create(TGeom* a, TGeom* b)
    {
        TCollisionPair pair;
        const bool aFirst = TGeom::LessThan(*a, *b);
        pair.geom1 = aFirst ? a : b;
        pair.geom2 = aFirst ? b : a;
        pair._key = TPairIndex::Key(pair.geom1->GetId(), pair.geom2->GetId());
        return pair;
    }

    uint64_t GetHashCode() const { return _key; }
    // Negative, zero or positive as this pair's key is below, equal to or above the other's.
    int Compare(const TObject& other) const override
    {
        const auto* pair = dynamic_cast<const TCollisionPair*>(&other);
        if (pair == nullptr) {
            return TObject::Compare(other);
        }
        return _key < pair->_key ? -1 : (_key > pair->_key ? 1 : 0);
    }

    TGeom* geom1 = nullptr;
    TGeom* geom2 = nullptr;

private:
    uint64_t _key = 0;
};

}  // namespace velmoor
