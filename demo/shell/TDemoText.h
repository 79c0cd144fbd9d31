#pragma once

#include <span>

namespace velmoor::demo {

// What the pause screen shows over a demo: its title and its description, line by line. Each
// screen keeps its text as a constant table in its source file.
struct TDemoText {
    const char* title = "";
    std::span<const char* const> details;
};

}  // namespace velmoor::demo
