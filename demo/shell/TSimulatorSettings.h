#pragma once

#include "engine/simulator/TContactSolverKind.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

// Engine settings every demo screen gives its simulator when it creates it (TDemoScreen::LoadPhysics).
// The command lines of velmoor-demos and velmoor-shot set the class-wide current value before the
// first screen opens; the defaults are the engine's own, so a program that sets nothing runs as always.
struct TSimulatorSettings {
    TContactSolverKind contactSolver = TContactSolverKind::Sequential;  // --solver NAME
    int workerCount = 1;  // --workers N: threads a step may use (the same results with any count)

    // What the screens load with.
    static TSimulatorSettings current;

    void ApplyTo(TPhysicsSimulator& simulator) const
    {
        simulator.SetContactSolver(contactSolver);
        simulator.SetWorkerCount(workerCount);
    }
    bool operator==(const TSimulatorSettings&) const = default;
};

inline TSimulatorSettings TSimulatorSettings::current;

}  // namespace velmoor::demo
