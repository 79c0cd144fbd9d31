#pragma once

#include <cstdint>
#include <memory>

#include "engine/dynamics/TBodyEventHandler.h"
#include "engine/math/TMatrix.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// A rigid body in the plane: mass, inertia, position, rotation, velocities, accumulated force
// and torque, and the bias velocities the solvers use to separate bodies without adding energy.
// A body has no shape; geometries follow it by listening to its update events.
class TPhysicsSimulator;

class TBody : public TObject {
public:
    // The contact solvers copy velocities into locals and write them back once.
    friend struct TSolverBody;
    friend class TContactSolver;
    // A body takes part in one simulator at a time; the simulator keeps the record.
    friend class TPhysicsSimulator;

    static std::shared_ptr<TBody> CloneBody(const TBody& body);

    int IsEnabled() const { return _enabled; }
    void SetEnabled(int flag);
    void SetMass(float mass);
    float GetMass() const { return _mass; }
    void SetMomentOfInertia(float momentOfInertia);
    float GetMomentOfInertia() const { return _momentOfInertia; }
    float GetInverseMomentOfInertia() const { return _inverseMomentOfInertia; }
    float GetInverseMass() const { return _inverseMass; }
    void SetStatic(int flag);
    int IsStatic() const { return _isStatic; }
    /// Whether a simulator has processed the body's removal (and it was not added again): joints holding it stop acting.
    bool IsRemoved() const { return _removed; }
    void SetLinearDragCoefficient(float c) { _linearDragCoefficient = c; }
    float GetLinearDragCoefficient() const { return _linearDragCoefficient; }
    void SetRotationalDragCoefficient(float c) { _rotationalDragCoefficient = c; }
    float GetRotationalDragCoefficient() const { return _rotationalDragCoefficient; }
    void SetPosition(const Vector2& position);
    Vector2 GetPosition() const { return _position; }
    int GetRevolutions() const { return _revolutions; }
    // The pose and velocities before the last integration step.
    Vector2 GetPreviousPosition() const { return _previousPosition; }
    float GetPreviousRotation() const { return _previousRotation; }
    Vector2 GetPreviousLinearVelocity() const { return _previousLinearVelocity; }
    float GetPreviousAngularVelocity() const { return _previousAngularVelocity; }
    void SetRotation(float rotation);
    float GetRotation() const { return _rotation; }
    float GetTotalRotation() const { return _totalRotation; }
    void SetLinearVelocity(const Vector2& v) { _linearVelocity.Set(v); }
    Vector2 GetLinearVelocity() const { return _linearVelocity; }
    void SetAngularVelocity(float w) { _angularVelocity = w; }
    float GetAngularVelocity() const { return _angularVelocity; }
    // The bias velocities the solvers build up to push bodies apart; position integration uses them.
    Vector2 GetLinearVelocityBias() const { return _linearVelocityBias; }
    float GetAngularVelocityBias() const { return _angularVelocityBias; }
    Vector2 GetForce() const { return _force; }
    float GetTorque() const { return _torque; }
    void SetTag(std::shared_ptr<TObject> tag) { _tag = std::move(tag); }
    const std::shared_ptr<TObject>& GetTag() const { return _tag; }
    void SetIgnoreGravity(int flag) { _ignoreGravity = flag; }
    int GetIgnorGravity() const { return _ignoreGravity; }
    void ResetDynamics();

    // Rotation about Z, then translation to the position.
    TMatrix GetBodyMatrix() const;
    void GetBodyMatrixRef(TMatrix& out) const;
    TMatrix GetBodyRotationMatrix() const;
    void GetBodyRotationMatrixRef(TMatrix& out) const;
    Vector2 GetXVectorInWorldCoordinates() const;
    Vector2 GetYVectorInWorldCoordinates() const;
    Vector2 GetWorldPosition(const Vector2& local) const;
    void GetWorldPositionRef(const Vector2& local, Vector2& out) const;
    Vector2 GetLocalPosition(const Vector2& world) const;
    void GetLocalPositionRef(const Vector2& world, Vector2& out) const;
    Vector2 GetVelocityAtLocalPoint(const Vector2& local) const;
    void GetVelocityAtLocalPointRef(const Vector2& local, Vector2& out) const;
    // Writes the velocity into out and returns a copy of it.
    Vector2 GetVelocityAtWorldPoint(const Vector2& world, Vector2& out) const;
    void GetVelocityAtWorldPointRef(const Vector2& world, Vector2& out) const;
    void GetVelocityAtWorldOffset(const Vector2& r, Vector2& out) const
    {
        const float x = _linearVelocity.X - _angularVelocity * r.Y;
        const float y = _linearVelocity.Y + _angularVelocity * r.X;
        out.X = x;
        out.Y = y;
    }
    void GetVelocityBiasAtWorldOffset(const Vector2& r, Vector2& out) const
    {
        const float x = _linearVelocityBias.X - _angularVelocityBias * r.Y;
        const float y = _linearVelocityBias.Y + _angularVelocityBias * r.X;
        out.X = x;
        out.Y = y;
    }
    void ApplyForce(const Vector2& f) { _force.Add(f); }
    void ApplyForceAtLocalPoint(const Vector2& f, const Vector2& local);
    void ApplyForceAtWorldPoint(const Vector2& f, const Vector2& world);
    void ClearForce() { _force.SetParts(0.0f, 0.0f); }
    void ApplyTorque(float t) { _torque += t; }
    void ClearTorque() { _torque = 0.0f; }
    // Queues an impulse that the next step turns into velocity.
    void ApplyImpulse(const Vector2& impulse) { _impulse.Add(impulse); }
    void ApplyImpulses();
    void ApplyImmediateImpulse(const Vector2& impulse)
    {
        _linearVelocity.X += impulse.X * _inverseMass;
        _linearVelocity.Y += impulse.Y * _inverseMass;
    }
    void ClearImpulse() { _impulse.SetParts(0.0f, 0.0f); }
    void ApplyAngularImpulse(float impulse) { _angularVelocity += impulse * _inverseMomentOfInertia; }
    void ApplyDrag();
    void IntegrateVelocity(float dt);
    void IntegratePosition(float dt);
    void ApplyImpulseAtWorldOffset(const Vector2& impulse, const Vector2& r)
    {
        _linearVelocity.X += impulse.X * _inverseMass;
        _linearVelocity.Y += impulse.Y * _inverseMass;
        _angularVelocity += (r.X * impulse.Y - r.Y * impulse.X) * _inverseMomentOfInertia;
    }
    void ApplyBiasImpulseAtWorldOffset(const Vector2& impulse, const Vector2& r)
    {
        _linearVelocityBias.X += impulse.X * _inverseMass;
        _linearVelocityBias.Y += impulse.Y * _inverseMass;
        _angularVelocityBias += (r.X * impulse.Y - r.Y * impulse.X) * _inverseMomentOfInertia;
    }

    std::string ToString() const override { return "TBody"; }

    // Told after every change of position or rotation (a body's geometries listen here).
    TBodyEventHandler updateHandler;

private:
    float _mass = 1.0f;
    float _inverseMass = 1.0f;
    float _inverseMomentOfInertia = 1.0f;
    Vector2 _position;
    float _rotation = 0.0f;
    float _totalRotation = 0.0f;
    Vector2 _linearVelocity;
    float _angularVelocity = 0.0f;
    Vector2 _linearVelocityBias;
    float _angularVelocityBias = 0.0f;
    Vector2 _force;
    Vector2 _impulse;
    int _ignoreGravity = 0;
    int _isStatic = 0;
    int _enabled = 1;
    float _momentOfInertia = 1.0f;
    int _revolutions = 0;
    Vector2 _previousPosition;
    float _previousRotation = 0.0f;
    Vector2 _previousLinearVelocity;
    float _previousAngularVelocity = 0.0f;
    float _torque = 0.0f;
    float _linearDragCoefficient = 0.001f;
    float _rotationalDragCoefficient = 0.001f;
    std::shared_ptr<TObject> _tag;

    const TPhysicsSimulator* _simulator = nullptr;  // the simulator it was added to (an identity only)
    bool _removed = false;  // a simulator processed its removal since it was last added

    void _WrapRotation();
    void _WrapRotationAcrossTurns();
    void _AddRevolutions(double turns);
    // The drag force and torque of the current velocities (what ApplyDrag applies).
    void _Drag(Vector2& linearDrag, float& rotationalDrag) const;
    // Which motions IntegrateVelocity starts from rest (drag too strong to express as a force).
    static constexpr int _FromRestLinear = 1, _FromRestAngular = 2;
    int _LimitDrag(float dt, const Vector2& forceBeforeDrag, float torqueBeforeDrag);

    // The body's place in the contact solver's arrays while a step solves; -1 otherwise.
    int _solverIndex = -1;
};

}  // namespace velmoor
