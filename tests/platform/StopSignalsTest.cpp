// SIGINT, SIGTERM and SIGHUP as a request to end the program: the real window reports one as a
// close request at its next PollEvents, and the handlers before are back once it is over.
#include "platform/StopSignals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/Window.h"

namespace velmoor::platform {
namespace {

TEST(StopSignalsTest, AStopSignalIsAWindowCloseRequest)
{
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct sigaction before = {};
        sigaction(c.signal, nullptr, &before);
        {
            const StopSignals stopSignals;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // again: closing a window clears SDL's hints
            std::unique_ptr<Window> window;
            try {
                window = Window::Open("Velmoor Physics Demos", 64, 64, 100);
            } catch (const std::exception& e) {
                GTEST_SKIP() << "no dummy video driver: " << e.what();
            }
            window->PollEvents();
            EXPECT_FALSE(window->CloseRequested());
            EXPECT_EQ(StopSignals::Received(), 0);
            ASSERT_EQ(std::raise(c.signal), 0);  // the process goes on
            EXPECT_EQ(StopSignals::Received(), c.signal);
            window->PollEvents();
            EXPECT_TRUE(window->CloseRequested());
            // A second one would end the process: the handler is the default again.
            struct sigaction now = {};
            sigaction(c.signal, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL);
        }
        EXPECT_EQ(StopSignals::Received(), 0);
        struct sigaction after = {};
        sigaction(c.signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

}  // namespace
}  // namespace velmoor::platform
