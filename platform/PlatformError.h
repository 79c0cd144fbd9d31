#pragma once

#include <stdexcept>
#include <string>

namespace velmoor::platform {

// The platform layer's one run-time error: a window that cannot be opened, a picture that is
// not embedded, a pixel written outside its image, and similar programming errors.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velmoor::platform
