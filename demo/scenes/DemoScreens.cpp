#include "demo/scenes/DemoScreens.h"

#include "demo/shell/TScreen.h"

// Each demo screen is plugged in here with its header and one line in the table below.

namespace velmoor::demo {

std::shared_ptr<TScreen> CreateDemoScreen(int32_t number)
{
    switch (number) {
    // One line per demo screen:  case 1: return std::make_shared<Demo1Screen>();
    default:
        return nullptr;
    }
}

std::shared_ptr<TScreen> CreateTestScreen()
{
    // return std::make_shared<TDemoTestScreen>();
    return nullptr;
}

}  // namespace velmoor::demo
