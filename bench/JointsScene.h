#pragma once

#include <memory>

#include "bench/VelmoorBenchWorld.h"

namespace velmoor::bench {

// Every joint kind and every spring, and a wave-driven pool with floating bodies whose entries
// and exits make waves.
std::unique_ptr<VelmoorBenchWorld> MakeJointsWorld();

}  // namespace velmoor::bench
