/*
 * Keeps the pairs in one array sorted by key; lookups, insertions and removals build the key from
 * the two ids and find its place by binary search.
 */
#include "engine/collision/internal/TCollisionPairDictionary.h"

#include <algorithm>

namespace velmoor {

// Gives the first pair whose key is not below the wanted one, or the end, so callers still compare
// keys. Among keys 3, 7 and 9, a search for 8 stops at 9.
std::vector<TCollisionPair>::iterator TCollisionPairDictionary::_LowerBound(uint64_t key)
{
    return std::lower_bound(_map.begin(), _map.end(), key,
                            [](const TCollisionPair& pair, uint64_t k) { return pair.GetHashCode() < k; });
}

void TCollisionPairDictionary::RemovePair(TGeom& a, TGeom& b)
{
    const uint64_t key = TPairIndex::Key(a.GetId(), b.GetId());
    auto it = _LowerBound(key);
    if (it != _map.end() && it->GetHashCode() == key) {
        _map.erase(it);
    }
}

void TCollisionPairDictionary::AddPair(TGeom& a, TGeom& b)
{
    const uint64_t key = TPairIndex::Key(a.GetId(), b.GetId());
    auto it = _LowerBound(key);
    if (it == _map.end() || it->GetHashCode() != key) {
        // Inserting before the found pair keeps the array ascending without another sort.
        _map.insert(it, TCollisionPair::Create(&a, &b));
    }
}

bool TCollisionPairDictionary::ContainsPair(const TGeom& a, const TGeom& b) const
{
    const uint64_t key = TPairIndex::Key(a.GetId(), b.GetId());
    auto it = std::lower_bound(_map.begin(), _map.end(), key,
                               [](const TCollisionPair& pair, uint64_t k) { return pair.GetHashCode() < k; });
    return it != _map.end() && it->GetHashCode() == key;
}

}  // namespace velmoor
