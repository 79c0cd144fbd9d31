/*
 * Hands borrowed contacts back to the pool before the list drops its pointers to them.
 */
#include "engine/collision/TContactList.h"

#include "engine/collision/internal/TContactPool.h"

namespace velmoor {

void TContactList::RemoveRange(int start, int count, TContactPool& pool)
{
    for (int i = start; i < start + count; ++i) {
        pool.Free(_list[static_cast<size_t>(i)]);
    }
    // Later contacts close the gap in order, so a sorted list stays sorted.
    _list.erase(_list.begin() + start, _list.begin() + start + count);
}

void TContactList::FreeAll(TContactPool& pool)
{
    for (TContact* contact : _list) {
        pool.Free(contact);
    }
    _list.clear();
}

}  // namespace velmoor
