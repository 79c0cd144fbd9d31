#pragma once

#include <memory>

#include "engine/math/TObject.h"

namespace velmoor {

/// Adds forces or torques to bodies once per step, before velocities are integrated.
class TController : public TObject {
public:
    /// The caller's object attached with SetTag; null when none.
    const std::shared_ptr<TObject>& GetTag() const { return _tag; }
    /// Attaches any object of the caller's.
    void SetTag(std::shared_ptr<TObject> tag) { _tag = std::move(tag); }
    /// 1 while the controller acts each step (the default), 0 while it is switched off.
    int IsEnabled() const { return _isEnabled; }
    /// Switches the controller on (1) or off (0).
    void SetEnabled(int flag) { _isEnabled = flag; }
    /// Adds this step's forces or torques; dt is the step in seconds.
    virtual void Update(float dt) = 0;

private:
    std::shared_ptr<TObject> _tag;
    int _isEnabled = 1;
};

}  // namespace velmoor
