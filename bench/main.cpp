// velmoor-bench: steps the demo worlds with the engine and prints one line of figures per scene.
#include "bench/HeapCounter.h"
#include "bench/BenchHarness.h"
#include "bench/VelmoorScenes.h"
#include "engine/simulator/EngineStartup.h"

int main(int argc, char** argv)
{
    velmoor::InitializeEngine();
    return velmoor::bench::RunBenchmark(argc, argv, "velmoor", velmoor::bench::VelmoorSceneNames(),
                                        velmoor::bench::MakeVelmoorWorld, velmoor::heap::AllocationCount);
}
