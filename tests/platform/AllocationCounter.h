#pragma once

#include <cstddef>

namespace velmoor::platform::test {

// Counts calls of the global operator new in this test program (replaced in AllocationCounter.cpp).
std::size_t AllocationCount();

}  // namespace velmoor::platform::test
