#pragma once

#include "engine/collision/TContactId.h"
#include "engine/math/TEngineError.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// One contact point of a geometry pair, with the solver's per-contact state.
class TContact : public TObject {
public:
    // The arbiter's solver works on the per-contact state in place.
    friend class TArbiter;
    friend class TContactSolver;
    friend class TBatchedContactSolver;
    friend struct TContactConstraint;

    /// A contact at a world position with a unit normal, a separation (negative when penetrating) and an id; the solver state starts at 0.
    static TContact Create(const Vector2& position, const Vector2& normal, float separation, const TContactId& id)
    {
        TContact contact;
        contact.Init(position, normal, separation, id);
        return contact;
    }
    /// Sets position, normal, separation and id, and zeroes the solver state.
    void Init(const Vector2& position, const Vector2& normal, float separation, const TContactId& id)
    {
        Position = position;
        Normal = normal;
        Seperation = separation;
        id.CopyTo(_contactId);
        _normalImpulse = 0.0f;
        _tangentImpulse = 0.0f;
        _massNormal = 0.0f;
        _massTangent = 0.0f;
        _normalVelocityBias = 0.0f;
        _normalImpulseBias = 0.0f;
        _bounceVelocity = 0.0f;
    }
    /// The id that matches this contact across steps.
    const TContactId& GetContactId() const { return _contactId; }
    /// The accumulated normal impulse.
    float GetNormalImpulse() const { return _normalImpulse; }
    /// The accumulated friction (tangent) impulse.
    float GetTangentImpulse() const { return _tangentImpulse; }
    /// The effective mass along the normal.
    float GetMassNormal() const { return _massNormal; }
    /// The effective mass along the tangent.
    float GetMassTangent() const { return _massTangent; }
    /// The normal velocity bias that pushes the pair apart (SetBias).
    float GetBias() const { return _normalVelocityBias; }
    /// The accumulated bias impulse along the normal.
    float GetNormalImpulseBias() const { return _normalImpulseBias; }
    /// The velocity restitution asks for along the normal, pixels per second.
    float GetBounceVelocity() const { return _bounceVelocity; }
    /// The offsets of the contact point from body A's and body B's positions, as of the last solver pass.
    Vector2 GetR1() const { return _r1; }
    /// The offset of the contact point from body B's position.
    Vector2 GetR2() const { return _r2; }
    /// Sets the effective normal mass.
    void SetMassNormal(float value) { _massNormal = value; }
    /// Sets the effective tangent mass.
    void SetMassTangent(float value) { _massTangent = value; }
    /// Sets the normal velocity bias.
    void SetBias(float value) { _normalVelocityBias = value; }
    /// Sets the accumulated normal impulse.
    void SetNormalImpulse(float value) { _normalImpulse = value; }
    /// Sets the accumulated tangent impulse.
    void SetTangentImpulse(float value) { _tangentImpulse = value; }
    /// Contacts are equal when their ids are.
    bool Equals(const TObject& other) const
    {
        const auto* contact = dynamic_cast<const TContact*>(&other);
        if (contact == nullptr) {
            throw TEngineError("The object being compared must be of type 'TContact'");
        }
        return _contactId == contact->_contactId;
    }
    /// "TContact " and the position.
    std::string ToString() const override { return "TContact " + Position.ToString(); }

    /// The contact point in world coordinates, pixels.
    Vector2 Position;
    /// The unit world normal, from geometry A towards geometry B.
    Vector2 Normal;  // unit world normal, from geometry A towards geometry B
    /// The penetration as a negative distance, pixels (the name is spelt as it always was).
    float Seperation = 0.0f;  // penetration as a negative distance

private:
    TContactId _contactId;
    float _normalImpulse = 0.0f;
    float _tangentImpulse = 0.0f;
    float _massNormal = 0.0f;
    float _massTangent = 0.0f;
    float _normalVelocityBias = 0.0f;
    float _normalImpulseBias = 0.0f;
    Vector2 _r1;
    Vector2 _r2;
    float _bounceVelocity = 0.0f;
};

}  // namespace velmoor
