/*
 * Turns a box into a four-vertex polygon whose signed area is zero or negative.
 */
#include "engine/geometry/TAABB.h"

namespace velmoor {

std::shared_ptr<TVertices> TAABB::GetVertices() const
{
    return TVertices::Create({
        Vector2(_min.X, _min.Y),
        Vector2(_min.X, _max.Y),
        Vector2(_max.X, _max.Y),
        Vector2(_max.X, _min.Y),
    });
}

}  // namespace velmoor
