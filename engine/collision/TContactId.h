/*
 * Holds three integers that together name a contact, and compares them by value. The arbiter keeps
 * one id, changes its vertex number for each contact and has it copied into the contact, where a
 * later search compares it with the ids of the step before.
 */
#pragma once

#include "engine/math/TEngineError.h"
#include "engine/math/TObject.h"

namespace velmoor {

// Identifies a contact across steps, so that its accumulated impulses carry over.
class TContactId : public TObject {
public:
    // The arbiter numbers its contacts by varying the vertex of one id.
    friend class TArbiter;

    int GetGeom1Index() const { return _geometryAIndex; }
    void SetGeom1Index(int index) { _geometryAIndex = index; }
    int GetGeom1Vertex() const { return _geometryAVertex; }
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
    // An object of another type throws instead of counting as unequal.
    bool Equals(const TObject& other) const
    {
        const auto* id = dynamic_cast<const TContactId*>(&other);
        if (id == nullptr) {
            throw TEngineError("The Object being compared must be of type 'TContactId'");
        }
        return *this == *id;
    }
    TContactId Clone() const { return *this; }
    // Copies the values, so the arbiter can go on changing its own id without touching contacts
    // already set up.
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

private:
    int _geometryAIndex = 0;
    // The arbiter writes a running number here that covers the vertices of both geometries, so it
    // can stand for a vertex of B as well.
    int _geometryAVertex = 0;
    int _geometryBIndex = 0;
};

}  // namespace velmoor
