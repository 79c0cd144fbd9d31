/*
 * Formats the engine's error texts and returns the error by value, leaving the throw to the
 * caller.
 */
#include "engine/math/TEngineError.h"

#include <cstdio>

namespace velmoor {

TEngineError TEngineError::BadArgument(const std::string& operation, const std::string& problem, double value)
{
    // %g keeps six significant digits, so 1234567 reads 1.23457e+06 and fits easily.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return TEngineError(operation + ": " + problem + " (got " + text + ")");
}

TEngineError TEngineError::BadCall(const std::string& operation, const std::string& problem)
{
    return TEngineError(operation + ": " + problem);
}

}  // namespace velmoor
