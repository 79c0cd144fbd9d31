// velmoor-bench: steps the demo worlds with the engine and prints one line of figures per scene.
#include "bench/BenchHarness.h"
#include "bench/VelmoorScenes.h"
#include "engine/simulator/EngineStartup.h"
#include "tools/support/HeapCounter.h"

int main(int argc, char** argv)
{
    velmoor::InitializeEngine();
    return velmoor::bench::RunBenchmark(argc, argv, "velmoor", velmoor::bench::VelmoorSceneNames(),
                                        velmoor::bench::MakeVelmoorWorld, velmoor::heap::AllocationCount);
}
