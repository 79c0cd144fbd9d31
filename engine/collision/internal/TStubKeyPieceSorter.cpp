#include "engine/collision/internal/TStubKeyPieceSorter.h"

#include <algorithm>

namespace velmoor {

void TStubKeyPieceSorter::Prepare(size_t keys, int pieces, bool fromScratch)
{
    _fromScratch = fromScratch;
    _sorted.resize(keys);
    if (_scratch.capacity() < keys) {
        _scratch.reserve(keys);  // a merge never holds more: the steps after need no room
    }
    _pieces.resize(static_cast<size_t>(std::max(1, pieces)));
    const size_t count = _pieces.size();
    for (size_t p = 0; p < count; ++p) {
        _pieces[p].begin = keys * p / count;
        _pieces[p].end = keys * (p + 1) / count;
    }
}

void TStubKeyPieceSorter::Join()
{
    // Left to right: [0, piece's begin) is sorted when a piece joins it.
    for (size_t p = 1; p < _pieces.size(); ++p) {
        _MergeAt(0, _pieces[p].begin, _pieces[p].end);
    }
}

void TStubKeyPieceSorter::_MergeAt(size_t begin, size_t middle, size_t end)
{
    uint64_t* keys = _sorted.data();
    if (middle == begin || middle == end || keys[middle - 1] < keys[middle]) {
        return;  // already in order
    }
    // Only the left keys above the right's first and the right keys below the left's last move;
    // both are short runs at the edge, found by galloping from it.
    const uint64_t rightFirst = keys[middle];
    const uint64_t leftLast = keys[middle - 1];
    size_t step = 1;
    size_t low = middle - 1;  // keys[low] > rightFirst
    while (low > begin) {
        const size_t probe = low - std::min(step, low - begin);
        if (keys[probe] < rightFirst) {
            low = std::upper_bound(keys + probe + 1, keys + low, rightFirst) - keys;
            break;
        }
        low = probe;
        step *= 2;
    }
    step = 1;
    size_t high = middle + 1;  // keys[high - 1] < leftLast
    while (high < end) {
        const size_t probe = high + std::min(step, end - high) - 1;
        if (keys[probe] > leftLast) {
            high = std::lower_bound(keys + high, keys + probe, leftLast) - keys;
            break;
        }
        high = probe + 1;
        step *= 2;
    }
    // Merge [low, middle) with [middle, high): the left side goes aside, and the merge writes
    // from the front, never past what it has still to read of the right side.
    _scratch.assign(keys + low, keys + middle);
    const uint64_t* left = _scratch.data();
    const uint64_t* leftEnd = left + _scratch.size();
    size_t right = middle;
    size_t out = low;
    while (left != leftEnd && right != high) {
        keys[out++] = *left < keys[right] ? *left++ : keys[right++];
    }
    while (left != leftEnd) {
        keys[out++] = *left++;
    }
}

void TStubKeyPieceSorter::FinishPiece(const std::vector<uint64_t>& keys, int piece)
{
    Piece& range = _pieces[static_cast<size_t>(piece)];
    const uint64_t* previous = keys.data();
    uint64_t* sorted = _sorted.data();
    uint64_t sum = 0;
    for (size_t i = range.begin; i < range.end; ++i) {
        const uint64_t key = sorted[i];
        const uint64_t wrapper = previous[key & TStubKey::kWrapperMask] & TStubKey::kWrapperMask;
        sorted[i] = (key & ~TStubKey::kWrapperMask) | wrapper;
        sum += static_cast<uint64_t>(i) & (static_cast<uint64_t>(TStubKey::End(key)) - 1u);
    }
    range.beginPositionSum = sum;
}

uint64_t TStubKeyPieceSorter::TakeSorted(std::vector<uint64_t>& keys)
{
    keys.swap(_sorted);
    uint64_t sum = 0;
    for (const Piece& piece : _pieces) {
        sum += piece.beginPositionSum;
    }
    return sum;
}

}  // namespace velmoor
