#include "engine/dynamics/TBody.h"

#include <cmath>
#include <limits>

#include "engine/math/MathHelper.h"
#include "engine/math/TEngineError.h"

namespace velmoor {

// Copies only mass, inertia, drag and flags. Pose, velocities, tag and listeners start at their
// defaults, so the clone sits at the origin with nothing following it.
std::shared_ptr<TBody> TBody::CloneBody(const TBody& body)
{
    auto clone = std::make_shared<TBody>();
    clone->SetMass(body.GetMass());
    clone->SetMomentOfInertia(body.GetMomentOfInertia());
    clone->SetLinearDragCoefficient(body.GetLinearDragCoefficient());
    clone->SetRotationalDragCoefficient(body.GetRotationalDragCoefficient());
    clone->SetStatic(body.IsStatic());
    clone->SetEnabled(body.IsEnabled());
    clone->SetIgnoreGravity(body.GetIgnorGravity());
    return clone;
}

// Zero is refused because the inverse divides by the mass. A static body remembers the new mass
// but keeps an inverse of 0 until SetStatic(0) restores it.
void TBody::SetMass(float mass)
{
    if (mass == 0.0f) {
        throw TEngineError("Mass cannot be 0");
    }
    if (!std::isfinite(mass)) {
        throw TEngineError::BadArgument("TBody::SetMass", "the mass must be finite", mass);
    }
    _mass = mass;
    _inverseMass = _isStatic ? 0.0f : 1.0f / mass;
}

void TBody::SetMomentOfInertia(float momentOfInertia)
{
    if (momentOfInertia == 0.0f) {
        throw TEngineError("Moment of Inertia cannot be 0");
    }
    if (!std::isfinite(momentOfInertia)) {
        throw TEngineError::BadArgument("TBody::SetMomentOfInertia", "the moment of inertia must be finite", momentOfInertia);
    }
    _momentOfInertia = momentOfInertia;
    _inverseMomentOfInertia = _isStatic ? 0.0f : 1.0f / momentOfInertia;
}

void TBody::SetEnabled(int flag)
{
    _enabled = flag;
    updateHandler.FlagsChanged();
}

void TBody::SetStatic(int flag)
{
    _isStatic = flag;
    updateHandler.FlagsChanged();
    if (flag) {
        _inverseMass = 0.0f;
        _inverseMomentOfInertia = 0.0f;
    } else {
        // Neither division meets zero: both values start at 1 and their setters refuse 0.
        _inverseMass = 1.0f / _mass;
        _inverseMomentOfInertia = 1.0f / _momentOfInertia;
    }
}

// Keeps the invariant that the rotation lies in (0, 2 pi] and the total is rotation + revolutions
// x 2 pi. A rotation of exactly 0 takes the slow path and becomes 2 pi with one revolution less,
// so the total is still 0.
inline void TBody::_WrapRotation()
{
    // Most steps leave the rotation inside (0, 2 pi]: then only the total is new. Inline, the
    // check costs less than the call (every moving body wraps every step).
    constexpr float twoPi = MathHelper::TwoPi;
    if (_rotation > 0.0f && _rotation <= twoPi) {
        _totalRotation = _rotation + static_cast<float>(_revolutions) * twoPi;
        return;
    }
    _WrapRotationAcrossTurns();
}

void TBody::_WrapRotationAcrossTurns()
{
    constexpr float twoPi = MathHelper::TwoPi;
    if (!std::isfinite(_rotation)) {
        return;  // the wrapping loops need a finite value
    }
    if (std::fabs(_rotation) > twoPi * 1024.0f) {
        // Too many turns to take off one at a time (and far out, a float no longer changes when
        // 2 pi is taken off): the remainder is exact in double, the turns are counted in double.
        const double angle = static_cast<double>(_rotation);
        // fmod keeps the sign of the angle, so a negative one needs a turn added to land in (0, 2
        // pi]. For -10000 the remainder is about -3.45, which becomes 2.83, and the turns come to
        // -1592.
        double remainder = std::fmod(angle, static_cast<double>(twoPi));
        if (remainder <= 0.0) {
            remainder += static_cast<double>(twoPi);
        }
        const double turns = std::round((angle - remainder) / static_cast<double>(twoPi));
        _rotation = static_cast<float>(remainder);
        _AddRevolutions(turns);
    }
    // At most a turn or two is left for the loops, or up to 1024 for angles the division left alone.
    while (_rotation > twoPi) {
        _rotation -= twoPi;
        _AddRevolutions(1.0);
    }
    // An angle of -1 becomes about 5.28 with the revolutions lowered by one, so the total remains
    // -1.
    while (_rotation <= 0.0f) {
        _rotation += twoPi;
        _AddRevolutions(-1.0);
    }
    _totalRotation = _rotation + static_cast<float>(_revolutions) * twoPi;
}

void TBody::SetPosition(const Vector2& position)
{
    _position.Set(position);
    updateHandler.Updated(_position, _rotation);
}

void TBody::SetRotation(float rotation)
{
    _rotation = rotation;
    _WrapRotation();
    updateHandler.Updated(_position, _rotation);
}

void TBody::_AddRevolutions(double turns)
{
    // The count saturates instead of overflowing: past two billion turns the total rotation is
    // beyond what a float angle resolves anyway.
    constexpr double most = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double least = static_cast<double>(std::numeric_limits<int>::min());
    const double sum = static_cast<double>(_revolutions) + turns;
    // Clamped before the cast, since converting a double outside the int range is undefined.
    _revolutions = sum >= most ? std::numeric_limits<int>::max()
                   : sum <= least ? std::numeric_limits<int>::min()
                                  : static_cast<int>(sum);
}

void TBody::ResetDynamics()
{
    _linearVelocity = Vector2();
    _previousLinearVelocity = Vector2();
    _angularVelocity = 0.0f;
    _previousAngularVelocity = 0.0f;
    _position = Vector2();
    _previousPosition = Vector2();
    // Written directly, without wrapping: 0 stays 0 until the next wrap stores it as 2 pi and -1
    // revolutions, with the same total.
    _rotation = 0.0f;
    _revolutions = 0;
    _totalRotation = 0.0f;
    _force = Vector2();
    _torque = 0.0f;
    _impulse = Vector2();
}

TMatrix TBody::GetBodyMatrix() const
{
    TMatrix matrix;
    GetBodyMatrixRef(matrix);
    return matrix;
}

void TBody::GetBodyMatrixRef(TMatrix& out) const
{
    TMatrix translation;
    TMatrix rotation;
    TMatrix::CreateTranslation(_position.X, _position.Y, 0.0f, translation);
    TMatrix::CreateRotationZRef(_rotation, rotation);
    TMatrix::Multiply(rotation, translation, out);
}

TMatrix TBody::GetBodyRotationMatrix() const
{
    TMatrix rotation;
    TMatrix::CreateRotationZRef(_rotation, rotation);
    return rotation;
}

void TBody::GetBodyRotationMatrixRef(TMatrix& out) const { TMatrix::CreateRotationZRef(_rotation, out); }

// The body's X axis is the first row of the matrix, as points are transformed as row vectors. The
// translation has no part in it, so the result is a pure direction.
Vector2 TBody::GetXVectorInWorldCoordinates() const
{
    const TMatrix m = GetBodyMatrix();
    return Vector2(m.M11, m.M12);
}

Vector2 TBody::GetYVectorInWorldCoordinates() const
{
    const TMatrix m = GetBodyMatrix();
    return Vector2(m.M21, m.M22);
}

Vector2 TBody::GetWorldPosition(const Vector2& local) const
{
    Vector2 out;
    GetWorldPositionRef(local, out);
    return out;
}

void TBody::GetWorldPositionRef(const Vector2& local, Vector2& out) const
{
    TMatrix matrix;
    GetBodyMatrixRef(matrix);
    Vector2::TransformRef(local, matrix, out);
}

Vector2 TBody::GetLocalPosition(const Vector2& world) const
{
    Vector2 out;
    GetLocalPositionRef(world, out);
    return out;
}

// Undoes GetWorldPositionRef in reverse order: the position is subtracted first, then the inverse
// rotation is applied. Swapping the two would rotate about the world origin.
void TBody::GetLocalPositionRef(const Vector2& world, Vector2& out) const
{
    TMatrix rotation;
    GetBodyRotationMatrixRef(rotation);
    TMatrix inverse;
    TMatrix::InvertRef(rotation, inverse);
    Vector2 offset;
    Vector2::SubtractVectorsRef(world, _position, offset);
    Vector2::TransformRef(offset, inverse, out);
}

Vector2 TBody::GetVelocityAtLocalPoint(const Vector2& local) const
{
    Vector2 out;
    GetVelocityAtLocalPointRef(local, out);
    return out;
}

// Going to world space and subtracting the position leaves the local offset turned by the body's
// rotation, which is what the velocity formula needs. With an angular velocity of 2 and r = (3,
// 0), the spin adds (0, 6).
void TBody::GetVelocityAtLocalPointRef(const Vector2& local, Vector2& out) const
{
    Vector2 world;
    GetWorldPositionRef(local, world);
    Vector2 r;
    Vector2::SubtractVectorsRef(world, _position, r);
    GetVelocityAtWorldOffset(r, out);
}

Vector2 TBody::GetVelocityAtWorldPoint(const Vector2& world, Vector2& out) const
{
    GetVelocityAtWorldPointRef(world, out);
    return out;
}

void TBody::GetVelocityAtWorldPointRef(const Vector2& world, Vector2& out) const
{
    Vector2 r;
    Vector2::SubtractVectorsRef(world, _position, r);
    GetVelocityAtWorldOffset(r, out);
}

// Only the point is local; the force is in world axes. The torque is the cross product of the
// offset and the force: r = (2, 0) with f = (0, 3) adds 6.
void TBody::ApplyForceAtLocalPoint(const Vector2& f, const Vector2& local)
{
    Vector2 world;
    GetWorldPositionRef(local, world);
    Vector2 r;
    Vector2::SubtractVectorsRef(world, _position, r);
    _torque += r.X * f.Y - r.Y * f.X;
    _force.Add(f);
}

void TBody::ApplyForceAtWorldPoint(const Vector2& f, const Vector2& world)
{
    Vector2 r;
    Vector2::SubtractVectorsRef(world, _position, r);
    _torque += r.X * f.Y - r.Y * f.X;
    _force.Add(f);
}

// Emptying the queue after use makes each queued impulse count once. On a static body the queue is
// emptied without any effect on the velocity.
void TBody::ApplyImpulses()
{
    ApplyImmediateImpulse(_impulse);
    _impulse.SetParts(0.0f, 0.0f);
}

// Linear drag grows with the velocity, rotational drag with its square. Squaring loses the
// direction, so the sign is put back: w = -3 with a coefficient of 0.001 gives +0.009, against the
// spin.
void TBody::_Drag(Vector2& linearDrag, float& rotationalDrag) const
{
    linearDrag.SetParts(-_linearVelocity.X * _linearDragCoefficient, -_linearVelocity.Y * _linearDragCoefficient);
    const float w = _angularVelocity;
    // 1, -1 or 0 (NaN too) without a branch: spinning bodies turn either way at random.
    const float sign = static_cast<float>(static_cast<int>(w > 0.0f) - static_cast<int>(w < 0.0f));
    rotationalDrag = -_rotationalDragCoefficient * (w * w) * sign;
}

void TBody::ApplyDrag()
{
    Vector2 linearDrag;
    float rotationalDrag = 0.0f;
    _Drag(linearDrag, rotationalDrag);
    ApplyForce(linearDrag);
    ApplyTorque(rotationalDrag);
}

int TBody::_LimitDrag(float dt, const Vector2& forceBeforeDrag, float torqueBeforeDrag)
{
    // Drag is explicit: once coefficient x dt / mass passes 1 the drag of one step would reverse
    // the motion (and the next step's more so). Such a step's drag brings the body to rest instead;
    // ordinary bodies, far below the limit, never come here. For a motion so fast that the force
    // bringing it to rest is beyond the range of a float, the integration starts from rest
    // instead (the answer is _FromRest bits): the same step, without an infinite force.
    int fromRest = 0;
    const float linearRate = _linearDragCoefficient * _inverseMass * dt;
    if (linearRate > 1.0f) {
        const float toRest = 1.0f / (_inverseMass * dt);
        const Vector2 linearDrag(-_linearVelocity.X * toRest, -_linearVelocity.Y * toRest);
        if (std::isfinite(linearDrag.X) && std::isfinite(linearDrag.Y)) {
            _force.SetParts(forceBeforeDrag.X + linearDrag.X, forceBeforeDrag.Y + linearDrag.Y);
        } else {
            _force = forceBeforeDrag;
            fromRest |= _FromRestLinear;
        }
    }
    const float rotationalRate = _rotationalDragCoefficient * std::fabs(_angularVelocity) * _inverseMomentOfInertia * dt;
    if (rotationalRate > 1.0f) {
        const float rotationalDrag = -_angularVelocity / (_inverseMomentOfInertia * dt);
        if (std::isfinite(rotationalDrag)) {
            _torque = torqueBeforeDrag + rotationalDrag;
        } else {
            _torque = torqueBeforeDrag;
            fromRest |= _FromRestAngular;
        }
    }
    return fromRest;
}

void TBody::IntegrateVelocity(float dt)
{
    if (_isStatic) {
        return;
    }
    const Vector2 forceBeforeDrag = _force;
    const float torqueBeforeDrag = _torque;
    ApplyDrag();
    const int fromRest = _LimitDrag(dt, forceBeforeDrag, torqueBeforeDrag);
    const Vector2 acceleration(_force.X * _inverseMass, _force.Y * _inverseMass);
    const Vector2 dv(acceleration.X * dt, acceleration.Y * dt);
    _previousLinearVelocity = _linearVelocity;
    if ((fromRest & _FromRestLinear) != 0) {
        _linearVelocity.SetParts(0.0f, 0.0f);
    }
    _linearVelocity.Add(dv);
    const float dw = dt * (_torque * _inverseMomentOfInertia);
    _previousAngularVelocity = _angularVelocity;
    if ((fromRest & _FromRestAngular) != 0) {
        _angularVelocity = 0.0f;
    }
    _angularVelocity += dw;
}

void TBody::IntegratePosition(float dt)
{
    if (_isStatic) {
        return;
    }
    const Vector2 velocity(_linearVelocity.X + _linearVelocityBias.X, _linearVelocity.Y + _linearVelocityBias.Y);
    const Vector2 dp(velocity.X * dt, velocity.Y * dt);
    _previousPosition = _position;
    _position.Add(dp);
    // The bias moves the body for this one step and is then dropped, so pushing bodies apart never
    // enters the real velocity.
    _linearVelocityBias.SetParts(0.0f, 0.0f);

    const float angularVelocity = _angularVelocity + _angularVelocityBias;
    const float rotationChange = dt * angularVelocity;
    _previousRotation = _rotation;
    _rotation += rotationChange;
    // After a wrap the previous and current rotation can differ by almost a full turn: 6.2 plus
    // 0.2 is stored as about 0.12. The total rotation stays continuous.
    _WrapRotation();
    _angularVelocityBias = 0.0f;

    // Sent last, so listeners that read the body find the pose, the total rotation and the cleared
    // bias in agreement.
    updateHandler.Updated(_position, _rotation);
}

}  // namespace velmoor
