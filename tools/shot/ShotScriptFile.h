#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoor::shot {

// One action line of a script file, with its line number (from 1).
struct ShotScriptLine {
    int32_t number = 0;
    std::string text;
};

// Reads a script file (velmoor-shot --script FILE; velmoor-demos --record writes them): one
// action a line, written as after --at (STEP:ACTION). Blank lines and lines whose first
// non-blank character is '#' are skipped; blanks around a line and a carriage return at its end
// are dropped. Throws ShotArgumentError when the file cannot be read.
std::vector<ShotScriptLine> ReadShotScriptFile(const std::string& path);

}  // namespace velmoor::shot
