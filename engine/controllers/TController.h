#pragma once

#include <memory>

#include "engine/math/TObject.h"

namespace velmoor {

/// Adds forces or torques to bodies once per step, before velocities are integrated.
class TController : public TObject {
public:
    const std::shared_ptr<TObject>& GetTag() const { return _tag; }
    void SetTag(std::shared_ptr<TObject> tag) { _tag = std::move(tag); }
    int IsEnabled() const { return _isEnabled; }
    void SetEnabled(int flag) { _isEnabled = flag; }
    virtual void Update(float dt) = 0;

private:
    std::shared_ptr<TObject> _tag;
    int _isEnabled = 1;
};

}  // namespace velmoor
