#pragma once

#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

// Settings every demo screen gives its simulator when it creates it (TDemoScreen::LoadPhysics).
// The command lines of velmoor-demos and velmoor-shot set the current ones; the defaults are
// the simulator's own, so a program that sets nothing runs as always.
struct TSimulatorSettings {
    int workerCount = 1;  // --workers N: threads a step may use (the same results with any count)

    void ApplyTo(TPhysicsSimulator& simulator) const { simulator.SetWorkerCount(workerCount); }

    static TSimulatorSettings current;
};

inline TSimulatorSettings TSimulatorSettings::current{};

}  // namespace velmoor::demo
