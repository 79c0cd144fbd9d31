#pragma once

#include <cstddef>

namespace velmoor::heap {

// What the program's global operator new has handed out (it is replaced in HeapCounter.cpp,
// linked into the benchmark and the test programs): the number of allocations so far, and the
// bytes held by the allocations not yet deleted. They prove that a step or a frame allocates
// nothing and that memory stays flat.
long long AllocationCount();
std::size_t BytesInUse();

}  // namespace velmoor::heap
