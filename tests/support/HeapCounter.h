#pragma once

#include "bench/HeapCounter.h"

namespace velmoor::test {

// The tests count with the benchmark's heap counter.
using heap::AllocationCount;
using heap::LiveAllocations;
using heap::BytesInUse;

}  // namespace velmoor::test
