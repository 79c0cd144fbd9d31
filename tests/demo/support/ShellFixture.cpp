/*
 * Counts each load of the fake demo screen and gives it a new simulator without gravity.
 */
#include "support/ShellFixture.h"

#include "engine/math/Vector2.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo::test {

void FakeDemoScreen::Load()
{
    ++loads;
    physics = TPhysicsSimulator::Create(Vector2(0.0f, 0.0f));
}

}  // namespace velmoor::demo::test
