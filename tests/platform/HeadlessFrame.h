/*
 * Gives graphics tests a 64 x 64 window without a display, and short helpers to draw into its
 * frame and read it back. SetUp opens the window before each test, and g(), At and IsBlack all go
 * through it, so none of them may be used earlier, such as in a constructor.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Argb.h"
#include "platform/Window.h"

namespace velmoor::platform::test {

// A small headless window whose frame starts cleared to black.
class HeadlessFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = Window::OpenHeadless(64, 64, 100);
        // Comes before Clear, which fills the frame with the clear colour.
        g().SetClearColor(0, 0, 0);
        g().Clear();
    }

    Graphics& g() { return window->GetGraphics(); }
    uint32_t At(int x, int y) { return g().ReadPixel(x, y); }
    bool IsBlack(int x, int y) { return At(x, y) == Argb(255, 0, 0, 0); }

    std::unique_ptr<Window> window;
};

// Channels equal to within `tolerance` (rounding differs by one between blend formulas).
inline ::testing::AssertionResult SameColor(uint32_t actual, uint32_t expected, int tolerance = 1)
{
    // Alpha is compared too; the first channel out of tolerance fails, and the message shows both
    // whole colours.
    for (const int shift : {24, 16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 255u);
        const int e = static_cast<int>((expected >> shift) & 255u);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X instead of 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace velmoor::platform::test
