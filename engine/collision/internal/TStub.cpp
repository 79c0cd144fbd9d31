/*
 * Gives sorting a three-way order over stubs; comparing one with any other kind of object throws
 * instead of returning an order.
 */
#include "engine/collision/internal/TStub.h"

#include "engine/math/TEngineError.h"

namespace velmoor {

int TStub::Compare(const TStub& other) const
{
    if (value < other.value) return -1;
    if (value > other.value) return 1;
    if (&other == this) return 0;
    return begin ? -1 : 1;
}

int TStub::Compare(const TObject&) const
{
    throw TEngineError("both objects must be of type 'TStub' to sort this list");
}

}  // namespace velmoor
