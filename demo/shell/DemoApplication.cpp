/*
 * Start-up registers pictures, starts the engine and creates the shared colours before a TDemo is
 * constructed, initialised and run to its end.
 */
#include "demo/shell/DemoApplication.h"

#include "demo/drawing/TColor.h"
#include "demo/shell/TDemo.h"
#include "embedded/RegisterDemoPictures.h"
#include "engine/simulator/EngineStartup.h"

namespace velmoor::demo {

void StartApplication()
{
    embedded::RegisterDemoPictures();
    InitializeEngine();
    TColor::CreateSharedColors();
}

int RunApplication()
{
    StartApplication();
    TDemo demo;
    demo.Init();
    demo.Run();
    return 0;
}

}  // namespace velmoor::demo
