#pragma once

#include <memory>

#include "bench/BenchHarness.h"

namespace velmoor::bench {

// Every joint kind and every spring, and a wave-driven pool with floating bodies whose entries
// and exits make waves.
std::unique_ptr<BenchWorld> MakeJointsWorld();

}  // namespace velmoor::bench
