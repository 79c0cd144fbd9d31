#pragma once

#include "engine/math/TEngineError.h"
#include "engine/math/TObject.h"

namespace velmoor {

/// Identifies a contact across steps, so that its accumulated impulses carry over.
class TContactId : public TObject {
public:
    // The arbiter numbers its contacts by varying the vertex of one id.
    friend class TArbiter;

    /// The index of the geometry whose vertex made the contact.
    int GetGeom1Index() const { return _geometryAIndex; }
    /// Sets the first geometry's index.
    void SetGeom1Index(int index) { _geometryAIndex = index; }
    /// The index of that geometry's vertex.
    int GetGeom1Vertex() const { return _geometryAVertex; }
    /// The index of the other geometry.
    int GetGeom2Index() const { return _geometryBIndex; }
    /// Sets the other geometry's index.
    void SetGeom2Index(int index) { _geometryBIndex = index; }
    /// An id of the three numbers.
    static TContactId Create(int geometryAIndex, int geometryAVertex, int geometryBIndex)
    {
        TContactId id;
        id._geometryAIndex = geometryAIndex;
        id._geometryAVertex = geometryAVertex;
        id._geometryBIndex = geometryBIndex;
        return id;
    }
    /// Whether other is an equal id; throws TEngineError "The Object being compared must be of type 'TContactId'" for another kind of object.
    bool Equals(const TObject& other) const
    {
        const auto* id = dynamic_cast<const TContactId*>(&other);
        if (id == nullptr) {
            throw TEngineError("The Object being compared must be of type 'TContactId'");
        }
        return *this == *id;
    }
    /// A copy.
    TContactId Clone() const { return *this; }
    /// Copies the three numbers into other.
    void CopyTo(TContactId& other) const
    {
        other._geometryAIndex = _geometryAIndex;
        other._geometryAVertex = _geometryAVertex;
        other._geometryBIndex = _geometryBIndex;
    }
    /// Whether all three numbers are equal.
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
