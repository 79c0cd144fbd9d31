#pragma once

namespace velmoor::platform {

// Makes SIGINT, SIGTERM and SIGHUP a request to end the program, as closing its window is: while
// a StopSignals lives, those signals only note that they came, and a real window's PollEvents
// reports one as a close request (Window::CloseRequested), so the main loop ends the ordinary
// way and the program does what it does at its end (a recording is written, say). A second
// signal of the same kind ends the process at once, as it would without this.
//
// Only one lives at a time; its destruction puts the previous handlers back.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that came while this StopSignals lives, or 0 (always 0 when none lives).
    static int Received();
};

}  // namespace velmoor::platform
