#pragma once

#include <stdexcept>
#include <string>

namespace velmoor {

/// The engine's one run-time error: invalid arguments and programming errors, with a fixed text.
class TEngineError : public std::runtime_error {
public:
    /// An error whose what() is message.
    explicit TEngineError(const std::string& message) : std::runtime_error(message) {}

    /// An error about one argument, naming the operation and the value:
    /// "operation: problem (got value)", the value as printf's %g writes it ("nan", "-1", "1e+08").
    static TEngineError BadArgument(const std::string& operation, const std::string& problem, double value);
    /// An error about a call that is not allowed as things stand: "operation: problem".
    static TEngineError BadCall(const std::string& operation, const std::string& problem);
};

}  // namespace velmoor
