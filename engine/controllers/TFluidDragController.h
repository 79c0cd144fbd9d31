#pragma once

#include <memory>
#include <vector>

#include "engine/controllers/IFluidContainer.h"
#include "engine/controllers/TController.h"
#include "engine/controllers/TFluidEntryEventArgs.h"
#include "engine/dynamics/TGeom.h"
#include "engine/geometry/TVertices.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Applies buoyancy and drag to registered geometries that reach into a fluid container, and
/// tells its listeners when a geometry enters or leaves the liquid. Buoyancy comes from the
/// polygon of the geometry's world vertices that lie in the liquid (no clipping).
///
/// Listeners are objects overriding SendMessage(message, context): the message is this
/// controller, the context a TFluidEntryEventArgs. The controller does not own its listeners (a
/// listener commonly owns the controller); one that has gone away is skipped.
class TFluidDragController : public TController {
public:
    static std::shared_ptr<TFluidDragController> Create(std::shared_ptr<IFluidContainer> fluidContainer,
                                                        float density, float linearDragCoefficient,
                                                        float rotationalDragCoefficient, const Vector2& gravity);
    /// Appends the geometry and records it as outside; a geometry added twice is processed twice.
    void AddGeom(std::shared_ptr<TGeom> geom);
    void AddOnEntryListener(const std::shared_ptr<TObject>& listener);
    void Update(float dt) override;
    void OnEntry(TGeom* geom);
    void OnExit(TGeom* geom);
    void FindVerticesInFluid(const TGeom& geom);
    void CalculateAreaAndCentroid();
    void CalculateBuoyancy();
    void CalculateDrag(TGeom& geom);

    /// Whether the geometry was in the liquid at the last update (false for an unknown one).
    /// What the last geometry processed had in the liquid: its area there, its whole area, the
    /// centroid of the part in the liquid, and the extent across the flow that drag acts on.
    float GetArea() const { return _area; }
    float GetTotalArea() const { return _totalArea; }
    Vector2 GetCentroid() const { return _centroid; }
    float GetDragArea() const { return _dragArea; }
    bool IsInFluid(const TGeom* geom) const;

    std::string ToString() const override { return "TFluidDragController"; }
    /// In-liquid state of each distinct registered geometry; _geomList entries refer to it by
    /// index (_geomStateIndex runs parallel to _geomList), so a step needs no lookups.
    struct GeomFluidState {
        TGeom* geom = nullptr;
        int inFluid = 0;
    };

private:
    std::shared_ptr<IFluidContainer> _fluidContainer;
    std::vector<std::shared_ptr<TGeom>> _geomList;
    float _density = 0.0f;
    float _linearDragCoefficient = 0.0f;
    float _rotationalDragCoefficient = 0.0f;
    Vector2 _gravity;
    TVertices _vertices;
    float _totalArea = 0.0f;
    float _area = 0.0f;
    Vector2 _centroid;
    Vector2 _bouyancyForce;
    Vector2 _linearDragForce;
    float _rotationalDragTorque = 0.0f;
    std::vector<GeomFluidState> _geomInFluidList;
    std::vector<int> _geomStateIndex;
    std::vector<std::weak_ptr<TObject>> _fluidEntryListeners;
    Vector2 _totalForce;
    Vector2 _vert;
    Vector2 _centroidVelocity;
    Vector2 _axis;
    float _min = 0.0f;
    float _max = 0.0f;
    float _dragArea = 0.0f;
    float _partialMass = 0.0f;
    Vector2 _localCentroid;

    void _Notify(TGeom* geom, int isEntry);

    TFluidEntryEventArgs _eventArgs;
};

}  // namespace velmoor
