#pragma once

#include <cstddef>

namespace velmoor::demo::test {

// What the program's global operator new has handed out (replaced in HeapCounter.cpp): the
// number of allocations so far, and the bytes held by the allocations not yet deleted.
std::size_t HeapAllocations();
std::size_t HeapBytesInUse();

}  // namespace velmoor::demo::test
