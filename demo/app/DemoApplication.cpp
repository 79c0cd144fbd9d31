#include "demo/app/DemoApplication.h"

#include <fstream>

#include "demo/app/TRunRecorder.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TDemoError.h"
#include "demo/scenes/ScreenCatalogue.h"
#include "demo/shell/TSimulatorSettings.h"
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

int RunApplication(const DemoCommandLine& commandLine)
{
    StartApplication();
    TSimulatorSettings::current.workerCount = commandLine.workers;
    if (commandLine.recordPath.empty()) {
        const std::unique_ptr<TDemo> application = CreateApplication();
        application->Init();
        application->Run();
        return 0;
    }

    std::ofstream file(commandLine.recordPath, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw TDemoError("cannot write the recording " + commandLine.recordPath);
    }
    const std::unique_ptr<TDemo> application = CreateApplication();
    application->Init();
    const TRunRecorder recorder(*application, TWindowContext::GetInput());
    const auto save = [&] {
        file << recorder.GetScript();
        file.close();
        if (!file) {
            throw TDemoError("cannot write the recording " + commandLine.recordPath);
        }
    };
    try {
        application->Run();
    } catch (...) {
        // The run that ended in the error is the one worth handing on; the error itself is what
        // the program reports.
        try {
            save();
        } catch (const TDemoError&) {
        }
        throw;
    }
    save();
    return 0;
}

}  // namespace velmoor::demo
