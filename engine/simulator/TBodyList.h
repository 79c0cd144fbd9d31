#pragma once

#include "engine/dynamics/TBody.h"
#include "engine/simulator/IList.h"

namespace velmoor {

/// A simulator's bodies, in the order they joined it.
class TBodyList : public IList<TBody> {};

}  // namespace velmoor
