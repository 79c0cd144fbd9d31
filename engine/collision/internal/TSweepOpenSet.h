#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmoor {

// The intervals open during one sweep of the selective-sweep broad phase.
//
// Open intervals are kept in groups of the same filtering signature (collision categories and
// collides-with set). Two groups whose signatures cannot want each other never pair, so a new
// interval is tested only against the groups it could pair with; the hits are then handed out in
// the order their intervals opened, exactly as one list walked front to back would give them.
// Worlds with many signatures fall back to a single group.
class TSweepOpenSet {
public:
    static constexpr int kMaxGroups = 8;

    // Forgets the signatures; then Group() is asked once per wrapper, in wrapper order.
    void BeginGrouping();
    // The group of a signature (0 for every signature once there are too many).
    int Group(int categories, int collidesWith);
    // Returns false when there were too many signatures: then every wrapper belongs to group 0,
    // including those given another group before the signatures ran over.
    bool EndGrouping();

    // Empties the set for a sweep over wrappers 0 .. wrapperCount - 1.
    void Reset(size_t wrapperCount);
    // The same, touching only the wrappers the last sweep left open when the count is unchanged
    // (a set that sweeps one stretch of many stubs, every step).
    void Restart(size_t wrapperCount);
    // Takes the groups of another set (a set that sweeps one stretch of the stubs in parallel).
    void CopyGroupingFrom(const TSweepOpenSet& other);
    // The most slots a group has held at once since the set was made.
    size_t GetPeak() const { return _peak; }
    // Room for `room` slots in every group and as many hits, so that sweeps within it allocate
    // nothing.
    void Reserve(size_t room);
    void Open(int wrapper, int group, float minf, float maxf);
    void Close(int wrapper);

    // Calls visit(wrapper) for every open interval whose extent overlaps [minf, maxf] and whose
    // group may pair with `group`, in the order the intervals opened.
    template <typename Visit>
    void ForEachOverlap(int group, float minf, float maxf, Visit&& visit)
    {
        _hits.clear();
        int groupsHit = 0;
        for (int g = 0; g < _groupCount; ++g) {
            if (_mayPair[static_cast<size_t>(group * kMaxGroups + g)]) {
                const size_t before = _hits.size();
                _Scan(_groups[static_cast<size_t>(g)], minf, maxf);
                groupsHit += _hits.size() > before ? 1 : 0;
            }
        }
        if (groupsHit > 1) {
            _SortHitsByOpening();
        }
        for (const Hit& hit : _hits) {
            visit(hit.wrapper);
        }
    }

private:
    struct Hit {
        uint32_t sequence;
        int wrapper;
    };
    // One group's open intervals in opening order, as parallel arrays; a closed interval keeps
    // its slot with an empty extent until the group is compacted.
    struct OpenGroup {
        std::vector<float> minf;
        std::vector<float> maxf;
        std::vector<int> wrapper;
        std::vector<uint32_t> sequence;
        int closed = 0;
    };

    void _Scan(const OpenGroup& group, float minf, float maxf);
    void _SortHitsByOpening();
    void _Compact(OpenGroup& group);

    int _groupCount = 0;
    bool _merged = false;
    int _categories[kMaxGroups] = {};
    int _collidesWith[kMaxGroups] = {};
    bool _mayPair[kMaxGroups * kMaxGroups] = {};
    OpenGroup _groups[kMaxGroups];
    std::vector<int> _openGroup;  // per wrapper: its group while open, else -1
    std::vector<int> _openSlot;   // per wrapper: its slot in that group
    std::vector<Hit> _hits;
    uint32_t _nextSequence = 0;
    size_t _peak = 0;
};

// Open and Close run once per stub of every sweep: inline.
inline void TSweepOpenSet::Open(int wrapper, int group, float minf, float maxf)
{
    OpenGroup& g = _groups[static_cast<size_t>(group)];
    _openGroup[static_cast<size_t>(wrapper)] = group;
    _openSlot[static_cast<size_t>(wrapper)] = static_cast<int>(g.wrapper.size());
    g.minf.push_back(minf);
    g.maxf.push_back(maxf);
    g.wrapper.push_back(wrapper);
    g.sequence.push_back(_nextSequence++);
    _peak = g.wrapper.size() > _peak ? g.wrapper.size() : _peak;
}

inline void TSweepOpenSet::Close(int wrapper)
{
    const int group = _openGroup[static_cast<size_t>(wrapper)];
    if (group < 0) {
        return;
    }
    _openGroup[static_cast<size_t>(wrapper)] = -1;
    OpenGroup& g = _groups[static_cast<size_t>(group)];
    const size_t slot = static_cast<size_t>(_openSlot[static_cast<size_t>(wrapper)]);
    // An empty extent overlaps nothing, so the slot drops out of the overlap test at once.
    g.minf[slot] = std::numeric_limits<float>::infinity();
    g.maxf[slot] = -std::numeric_limits<float>::infinity();
    g.wrapper[slot] = -1;
    ++g.closed;
    if (g.closed > 16 && g.closed * 2 > static_cast<int>(g.wrapper.size())) {
        _Compact(g);
    }
}

}  // namespace velmoor
