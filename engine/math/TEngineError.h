#pragma once

#include <stdexcept>
#include <string>

namespace velmoor {

// The engine's one run-time error: invalid arguments and programming errors, with a fixed text.
class TEngineError : public std::runtime_error {
public:
    explicit TEngineError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velmoor
