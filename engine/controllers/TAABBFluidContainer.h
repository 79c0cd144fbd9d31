#pragma once

#include <memory>

#include "engine/controllers/IFluidContainer.h"
#include "engine/geometry/TAABB.h"

namespace velmoor {

/// A liquid that fills an axis-aligned box. The container keeps the box object it is given, so
/// moving that box moves the liquid. Without a box it contains nothing.
class TAABBFluidContainer : public IFluidContainer {
public:
    /// The box the liquid fills (the container's own object).
    const std::shared_ptr<TAABB>& GetAABB() const { return _aabb; }
    /// Replaces the box the liquid fills.
    void SetAABB(std::shared_ptr<TAABB> aabb) { _aabb = std::move(aabb); }

    /// A container of the liquid filling the box.
    static std::shared_ptr<TAABBFluidContainer> Create(std::shared_ptr<TAABB> aabb);

    bool Intersect(const TAABB& aabb) override { return _aabb && TAABB::Intersect(aabb, *_aabb); }
    bool Contains(const Vector2& point) override { return _aabb && _aabb->Contains(point); }

    std::string ToString() const override { return "TAABBFluidContainer"; }

private:
    std::shared_ptr<TAABB> _aabb;
};

}  // namespace velmoor
