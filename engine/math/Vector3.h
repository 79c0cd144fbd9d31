#pragma once

namespace velmoor {

/// Three floats, used only by two matrix accessors.
struct Vector3 {
    /// The x component.
    float X = 0.0f;
    /// The y component.
    float Y = 0.0f;
    /// The z component.
    float Z = 0.0f;
};

}  // namespace velmoor
