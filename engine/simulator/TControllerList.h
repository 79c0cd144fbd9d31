#pragma once

#include "engine/controllers/TController.h"
#include "engine/simulator/IList.h"

namespace velmoor {

/// A simulator's controllers, in the order they joined it.
class TControllerList : public IList<TController> {};

}  // namespace velmoor
