/*
 * Builds a container that shares ownership of the given box, which may be null.
 */
#include "engine/controllers/TAABBFluidContainer.h"

namespace velmoor {

std::shared_ptr<TAABBFluidContainer> TAABBFluidContainer::Create(std::shared_ptr<TAABB> aabb)
{
    auto container = std::make_shared<TAABBFluidContainer>();
    container->_aabb = std::move(aabb);
    return container;
}

}  // namespace velmoor
