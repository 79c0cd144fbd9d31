#pragma once

#include <cstddef>

namespace velmoor::demo::test {

// Counts calls of the global operator new in this test program (replaced in AllocationCounter.cpp).
std::size_t AllocationCount();

}  // namespace velmoor::demo::test
