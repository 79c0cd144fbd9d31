#pragma once

namespace velmoor::platform {

enum class BlendMode {
    Solid,  // the source replaces the frame's pixels
    Alpha,  // source alpha, one minus source alpha
};

}  // namespace velmoor::platform
