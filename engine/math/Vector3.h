#pragma once

namespace velmoor {

// Three floats, used only by two matrix accessors.
struct Vector3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

}  // namespace velmoor
