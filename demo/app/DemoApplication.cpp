#include "demo/app/DemoApplication.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/ScreenCatalogue.h"
#include "embedded/RegisterDemoPictures.h"
#include "engine/simulator/EngineStartup.h"

namespace velmoor::demo {

void StartApplication()
{
    embedded::RegisterDemoPictures();
    InitializeEngine();
    TColor::CreateSharedColors();
}

std::unique_ptr<TDemo> CreateApplication(std::unique_ptr<platform::Window> window)
{
    auto application = std::make_unique<TDemo>(std::move(window));
    application->SetScreenFactory(&CreateCatalogueScreen);
    return application;
}

int RunApplication()
{
    StartApplication();
    const std::unique_ptr<TDemo> application = CreateApplication();
    application->Init();
    application->Run();
    return 0;
}

}  // namespace velmoor::demo
