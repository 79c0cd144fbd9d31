/*
 * Keeps the arbiters twice: in a vector, in the order they were added, and as pair keys made from
 * the two geometry ids. Add, Clear and both removals change the two together, because ProposePair
 * goes by the index alone when it decides whether a pair needs an arbiter. The removals compact
 * the vector in one forward pass, which keeps its order.
 */
#include "engine/collision/TArbiterList.h"

#include "engine/collision/internal/TArbiterPool.h"
#include "engine/collision/internal/TContactPool.h"
#include "engine/collision/internal/TPairIndex.h"
#include "engine/dynamics/TGeom.h"

namespace velmoor {

static_assert(sizeof(TPairIndex) <= 64 && alignof(TPairIndex) <= 8, "TArbiterList::_pairsStorage is too small");

TArbiterList::TArbiterList() { new (_pairsStorage) TPairIndex(); }

// The index was built by placement new in raw bytes, so its destructor has to be called by hand.
TArbiterList::~TArbiterList() { _Pairs().~TPairIndex(); }

bool TArbiterList::ContainsPair(int idA, int idB) const { return _Pairs().Contains(TPairIndex::Key(idA, idB)); }

uint64_t TArbiterList::_KeyOf(const TArbiter& arbiter)
{
    return TPairIndex::Key(arbiter.geometryA->GetId(), arbiter.geometryB->GetId());
}

void TArbiterList::Clear()
{
    _list.clear();
    _Pairs().Clear();
}

void TArbiterList::Add(std::shared_ptr<TArbiter> arbiter)
{
    // The key is taken first: after the move the pointer is empty.
    _Pairs().Insert(_KeyOf(*arbiter));
    _list.push_back(std::move(arbiter));
}

int TArbiterList::Contains(const TArbiter& arbiter) const { return _Pairs().Contains(_KeyOf(arbiter)) ? 1 : 0; }

void TArbiterList::RemoveContactCountEqualsZero(TArbiterPool& pool)
{
    size_t kept = 0;
    size_t i = 0;
    while (i < _list.size()) {
        if (_list[i]->GetContactCount() != 0) {
            if (kept != i) {
                _list[kept] = std::move(_list[i]);
            }
            ++kept;
            ++i;
            continue;
        }
        TArbiter& arbiter = *_list[i];
        _Pairs().Erase(_KeyOf(arbiter));
        // Copied before the arbiter goes to the pool, as the exit notice still needs the pair.
        TGeom* geomA = arbiter.geometryA;
        TGeom* geomB = arbiter.geometryB;
        pool.Free(std::move(_list[i]));
        ++i;
        if (geomA->GetCollisionEventListenerCount() != 0) {
            // Exit listeners may walk the list: close the gap first, so that they see exactly the
            // arbiters still in it.
            const auto first = _list.begin() + static_cast<std::ptrdiff_t>(kept);
            // With P, Q, R and only Q without contacts, kept is 1 and i is 2: the erase leaves P,
            // R and the walk goes on at 1, now R.
            _list.erase(first, first + static_cast<std::ptrdiff_t>(i - kept));
            i = kept;
            geomA->OnCollisionExit(geomA, geomB);
        }
    }
    _list.resize(kept);
}

void TArbiterList::RemoveArbitersOf(const TGeom* geom, TArbiterPool& arbiterPool, TContactPool& contactPool)
{
    size_t kept = 0;
    for (size_t i = 0; i < _list.size(); ++i) {
        TArbiter& arbiter = *_list[i];
        if (arbiter.geometryA != geom && arbiter.geometryB != geom) {
            if (kept != i) {
                _list[kept] = std::move(_list[i]);
            }
            ++kept;
            continue;
        }
        // Reset nulls the geometries the key is read from and clears the contact lists, so both
        // steps come before it.
        _Pairs().Erase(_KeyOf(arbiter));
        arbiter.ReleaseContacts(contactPool);
        arbiter.Reset();
        arbiterPool.Free(std::move(_list[i]));
    }
    _list.resize(kept);
}

}  // namespace velmoor
