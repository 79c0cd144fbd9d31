#include "platform/StopSignals.h"

#include <csignal>
#include <cstddef>
#include <iterator>

namespace velmoor::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler can only reach a flag of this kind; nothing else is shared with it.
volatile std::sig_atomic_t gReceived = 0;

struct sigaction gPrevious[std::size(kSignals)];

extern "C" void NoteStopSignal(int signal) { gReceived = signal; }

}  // namespace

StopSignals::StopSignals()
{
    gReceived = 0;
    struct sigaction action = {};
    action.sa_handler = &NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // The first signal is noted; the handler then reverts to the default, so a second one ends
    // a program that does not get round to ending by itself.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &gPrevious[i]);
    }
}

StopSignals::~StopSignals()
{
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    }
    gReceived = 0;
}

int StopSignals::Received() { return gReceived; }

}  // namespace velmoor::platform
