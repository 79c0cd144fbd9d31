/*
 * Holds the starting scale pair; 0.02 is 1 / 50.
 */
#include "engine/math/TConvertUnits.h"

namespace velmoor {

float TConvertUnits::s_ratio = 50.0f;
float TConvertUnits::s_reciprocal = 0.02f;

}  // namespace velmoor
