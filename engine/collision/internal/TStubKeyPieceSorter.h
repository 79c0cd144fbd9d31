#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/collision/internal/TStubKey.h"
#include "engine/collision/internal/TStubKeySorter.h"

namespace velmoor {

// Sorts one axis's stub keys in pieces that several threads work on at once, with exactly the
// result of TStubKeySorter (the stable sort by value and end flag, which is unique).
//
// Each key is rewritten with its new value and, in place of its wrapper, its place in the
// previous order, into an array of the sorter's own: whole keys then sort stably by themselves,
// and the old array is left as it was (it tells the wrappers back, and it is still there for a
// sort by the float values when a value is NaN). The pieces are contiguous stretches of the
// previous order, each sorted on its own; the keys that moved across a piece's edge are then
// merged where neighbouring pieces overlap, which for keys that move little is a few keys at
// each edge. Finally each piece puts the wrappers back and adds up its begin positions.
//
// The steps: Prepare (one thread), SortPiece for every piece (any threads), Join (one thread),
// FinishPiece for every piece (any threads), TakeSorted (one thread). Arrays keep their room.
class TStubKeyPieceSorter {
public:
    // Room for `keys` keys in `pieces` pieces (pieces >= 1). `fromScratch`: the previous order is
    // not close to the new one (see TStubKeySorter::ForgetOrder), so each piece is sorted from
    // scratch.
    void Prepare(size_t keys, int pieces, bool fromScratch);
    int GetPieceCount() const { return static_cast<int>(_pieces.size()); }

    // Rewrites and sorts piece `piece` of `keys` (the previous order); valueOf(wrapper, end) →
    // float. Returns false when a value is NaN (the whole sort then does not apply).
    template <typename ValueOf>
    bool SortPiece(const std::vector<uint64_t>& keys, int piece, ValueOf&& valueOf);
    // Merges the sorted pieces into one order.
    void Join();
    // Gives piece `piece` of the order its wrappers back from `keys` (the previous order).
    void FinishPiece(const std::vector<uint64_t>& keys, int piece);
    // Swaps the sorted keys into `keys`; returns the sum of the begin stubs' positions.
    uint64_t TakeSorted(std::vector<uint64_t>& keys);

private:
    static constexpr size_t kPrefetchDistance = 16;
    // Each piece's range and sum on a cache line of its own: the pieces' threads write them.
    struct alignas(64) Piece {
        size_t begin = 0;
        size_t end = 0;
        uint64_t beginPositionSum = 0;
    };
    // Merges the sorted runs [begin, middle) and [middle, end) of _sorted where they overlap.
    void _MergeAt(size_t begin, size_t middle, size_t end);

    std::vector<uint64_t> _sorted;
    std::vector<uint64_t> _scratch;  // the left side of a merge
    std::vector<Piece> _pieces;
    bool _fromScratch = false;
};

template <typename ValueOf>
bool TStubKeyPieceSorter::SortPiece(const std::vector<uint64_t>& keys, int piece, ValueOf&& valueOf)
{
    const Piece& range = _pieces[static_cast<size_t>(piece)];
    const uint64_t* from = keys.data();
    uint64_t* to = _sorted.data();
    bool finite = true;
    for (size_t i = range.begin; i < range.end; ++i) {
        if constexpr (requires { valueOf.Prefetch(0u); }) {
            if (i + kPrefetchDistance < range.end) {
                valueOf.Prefetch(static_cast<uint32_t>(TStubKey::Wrapper(from[i + kPrefetchDistance])));
            }
        }
        const uint64_t key = from[i];
        const uint32_t end = TStubKey::End(key);
        const float value = valueOf(static_cast<uint32_t>(TStubKey::Wrapper(key)), end);
        finite = finite && value == value;
        to[i] = TStubKey::Make(value, end, static_cast<uint32_t>(i));
    }
    if (finite && _fromScratch) {
        std::sort(to + range.begin, to + range.end);
    } else if (finite) {
        TStubKeySorter::SortWholeKeys(to + range.begin, range.end - range.begin);
    }
    return finite;
}

}  // namespace velmoor
