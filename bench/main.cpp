// velmoor-bench: steps the demo worlds with the engine and prints one line of figures per scene.
#include "bench/BenchHarness.h"
#include "bench/VelmoorScenes.h"
#include "engine/simulator/EngineStartup.h"
#include "tools/support/HeapCounter.h"

int main(int argc, char** argv)
{
    using namespace velmoor;
    InitializeEngine();
    bench::SolverChoice solvers;
    solvers.names = {ContactSolverName(TContactSolverKind::Sequential), ContactSolverName(TContactSolverKind::Batched)};
    solvers.apply = [](bench::BenchWorld& world, const std::string& name) {
        static_cast<bench::VelmoorBenchWorld&>(world).SetContactSolver(*ContactSolverFromName(name));
    };
    return bench::RunBenchmark(argc, argv, "velmoor", bench::VelmoorSceneNames(), bench::MakeVelmoorWorld,
                               heap::AllocationCount, solvers);
}
