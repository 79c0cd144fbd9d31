#pragma once

#include <cstdint>
#include <memory>

#include "demo/drawing/TCircleBrush.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TRectangleBrush.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {
class TFluidDragController;
class TGeom;
class TPhysicsSimulator;
class TWaveController;
}  // namespace velmoor

namespace velmoor::demo {

// A pool of translucent liquid: a wave surface (the liquid's container) and a drag controller
// that gives the geometries added to it buoyancy and drag. The pool listens to its own drag
// controller: a geometry entering the liquid pushes the surface node under it down, one leaving
// pulls it up, each by a share of how far the geometry's centre is above the rest level.
//
// The drag controller does not own its listeners, so the pool and its controllers form no cycle;
// the screen that makes the pool keeps it.
class TWaterContainer : public TObject, public std::enable_shared_from_this<TWaterContainer> {
public:
    // A pool whose top-left corner is `position` (its y the rest level of the surface), `size`
    // wide and deep, with `detailLevel` surface nodes. The caller's vectors are copied. The pool
    // is live in the simulator when Create returns (see Load).
    static std::shared_ptr<TWaterContainer> Create(TPhysicsSimulator& physics, const Vector2& position,
                                                   const Vector2& size, const Vector2& gravity, int32_t detailLevel);

    // The geometry gets liquid forces from now on (added twice, it gets them twice).
    void AddGeom(std::shared_ptr<TGeom> geom);
    // Another receiver of the drag controller's entry and exit notices; the pool itself is one.
    void AddOnEntryHandler(const std::shared_ptr<TObject>& listener);
    // The liquid below its wavy surface, in the translucent fill, and the surface line.
    void Draw();
    // An entry or exit notice of a drag controller makes a wave at the geometry's place; any
    // other message is ignored. Always answers nothing.
    TObject* SendMessage(TObject* message, TObject* context) override;
    // The colours, the two controllers (registered with the simulator, the wave first so that
    // the drag controller sees each new surface), the brushes, and the pool as listener of its
    // drag controller. The surface starts with a crest of 100 pixels at node 10.
    void Load(TPhysicsSimulator& physics);

    // The surface node a world x falls on: the node left of it, limited to the first and the
    // last-but-one node (a non-finite x gives node 0). -1 while the surface has fewer than two
    // nodes.
    int32_t GetNodeUnder(float x) const;
    // The horizontal spacing of the surface nodes (0 while there are fewer than two).
    float GetNodeSpacing() const;

    const std::shared_ptr<TWaveController>& GetWaveController() const { return _waveController; }
    const std::shared_ptr<TFluidDragController>& GetFluidController() const { return _fluidController; }
    Vector2 GetPosition() const { return _position; }
    Vector2 GetSize() const { return _size; }
    int32_t GetDetailLevel() const { return _detailLevel; }
    const std::shared_ptr<TColor>& GetColor() const { return _color; }
    const std::shared_ptr<TColor>& GetLineColor() const { return _lineColor; }

    std::string ToString() const override { return "TWaterContainer"; }

private:
    void _Draw2();
    // Nodes the surface really has: its node count, or fewer if its arrays hold fewer.
    int32_t _UsableNodes() const;

    std::shared_ptr<TWaveController> _waveController;
    std::shared_ptr<TFluidDragController> _fluidController;
    Vector2 _position;
    Vector2 _size;
    Vector2 _gravity;
    std::shared_ptr<TCircleBrush> _circleBrush;   // made at load, never drawn
    std::shared_ptr<TRectangleBrush> _rectBrush;  // made at load, never drawn
    int32_t _detailLevel = 0;
    std::shared_ptr<TColor> _color;
    std::shared_ptr<TColor> _lineColor;
};

}  // namespace velmoor::demo
