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

/// A rigid body: mass, moment of inertia, position (pixels), rotation (radians), velocities, force, torque and the solvers' bias velocities; it has no shape of its own (its geometries give it one).
class TBody : public TObject {
public:
    // The contact solvers copy velocities into locals and write them back once.
    friend struct TSolverBody;
    friend class TContactSolver;
    friend class TBatchedContactSolver;
    // A body takes part in one simulator at a time; the simulator keeps the record.
    friend class TPhysicsSimulator;

    /// A new body with the other's mass, inertia, drag, static, enabled and ignore-gravity settings (not its pose or velocities).
    static std::shared_ptr<TBody> CloneBody(const TBody& body);

    /// 1 while the body takes part in steps (the default), 0 while it is left out.
    int IsEnabled() const { return _enabled; }
    /// Takes the body out of the steps (0) or back in (1); its geometries stop or start colliding.
    void SetEnabled(int flag);
    /// Sets the mass; throws TEngineError "Mass cannot be 0" for 0 and "TBody::SetMass: the mass must be finite (got …)" for NaN or infinity.
    void SetMass(float mass);
    /// The mass (1 by default).
    float GetMass() const { return _mass; }
    /// Sets the moment of inertia (pixels² times mass); throws "Moment of Inertia cannot be 0" for 0 and a "must be finite" TEngineError for NaN or infinity.
    void SetMomentOfInertia(float momentOfInertia);
    /// The moment of inertia (1 by default).
    float GetMomentOfInertia() const { return _momentOfInertia; }
    /// 1 / moment of inertia; 0 for a static body.
    float GetInverseMomentOfInertia() const { return _inverseMomentOfInertia; }
    /// 1 / mass; 0 for a static body.
    float GetInverseMass() const { return _inverseMass; }
    /// Makes the body static (1: it never moves and its inverse mass and inertia are 0) or dynamic again (0).
    void SetStatic(int flag);
    /// 1 for a static body, else 0.
    int IsStatic() const { return _isStatic; }
    /// Whether a simulator has processed the body's removal (and it was not added again): joints holding it stop acting.
    bool IsRemoved() const { return _removed; }
    /// Sets the linear drag: a force of −c times the velocity each step (0.001 by default).
    void SetLinearDragCoefficient(float c) { _linearDragCoefficient = c; }
    /// The linear drag coefficient.
    float GetLinearDragCoefficient() const { return _linearDragCoefficient; }
    /// Sets the rotational drag: a torque of −c·ω²·sign(ω) each step (0.001 by default).
    void SetRotationalDragCoefficient(float c) { _rotationalDragCoefficient = c; }
    /// The rotational drag coefficient.
    float GetRotationalDragCoefficient() const { return _rotationalDragCoefficient; }
    /// Moves the body to a position in pixels and tells its listeners (its geometries follow at once).
    void SetPosition(const Vector2& position);
    /// The position of the body's origin (its centre of mass), pixels.
    Vector2 GetPosition() const { return _position; }
    /// Whole turns taken off the rotation so far (it keeps the rotation in (0, 2π]).
    int GetRevolutions() const { return _revolutions; }
    /// The pose and velocities before the last integration step.
    Vector2 GetPreviousPosition() const { return _previousPosition; }
    /// The rotation before the last integration, radians.
    float GetPreviousRotation() const { return _previousRotation; }
    /// The linear velocity before the last velocity integration, pixels per second.
    Vector2 GetPreviousLinearVelocity() const { return _previousLinearVelocity; }
    /// The angular velocity before the last velocity integration, radians per second.
    float GetPreviousAngularVelocity() const { return _previousAngularVelocity; }
    /// Sets the rotation in radians (positive turns clockwise on screen), wrapped into (0, 2π] with the turns counted, and tells the listeners.
    void SetRotation(float rotation);
    /// The rotation, radians, in (0, 2π] once wrapped (0 for a new body).
    float GetRotation() const { return _rotation; }
    /// The unwrapped rotation, rotation + 2π·revolutions, radians; joints and angle springs work on this.
    float GetTotalRotation() const { return _totalRotation; }
    /// Sets the linear velocity, pixels per second.
    void SetLinearVelocity(const Vector2& v) { _linearVelocity.Set(v); }
    /// The linear velocity, pixels per second.
    Vector2 GetLinearVelocity() const { return _linearVelocity; }
    /// Sets the angular velocity, radians per second (positive turns clockwise on screen).
    void SetAngularVelocity(float w) { _angularVelocity = w; }
    /// The angular velocity, radians per second.
    float GetAngularVelocity() const { return _angularVelocity; }
    /// The bias velocities the solvers build up to push bodies apart; position integration uses them.
    Vector2 GetLinearVelocityBias() const { return _linearVelocityBias; }
    /// The angular bias velocity, radians per second (cleared after each position integration).
    float GetAngularVelocityBias() const { return _angularVelocityBias; }
    /// The force gathered for the coming velocity integration (cleared after it).
    Vector2 GetForce() const { return _force; }
    /// The torque gathered for the coming velocity integration (cleared after it).
    float GetTorque() const { return _torque; }
    /// Attaches any object of the caller's (the simulator's GetBody finds a body by it).
    void SetTag(std::shared_ptr<TObject> tag) { _tag = std::move(tag); }
    /// The caller's object attached with SetTag; null when none.
    const std::shared_ptr<TObject>& GetTag() const { return _tag; }
    /// 1: gravity does not act on this body; 0: it does (the default).
    void SetIgnoreGravity(int flag) { _ignoreGravity = flag; }
    /// 1 when gravity does not act on this body (the name is spelt as it always was).
    int GetIgnorGravity() const { return _ignoreGravity; }
    /// Zeroes the position, rotation, revolutions, velocities, force, torque and queued impulse (without telling the listeners).
    void ResetDynamics();

    /// Rotation about Z, then translation to the position.
    TMatrix GetBodyMatrix() const;
    /// GetBodyMatrix written into out.
    void GetBodyMatrixRef(TMatrix& out) const;
    /// The rotation about Z alone.
    TMatrix GetBodyRotationMatrix() const;
    /// GetBodyRotationMatrix written into out.
    void GetBodyRotationMatrixRef(TMatrix& out) const;
    /// The body's local x axis in world coordinates (a unit vector).
    Vector2 GetXVectorInWorldCoordinates() const;
    /// The body's local y axis in world coordinates (a unit vector).
    Vector2 GetYVectorInWorldCoordinates() const;
    /// A point of the body's frame in world coordinates, pixels.
    Vector2 GetWorldPosition(const Vector2& local) const;
    /// GetWorldPosition written into out.
    void GetWorldPositionRef(const Vector2& local, Vector2& out) const;
    /// A world point in the body's frame, pixels.
    Vector2 GetLocalPosition(const Vector2& world) const;
    /// GetLocalPosition written into out.
    void GetLocalPositionRef(const Vector2& world, Vector2& out) const;
    /// The velocity of a point given in the body's frame, pixels per second.
    Vector2 GetVelocityAtLocalPoint(const Vector2& local) const;
    /// GetVelocityAtLocalPoint written into out.
    void GetVelocityAtLocalPointRef(const Vector2& local, Vector2& out) const;
    /// Writes the velocity into out and returns a copy of it.
    Vector2 GetVelocityAtWorldPoint(const Vector2& world, Vector2& out) const;
    /// The velocity of a world point moving with the body, written into out.
    void GetVelocityAtWorldPointRef(const Vector2& world, Vector2& out) const;
    /// The velocity at offset r from the body's position (world axes): v + ω × r, written into out.
    void GetVelocityAtWorldOffset(const Vector2& r, Vector2& out) const
    {
        const float x = _linearVelocity.X - _angularVelocity * r.Y;
        const float y = _linearVelocity.Y + _angularVelocity * r.X;
        out.X = x;
        out.Y = y;
    }
    /// The bias velocity at offset r from the body's position, written into out.
    void GetVelocityBiasAtWorldOffset(const Vector2& r, Vector2& out) const
    {
        const float x = _linearVelocityBias.X - _angularVelocityBias * r.Y;
        const float y = _linearVelocityBias.Y + _angularVelocityBias * r.X;
        out.X = x;
        out.Y = y;
    }
    /// Adds a force through the centre of mass for the coming step (pixels·mass/s²).
    void ApplyForce(const Vector2& f) { _force.Add(f); }
    /// Adds a force at a point of the body's frame: the force and the torque it makes.
    void ApplyForceAtLocalPoint(const Vector2& f, const Vector2& local);
    /// Adds a force at a world point: the force and the torque it makes.
    void ApplyForceAtWorldPoint(const Vector2& f, const Vector2& world);
    /// Zeroes the gathered force.
    void ClearForce() { _force.SetParts(0.0f, 0.0f); }
    /// Adds a torque for the coming step.
    void ApplyTorque(float t) { _torque += t; }
    /// Zeroes the gathered torque.
    void ClearTorque() { _torque = 0.0f; }
    /// Queues an impulse that the next step turns into velocity.
    void ApplyImpulse(const Vector2& impulse) { _impulse.Add(impulse); }
    /// Turns the queued impulse into velocity and clears it (the step does this).
    void ApplyImpulses();
    /// Changes the linear velocity by impulse / mass at once.
    void ApplyImmediateImpulse(const Vector2& impulse)
    {
        _linearVelocity.X += impulse.X * _inverseMass;
        _linearVelocity.Y += impulse.Y * _inverseMass;
    }
    /// Drops the queued impulse.
    void ClearImpulse() { _impulse.SetParts(0.0f, 0.0f); }
    /// Changes the angular velocity by impulse / moment of inertia at once.
    void ApplyAngularImpulse(float impulse) { _angularVelocity += impulse * _inverseMomentOfInertia; }
    /// Adds the drag force and torque of the current velocities (the step does this).
    void ApplyDrag();
    /// Integrates force and torque, drag included, into the velocities over dt seconds; a static body stays as it is.
    void IntegrateVelocity(float dt);
    /// Integrates velocity plus bias velocity into position and rotation over dt seconds, clears the bias and tells the listeners.
    void IntegratePosition(float dt);
    /// Applies an impulse at offset r from the body's position (world axes): linear and angular velocity change at once.
    void ApplyImpulseAtWorldOffset(const Vector2& impulse, const Vector2& r)
    {
        _linearVelocity.X += impulse.X * _inverseMass;
        _linearVelocity.Y += impulse.Y * _inverseMass;
        _angularVelocity += (r.X * impulse.Y - r.Y * impulse.X) * _inverseMomentOfInertia;
    }
    /// Applies a bias impulse at offset r: the bias velocities change.
    void ApplyBiasImpulseAtWorldOffset(const Vector2& impulse, const Vector2& r)
    {
        _linearVelocityBias.X += impulse.X * _inverseMass;
        _linearVelocityBias.Y += impulse.Y * _inverseMass;
        _angularVelocityBias += (r.X * impulse.Y - r.Y * impulse.X) * _inverseMomentOfInertia;
    }

    /// "TBody".
    std::string ToString() const override { return "TBody"; }

    /// Told after every change of position or rotation (a body's geometries listen here).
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
