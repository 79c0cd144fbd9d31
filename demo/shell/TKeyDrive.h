#pragma once

#include <memory>

namespace velmoor {
class TBody;
}

namespace velmoor::demo {

// The body a demo's keys drive: held A, S, D, W push it by `force` (A: -X, D: +X, W: -Y, S: +Y)
// and the left and right arrows turn it by -`torque` and +`torque`.
struct TKeyDrive {
    std::shared_ptr<TBody> body;
    float force = 0.0f;
    float torque = 0.0f;
};

}  // namespace velmoor::demo
