#include "demo/app/DemoApplication.h"

#include "demo/app/TRecordingFile.h"
#include "demo/app/TRunRecorder.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TDemoError.h"
#include "demo/scenes/ScreenCatalogue.h"
#include "demo/shell/TSimulatorSettings.h"
#include "embedded/RegisterDemoPictures.h"
#include "engine/simulator/EngineStartup.h"
#include "platform/StopSignals.h"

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
    // SIGINT, SIGTERM and SIGHUP end the run as closing the window does, so that it ends the
    // ordinary way (and its recording is written).
    const platform::StopSignals stopSignals;
    StartApplication();
    TSimulatorSettings::current = commandLine.settings;
    if (commandLine.recordPath.empty()) {
        const std::unique_ptr<TDemo> application = CreateApplication();
        application->Init();
        application->Run();
        return 0;
    }

    TRecordingFile file(commandLine.recordPath);
    const std::unique_ptr<TDemo> application = CreateApplication();
    application->Init();
    const TRunRecorder recorder(*application, TWindowContext::GetInput());
    // The X library ends the process with std::exit when the display goes away or another client
    // destroys the window: the recording is written then too.
    file.WriteOnExit([&recorder] { return recorder.GetScript(); });
    try {
        application->Run();
    } catch (...) {
        // The run that ended in the error is the one worth handing on; the error itself is what
        // the program reports.
        try {
            file.Write(recorder.GetScript());
        } catch (const std::exception&) {
        }
        throw;
    }
    file.Write(recorder.GetScript());
    return 0;
}

}  // namespace velmoor::demo
