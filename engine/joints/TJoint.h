#pragma once

#include <memory>

#include "engine/math/TObject.h"

namespace velmoor {

/// A velocity constraint solved with the contacts: prepared once per step, then updated once per
/// solver iteration. Joints have no enabled flag; one stops acting only by breaking or removal.
class TJoint : public TObject {
public:
    /// The caller's object attached with SetTag; null when none.
    const std::shared_ptr<TObject>& GetTag() const { return _tag; }
    /// Attaches any object of the caller's.
    void SetTag(std::shared_ptr<TObject> tag) { _tag = std::move(tag); }
    /// Prepares the joint for this step's iterations (inverseDt is 1 / the step in seconds): measures the error, the bias and the effective mass, and applies last step's impulse again where the joint keeps one.
    virtual void PreStep(float inverseDt) = 0;
    /// One solver iteration: applies the impulse that corrects the relative velocity.
    virtual void Update() = 0;

private:
    std::shared_ptr<TObject> _tag;
};

}  // namespace velmoor
