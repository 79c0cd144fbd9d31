#include "demo/scenes/DemoScreens.h"

#include "demo/scenes/Demo1Screen.h"
#include "demo/scenes/Demo2Screen.h"
#include "demo/scenes/Demo3Screen.h"
#include "demo/scenes/Demo4Screen.h"
#include "demo/shell/TScreen.h"

// Each demo screen is plugged in here with its header and one line in the table below.

namespace velmoor::demo {

std::shared_ptr<TScreen> CreateDemoScreen(int32_t number)
{
    switch (number) {
    // One line per demo screen:  case 1: return std::make_shared<Demo1Screen>();
    case 1:
        return std::make_shared<Demo1Screen>();
    case 2:
        return std::make_shared<Demo2Screen>();
    case 3:
        return std::make_shared<Demo3Screen>();
    case 4:
        return std::make_shared<Demo4Screen>();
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
