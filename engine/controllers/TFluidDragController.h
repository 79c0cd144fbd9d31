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
    /// A controller for the container with the liquid's density, the linear and rotational drag coefficients and the gravity buoyancy works against (pixels per second²).
    static std::shared_ptr<TFluidDragController> Create(std::shared_ptr<IFluidContainer> fluidContainer,
                                                        float density, float linearDragCoefficient,
                                                        float rotationalDragCoefficient, const Vector2& gravity);
    /// Appends the geometry and records it as outside; a geometry added twice is processed twice.
    void AddGeom(std::shared_ptr<TGeom> geom);
    /// Adds an entry listener (not owned: keep it alive elsewhere).
    void AddOnEntryListener(const std::shared_ptr<TObject>& listener);
    /// For each registered geometry reaching the liquid: buoyancy and drag at the centroid of its vertices in the liquid, and entry and exit events.
    void Update(float dt) override;
    /// Tells the listeners that the geometry entered the liquid.
    void OnEntry(TGeom* geom);
    /// Tells the listeners that the geometry left the liquid.
    void OnExit(TGeom* geom);
    /// Collects the geometry's world vertices that lie in the liquid.
    void FindVerticesInFluid(const TGeom& geom);
    /// The area and centroid of the collected vertices.
    void CalculateAreaAndCentroid();
    /// The buoyancy of the collected area: −gravity × area × density.
    void CalculateBuoyancy();
    /// The linear drag and rotational drag of the part in the liquid.
    void CalculateDrag(TGeom& geom);

    /// What the last geometry processed had in the liquid: its area there (square pixels), its
    /// whole area, the centroid of the part in the liquid, and the extent across the flow that drag acts on.
    float GetArea() const { return _area; }
    /// The whole area of the last geometry processed.
    float GetTotalArea() const { return _totalArea; }
    /// The centroid of its part in the liquid.
    Vector2 GetCentroid() const { return _centroid; }
    /// Its extent across the flow, pixels.
    float GetDragArea() const { return _dragArea; }
    /// Whether the geometry was in the liquid at the last update (false for an unknown one).
    bool IsInFluid(const TGeom* geom) const;

    std::string ToString() const override { return "TFluidDragController"; }
    /// In-liquid state of each distinct registered geometry; _geomList entries refer to it by
    /// index (_geomStateIndex runs parallel to _geomList), so a step needs no lookups.
    struct GeomFluidState {
        /// The geometry (borrowed).
        TGeom* geom = nullptr;
        /// 1 while it is in the liquid.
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
