#pragma once

#include "engine/math/TEngineError.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// Identifies a contact across steps, so that its accumulated impulses carry over.
class TContactId : public TObject {
public:
    int GetGeom1Index() const { return _geometryAIndex; }
    void SetGeom1Index(int index) { _geometryAIndex = index; }
    int GetGeom2Index() const { return _geometryBIndex; }
    void SetGeom2Index(int index) { _geometryBIndex = index; }
    static TContactId Create(int geometryAIndex, int geometryAVertex, int geometryBIndex)
    {
        TContactId id;
        id._geometryAIndex = geometryAIndex;
        id._geometryAVertex = geometryAVertex;
        id._geometryBIndex = geometryBIndex;
        return id;
    }
    bool Equals(const TObject& other) const
    {
        const auto* id = dynamic_cast<const TContactId*>(&other);
        if (id == nullptr) {
            throw TEngineError("The Object being compared must be of type 'TContactId'");
        }
        return *this == *id;
    }
    TContactId Clone() const { return *this; }
    void CopyTo(TContactId& other) const
    {
        other._geometryAIndex = _geometryAIndex;
        other._geometryAVertex = _geometryAVertex;
        other._geometryBIndex = _geometryBIndex;
    }
    bool operator==(const TContactId& other) const
    {
        return _geometryAIndex == other._geometryAIndex && _geometryAVertex == other._geometryAVertex &&
               _geometryBIndex == other._geometryBIndex;
    }

    int _geometryAIndex = 0;
    int _geometryAVertex = 0;
    int _geometryBIndex = 0;
};

// One contact point of a geometry pair, with the solver's per-contact state.
class TContact : public TObject {
public:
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
