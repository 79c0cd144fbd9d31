/*
 * Pushes bodies that dip into a liquid. For each registered geometry, Update collects the world
 * vertices inside the container, takes the area and centroid of their polygon, and derives
 * buoyancy, linear drag and a rotational drag torque from them. The steps share member fields, so
 * their order matters: vertices before area, area before centroid, and the centroid and whole area
 * before drag. Listeners hear of an entry after the forces are applied, and of an exit once the
 * container no longer intersects the geometry's box.
 */
#include "engine/controllers/TFluidDragController.h"

#include <cmath>
#include <utility>

namespace velmoor {

std::shared_ptr<TFluidDragController> TFluidDragController::Create(std::shared_ptr<IFluidContainer> fluidContainer,
                                                                   float density, float linearDragCoefficient,
                                                                   float rotationalDragCoefficient,
                                                                   const Vector2& gravity)
{
    auto controller = std::make_shared<TFluidDragController>();
    controller->_fluidContainer = std::move(fluidContainer);
    controller->_density = density;
    controller->_linearDragCoefficient = linearDragCoefficient;
    controller->_rotationalDragCoefficient = rotationalDragCoefficient;
    controller->_gravity = gravity;
    return controller;
}

void TFluidDragController::AddGeom(std::shared_ptr<TGeom> geom)
{
    int index = -1;
    for (size_t i = 0; i < _geomInFluidList.size(); ++i) {
        if (_geomInFluidList[i].geom == geom.get()) {
            index = static_cast<int>(i);
            break;
        }
    }
    // A geometry added twice gets two entries in _geomList but one shared state, so its entry is
    // reported once for both. Adding it again resets that state to outside.
    if (index < 0) {
        index = static_cast<int>(_geomInFluidList.size());
        _geomInFluidList.push_back(GeomFluidState{geom.get(), 0});
    }
    _geomInFluidList[static_cast<size_t>(index)].inFluid = 0;
    _geomStateIndex.push_back(index);
    _geomList.push_back(std::move(geom));
}

void TFluidDragController::AddOnEntryListener(const std::shared_ptr<TObject>& listener)
{
    _fluidEntryListeners.push_back(listener);
}

bool TFluidDragController::IsInFluid(const TGeom* geom) const
{
    for (const GeomFluidState& state : _geomInFluidList) {
        if (state.geom == geom) {
            return state.inFluid != 0;
        }
    }
    return false;
}

void TFluidDragController::_Notify(TGeom* geom, int isEntry)
{
    // A listener may add listeners while it is called: walk only those present at the start.
    const size_t count = _fluidEntryListeners.size();
    for (size_t i = 0; i < count && i < _fluidEntryListeners.size(); ++i) {
        // lock() keeps the listener alive during the call. Refilling the shared record undoes any
        // change the previous listener made to it.
        if (std::shared_ptr<TObject> listener = _fluidEntryListeners[i].lock()) {
            _eventArgs.Fill(geom, isEntry);
            listener->SendMessage(this, &_eventArgs);
        }
    }
}

void TFluidDragController::OnEntry(TGeom* geom) { _Notify(geom, 1); }

void TFluidDragController::OnExit(TGeom* geom) { _Notify(geom, 0); }

void TFluidDragController::FindVerticesInFluid(const TGeom& geom)
{
    _vertices.Clear();
    // With no world vertices the cleared list stays empty, and Update then skips the geometry.
    if (!geom.GetWorldVertices()) {
        return;
    }
    const TVertices& world = *geom.GetWorldVertices();
    const int count = world.Count();
    for (int i = 0; i < count; ++i) {
        _vert = world[i];
        if (_fluidContainer->Contains(_vert)) {
            _vertices.Add(_vert);
        }
    }
}

void TFluidDragController::CalculateAreaAndCentroid()
{
    _area = _vertices.GetArea();
    _centroid = _vertices.GetCentroidByArea(_area);
}

void TFluidDragController::CalculateBuoyancy()
{
    // Opposite to gravity: gravity (0, 10), area 2 and density 3 give (0, -60).
    _bouyancyForce.X = -_gravity.X * _area * _density;
    _bouyancyForce.Y = -_gravity.Y * _area * _density;
}

void TFluidDragController::CalculateDrag(TGeom& geom)
{
    TBody& body = *geom.GetBody();
    body.GetVelocityAtWorldPointRef(_centroid, _centroidVelocity);
    // Perpendicular to the motion, so the projection measures the width facing the flow: velocity
    // (3, 0) gives axis (0, 1) and the extent in Y.
    _axis.SetParts(-_centroidVelocity.Y, _centroidVelocity.X);
    // A centroid at rest has no direction, so the axis stays zero and is not normalized.
    if (_axis.X != 0.0f || _axis.Y != 0.0f) {
        _axis.Normalize();
    }
    _vertices.ProjectToAxis(_axis, _min, _max);
    _dragArea = std::fabs(_max - _min);
    // The submerged share of the mass: mass 10 with 2 of 8 area units in the liquid gives 2.5.
    _partialMass = body.GetMass() * (_area / _totalArea);
    const float factor = -0.5f * _density * _dragArea * _linearDragCoefficient * _partialMass;
    _linearDragForce.X = factor * _centroidVelocity.X;
    _linearDragForce.Y = factor * _centroidVelocity.Y;
    _rotationalDragTorque = -body.GetAngularVelocity() * _rotationalDragCoefficient * _partialMass;
}

void TFluidDragController::Update(float /*dt*/)
{
    if (!_fluidContainer) {
        return;
    }
    // Taken once, so geometries that a listener adds during this loop wait for the next update.
    const size_t count = _geomList.size();
    for (size_t i = 0; i < count; ++i) {
        TGeom& geom = *_geomList[i];
        GeomFluidState& state = _geomInFluidList[static_cast<size_t>(_geomStateIndex[i])];
        if (!geom.GetLocalVertices() || !geom.GetBody()) {
            continue;
        }
        _totalArea = geom.GetLocalVertices()->GetArea();

        if (!_fluidContainer->Intersect(std::as_const(geom).GetAABB())) {
            if (state.inFluid) {
                // Set before the listeners run: one that calls AddGeom may reallocate
                // _geomInFluidList and invalidate the state reference.
                state.inFluid = 0;
                OnExit(&geom);
            }
            continue;
        }

        FindVerticesInFluid(geom);
        // Fewer than three points form no polygon; no force is applied and the stored state is
        // left alone.
        if (_vertices.Count() < 3) {
            continue;
        }
        _area = _vertices.GetArea();
        // A geometry whose own polygon has no area has no mass to share out among its parts.
        if (!(_area >= 1e-6f) || !(_totalArea > 0.0f)) {
            continue;
        }
        _centroid = _vertices.GetCentroidByArea(_area);

        CalculateBuoyancy();
        CalculateDrag(geom);

        Vector2::AddVectorsRef(_bouyancyForce, _linearDragForce, _totalForce);
        geom.GetBody()->ApplyForceAtWorldPoint(_totalForce, _centroid);
        geom.GetBody()->ApplyTorque(_rotationalDragTorque);

        if (!state.inFluid) {
            state.inFluid = 1;
            OnEntry(&geom);
        }
    }
}

}  // namespace velmoor
