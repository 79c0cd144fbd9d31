#pragma once

#include <cstdint>
#include <memory>

namespace velmoor::demo {

class TScreen;

// The screens the main menu opens: a new demo screen for menu number 1..13, and the hidden test
// screen (F3 on the menu). Each returns null while that screen does not exist, and the menu then
// ignores the request.
std::shared_ptr<TScreen> CreateDemoScreen(int32_t number);
std::shared_ptr<TScreen> CreateTestScreen();

}  // namespace velmoor::demo
