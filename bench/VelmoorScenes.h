#pragma once

// The benchmark worlds built with the engine's public API, the way the demo screens build them.

#include <memory>
#include <string>
#include <vector>

#include "bench/VelmoorBenchWorld.h"

namespace velmoor::bench {

// The scenes velmoor-bench knows, in their default order.
const std::vector<std::string>& VelmoorSceneNames();

// Builds the named scene; throws std::invalid_argument for an unknown name.
std::unique_ptr<VelmoorBenchWorld> MakeVelmoorWorld(const std::string& scene);

}  // namespace velmoor::bench
