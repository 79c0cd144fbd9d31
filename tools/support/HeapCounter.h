#pragma once

#include <cstddef>

namespace velmoor::heap {

// What the program's global operator new has handed out (it is replaced in HeapCounter.cpp,
// linked into the benchmarks, the soak and the test programs): the number of allocations so
// far, the number not yet deleted, and the bytes they hold. They prove that a step or a frame allocates nothing
// and that memory stays flat. The bytes are the allocator's usable sizes, which for the same
// requests vary by a few bytes with the free blocks the allocator happens to reuse; the counts do
// not vary.
long long AllocationCount();
long long LiveAllocations();
std::size_t BytesInUse();

}  // namespace velmoor::heap
