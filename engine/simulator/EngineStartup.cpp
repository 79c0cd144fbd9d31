/*
 * Runs the static set-up calls of the vector, matrix, stopwatch and unit conversion classes, one
 * after another in that order.
 */
#include "engine/simulator/EngineStartup.h"

#include "engine/math/TConvertUnits.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"
#include "engine/simulator/TStopWatch.h"

namespace velmoor {

void InitializeEngine()
{
    Vector2::InitVector2();
    TMatrix::InitIdentity();
    TStopWatch::InitShared();
    TConvertUnits::InitReciprocal();
}

}  // namespace velmoor
