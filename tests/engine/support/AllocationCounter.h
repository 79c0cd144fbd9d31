#pragma once

namespace velmoor::test {

// Number of heap allocations made through operator new since the program started.
long long AllocationCount();

}  // namespace velmoor::test
