#pragma once

#include "tools/support/HeapCounter.h"

namespace velmoor::test {

// The tests count with the heap counter of tools/support.
using heap::AllocationCount;
using heap::LiveAllocations;
using heap::BytesInUse;

}  // namespace velmoor::test
