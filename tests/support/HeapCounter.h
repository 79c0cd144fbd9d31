#pragma once

#include <cstddef>

namespace velmoor::test {

// What the test program's global operator new has handed out (it is replaced in
// HeapCounter.cpp): the number of allocations so far, and the bytes held by the allocations not
// yet deleted. Tests use them to prove that a step or a frame allocates nothing and that memory
// stays flat.
long long AllocationCount();
std::size_t BytesInUse();

}  // namespace velmoor::test
