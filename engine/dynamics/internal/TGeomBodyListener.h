#pragma once

#include <memory>

#include "engine/dynamics/TBodyEventListener.h"
#include "engine/math/Vector2.h"

namespace velmoor {

class TGeom;

// Keeps a geometry on its body. It does not own the geometry (the geometry owns it), so a
// body never keeps its geometries alive; a geometry going away detaches itself.
class TGeomBodyListener : public TBodyEventListener {
public:
    // The geometry detaches its listeners when it goes away.
    friend class TGeom;

    static std::shared_ptr<TGeomBodyListener> Create(TGeom* geom);
    void BodyChanged(const Vector2& position, float rotation) override;
    // The broad phase copies the body's flags for its pair filter: it reads the geometry again.
    void BodyFlagsChanged() override;
    bool KeepsOnlyItsGeometry() const override { return _current; }

private:
    TGeom* _geom = nullptr;
    // False once the geometry moved to another body: this listener still moves it with the old
    // one, so two bodies move one geometry and the bodies must move in order.
    bool _current = true;
};

}  // namespace velmoor
