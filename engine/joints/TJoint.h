#pragma once

#include <memory>

#include "engine/math/TObject.h"

namespace velmoor {

/// A velocity constraint solved with the contacts: prepared once per step, then updated once per
/// solver iteration. Joints have no enabled flag; one stops acting only by breaking or removal.
class TJoint : public TObject {
public:
    const std::shared_ptr<TObject>& GetTag() const { return _tag; }
    void SetTag(std::shared_ptr<TObject> tag) { _tag = std::move(tag); }
    virtual void PreStep(float inverseDt) = 0;
    virtual void Update() = 0;

private:
    std::shared_ptr<TObject> _tag;
};

}  // namespace velmoor
