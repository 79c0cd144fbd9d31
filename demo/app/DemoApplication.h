#pragma once

#include <memory>

#include "demo/app/DemoCommandLine.h"
#include "demo/shell/TDemo.h"
#include "platform/Window.h"

namespace velmoor::demo {

// The top of the demo program: it knows the screen catalogue (demo/scenes) and the application
// object (demo/shell), and joins them; nothing below includes it.

// The program's start, before the application object exists: registers the two embedded
// pictures ("images\Z-Trik.png", "images\logo.png"), runs the engine's start-up and creates the
// shared colours of TColor. Calling it again is harmless.
void StartApplication();

// The application object with the screen catalogue handed to its menus: on the given window (a
// headless one, for example), or, without one, on the real window that Init opens.
std::unique_ptr<TDemo> CreateApplication(std::unique_ptr<platform::Window> window = nullptr);

// The whole program: StartApplication, then the application with a real window, Init and Run.
// SIGINT, SIGTERM and SIGHUP end the run as closing the window does. With a record path the
// run's input is written there as a script however the run ends: the loop ending (Quit, the
// window closed, a stop signal), an error, or the process exiting from within the window
// system (see TRecordingFile); the file is created before the window opens, so that a path that
// cannot be written stops the program at once. Returns the process exit code.
int RunApplication(const DemoCommandLine& commandLine = {});

}  // namespace velmoor::demo
