#pragma once

#include <stdexcept>
#include <string>

namespace velmoor::demo {

// The demo application's run-time error: programming errors, with a fixed text.
class TDemoError : public std::runtime_error {
public:
    explicit TDemoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velmoor::demo
