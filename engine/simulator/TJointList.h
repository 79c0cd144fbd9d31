#pragma once

#include "engine/joints/TJoint.h"
#include "engine/simulator/IList.h"

namespace velmoor {

/// A simulator's joints, in the order they joined it.
class TJointList : public IList<TJoint> {};

}  // namespace velmoor
