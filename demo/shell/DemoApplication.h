#pragma once

namespace velmoor::demo {

// The program's start, before the application object exists: registers the two embedded
// pictures ("images\Z-Trik.png", "images\logo.png"), runs the engine's start-up and creates the
// shared colours of TColor. Calling it again is harmless.
void StartApplication();

// The whole program: StartApplication, then one TDemo with a real window, Init and Run.
// Returns the process exit code.
int RunApplication();

}  // namespace velmoor::demo
