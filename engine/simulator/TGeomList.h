#pragma once

#include "engine/dynamics/TGeom.h"
#include "engine/simulator/IList.h"

namespace velmoor {

/// A simulator's geometries, in the order they joined it.
class TGeomList : public IList<TGeom> {};

}  // namespace velmoor
