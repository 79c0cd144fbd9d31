#pragma once

#include <cstdint>
#include <string>

namespace velmoor {
class TPhysicsSimulator;
}

// The world the program shows, and its fingerprint (engine/simulator/WorldFingerprint.h): two
// runs of the program end in the same world only if their fingerprints agree, which is how a
// replayed recording is checked against its run.
namespace velmoor::demo {

// The world the program shows: the simulator of the top-most screen that has one (a demo beneath
// its pause overlay counts), or null on the menu.
const TPhysicsSimulator* FindShownWorld();

// "the world after step N: fingerprint XXXXXXXXXXXXXXXX (B bodies)", or "no world after step N"
// on a screen without one.
std::string DescribeShownWorld(int32_t step);

}  // namespace velmoor::demo
