#pragma once

#include "engine/collision/TContactId.h"
#include "engine/math/TEngineError.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// One contact point of a geometry pair, with the solver's per-contact state.
class TContact : public TObject {
public:
    // The arbiter's solver works on the per-contact state in place.
    friend class TArbiter;
    friend class TContactSolver;
    friend class TBatchedContactSolver;

    static TContact Create(const Vector2& position, const Vector2& normal, float separation, const TContactId& id)
    {
        TContact contact;
        contact.Init(position, normal, separation, id);
        return contact;
    }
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
    const TContactId& GetContactId() const { return _contactId; }
    float GetNormalImpulse() const { return _normalImpulse; }
    float GetTangentImpulse() const { return _tangentImpulse; }
    float GetMassNormal() const { return _massNormal; }
    float GetMassTangent() const { return _massTangent; }
    // The normal velocity bias that pushes the pair apart (SetBias).
    float GetBias() const { return _normalVelocityBias; }
    float GetNormalImpulseBias() const { return _normalImpulseBias; }
    float GetBounceVelocity() const { return _bounceVelocity; }
    // The offsets of the contact point from body A's and body B's positions, as of the last solver pass.
    Vector2 GetR1() const { return _r1; }
    Vector2 GetR2() const { return _r2; }
    void SetMassNormal(float value) { _massNormal = value; }
    void SetMassTangent(float value) { _massTangent = value; }
    void SetBias(float value) { _normalVelocityBias = value; }
    void SetNormalImpulse(float value) { _normalImpulse = value; }
    void SetTangentImpulse(float value) { _tangentImpulse = value; }
    // Contacts are equal when their ids are.
    bool Equals(const TObject& other) const
    {
        const auto* contact = dynamic_cast<const TContact*>(&other);
        if (contact == nullptr) {
            throw TEngineError("The object being compared must be of type 'TContact'");
        }
        return _contactId == contact->_contactId;
    }
    std::string ToString() const override { return "TContact " + Position.ToString(); }

    Vector2 Position;
    Vector2 Normal;  // unit world normal, from geometry A towards geometry B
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
