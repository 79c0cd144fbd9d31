/*
 * Turns filtering signatures into at most eight group numbers and a table of which groups may
 * pair, then keeps each group's open intervals in parallel arrays for the overlap scan. Grouping
 * has to be finished, or copied from another set, before a sweep queries the table. A sweep starts
 * from Reset or Restart; after that, the per-wrapper group and slot arrays lead a closing wrapper
 * to its entry. Scans append to one shared hit list, which is put back into opening order when
 * several groups contributed.
 */
#include "engine/collision/internal/TSweepOpenSet.h"

#include <algorithm>
#include <iterator>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmoor {

void TSweepOpenSet::BeginGrouping()
{
    _groupCount = 0;
    _merged = false;
}

int TSweepOpenSet::Group(int categories, int collidesWith)
{
    if (_merged) {
        return 0;
    }
    for (int g = 0; g < _groupCount; ++g) {
        if (_categories[g] == categories && _collidesWith[g] == collidesWith) {
            return g;
        }
    }
    if (_groupCount == kMaxGroups) {
        _merged = true;  // too many signatures: one group for all, tested against everything
        // With a count of 1, ForEachOverlap scans group 0 alone, so an interval opened under an
        // earlier nonzero number would be missed.
        _groupCount = 1;
        return 0;
    }
    _categories[_groupCount] = categories;
    _collidesWith[_groupCount] = collidesWith;
    return _groupCount++;
}

bool TSweepOpenSet::EndGrouping()
{
    for (int a = 0; a < kMaxGroups; ++a) {
        for (int b = 0; b < kMaxGroups; ++b) {
            // One direction is enough: categories 1 and 2 with collides-with sets 2 and 0 still
            // pair, through the second group's categories. Entries at or past _groupCount may be
            // left from an earlier grouping, so the next line masks them out.
            const bool want = (_categories[a] & _collidesWith[b]) != 0 || (_categories[b] & _collidesWith[a]) != 0;
            _mayPair[static_cast<size_t>(a * kMaxGroups + b)] = _merged || (a < _groupCount && b < _groupCount && want);
        }
    }
    return !_merged;
}

void TSweepOpenSet::CopyGroupingFrom(const TSweepOpenSet& other)
{
    _groupCount = other._groupCount;
    _merged = other._merged;
    std::copy(std::begin(other._categories), std::end(other._categories), std::begin(_categories));
    std::copy(std::begin(other._collidesWith), std::end(other._collidesWith), std::begin(_collidesWith));
    std::copy(std::begin(other._mayPair), std::end(other._mayPair), std::begin(_mayPair));
}

void TSweepOpenSet::Reset(size_t wrapperCount)
{
    for (OpenGroup& group : _groups) {
        group.minf.clear();
        group.maxf.clear();
        group.wrapper.clear();
        group.sequence.clear();
        group.closed = 0;
    }
    _openGroup.assign(wrapperCount, -1);
    // Old slots may stay, because Close reads a slot only after finding a group that is not -1.
    _openSlot.resize(wrapperCount);
    _nextSequence = 0;
}

void TSweepOpenSet::Restart(size_t wrapperCount)
{
    if (_openGroup.size() != wrapperCount) {
        Reset(wrapperCount);
        return;
    }
    // A closed interval's wrapper is -1 already; only those still open are marked.
    for (OpenGroup& group : _groups) {
        for (const int wrapper : group.wrapper) {
            if (wrapper >= 0) {
                _openGroup[static_cast<size_t>(wrapper)] = -1;
            }
        }
        group.minf.clear();
        group.maxf.clear();
        group.wrapper.clear();
        group.sequence.clear();
        group.closed = 0;
    }
    _nextSequence = 0;
}

void TSweepOpenSet::Reserve(size_t room)
{
    for (OpenGroup& group : _groups) {
        if (group.wrapper.capacity() < room) {
            group.minf.reserve(room);
            group.maxf.reserve(room);
            group.wrapper.reserve(room);
            group.sequence.reserve(room);
        }
    }
    if (_hits.capacity() < room) {
        _hits.reserve(room);
    }
}

void TSweepOpenSet::_Compact(OpenGroup& g)
{
    // Slots move down in place and keep their order, so sequences stay ascending within the group.
    // Wrappers 5, -1, 7 become 5, 7, and _openSlot[7] changes from 2 to 1 so that Close still
    // finds it.
    size_t kept = 0;
    for (size_t i = 0; i < g.wrapper.size(); ++i) {
        const int open = g.wrapper[i];
        if (open >= 0) {
            _openSlot[static_cast<size_t>(open)] = static_cast<int>(kept);
            g.minf[kept] = g.minf[i];
            g.maxf[kept] = g.maxf[i];
            g.wrapper[kept] = open;
            g.sequence[kept] = g.sequence[i];
            ++kept;
        }
    }
    g.minf.resize(kept);
    g.maxf.resize(kept);
    g.wrapper.resize(kept);
    g.sequence.resize(kept);
    g.closed = 0;
}

void TSweepOpenSet::_Scan(const OpenGroup& g, float minf, float maxf)
{
    const float* openMin = g.minf.data();
    const float* openMax = g.maxf.data();
    const size_t count = g.wrapper.size();
    size_t slot = 0;
#if defined(__SSE2__)
    // Four intervals at a time; the rare hits are taken in slot order.
    const __m128 wMin = _mm_set1_ps(minf);
    const __m128 wMax = _mm_set1_ps(maxf);
    for (; slot + 4 <= count; slot += 4) {
        const __m128 overlap = _mm_and_ps(_mm_cmple_ps(wMin, _mm_loadu_ps(openMax + slot)),
                                          _mm_cmple_ps(_mm_loadu_ps(openMin + slot), wMax));
        // Clearing the lowest set bit each round visits slots in ascending order: mask 1010 in
        // binary gives slot + 1, then slot + 3.
        for (int hits = _mm_movemask_ps(overlap); hits != 0; hits &= hits - 1) {
            const size_t i = slot + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
            _hits.push_back(Hit{g.sequence[i], g.wrapper[i]});
        }
    }
#endif
    // Takes what the blocks of four leave, such as slots 8 and 9 of 10, or every slot without
    // SSE2. Touching extents count as overlapping.
    for (; slot < count; ++slot) {
        if (minf <= openMax[slot] && openMin[slot] <= maxf) {
            _hits.push_back(Hit{g.sequence[slot], g.wrapper[slot]});
        }
    }
}

void TSweepOpenSet::_SortHitsByOpening()
{
    // Each group's hits arrive already ascending, so keys move only past hits of earlier groups:
    // 2, 7, 3 becomes 2, 3, 7.
    for (size_t i = 1; i < _hits.size(); ++i) {
        const Hit key = _hits[i];
        size_t j = i;
        while (j > 0 && _hits[j - 1].sequence > key.sequence) {
            _hits[j] = _hits[j - 1];
            --j;
        }
        _hits[j] = key;
    }
}

}  // namespace velmoor
