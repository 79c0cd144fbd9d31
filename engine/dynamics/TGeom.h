#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TCollisionEventArgs.h"
#include "engine/dynamics/internal/TGeomBodyListener.h"
#include "engine/dynamics/internal/TGeomChangeQueue.h"
#include "engine/geometry/TAABB.h"
#include "engine/geometry/TFeature.h"
#include "engine/geometry/TGrid.h"
#include "engine/geometry/TVertices.h"
#include "engine/math/TMatrix.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TContactList;
class TPhysicsSimulator;

// A collision shape attached to a body: its polygon in local and world coordinates, bounding
// box, distance grid, material, filtering data and collision listeners.
class TGeom : public TObject {
    // Only Create makes one (it finishes the object): the constructor needs a key no caller can name.
    class Passkey {
        explicit Passkey() = default;
        friend class TGeom;
    };

public:
    friend class TArbiterList;
    friend class TGeomBodyListener;
    friend class TGeomChangeQueue;
    // A geometry takes part in one simulator at a time; the simulator keeps the record.
    friend class TPhysicsSimulator;

    explicit TGeom(Passkey) {}
    TGeom(const TGeom&) = delete;
    TGeom& operator=(const TGeom&) = delete;
    ~TGeom() override;

    int GetId() const { return _id; }
    TMatrix GetMatrix() const { return _matrix; }
    void SetMatrix(const TMatrix& matrix);
    // Recomputes the inverse of the current matrix and returns it (the geometry's own object).
    const TMatrix& GetMatrixInverse() const;
    /// The same inverse into `out`, without filling the cache: safe while other threads read this
    /// geometry (the parallel contact search). Returns `out`.
    const TMatrix& ComputeMatrixInverse(TMatrix& out) const;
    // Handing out the box to change counts as a change for the broad phase.
    TAABB& GetAABB()
    {
        _MarkBroadPhaseChanged();
        return _aabb;
    }
    const TAABB& GetAABB() const { return _aabb; }
    Vector2 GetPosition() const { return _position; }
    float GetRotation() const { return _rotation; }
    void SetCollisionGridCellSize(float size);
    float GetCollisionGridCellSize() const { return _collisionGridCellSize; }
    const std::shared_ptr<TVertices>& GetLocalVertices() const { return _localVertices; }
    void SetLocalVertices(std::shared_ptr<TVertices> vertices);
    const std::shared_ptr<TVertices>& GetWorldVertices() const { return _worldVertices; }
    void SetWorldVertices(std::shared_ptr<TVertices> vertices);
    int GetCollisionGroup() const { return _collisionGroup; }
    void SetCollisionGroup(int group)
    {
        _collisionGroup = group;
        _MarkBroadPhaseChanged();
    }
    void SetCollisionEnabled(int flag)
    {
        _collisionEnabled = flag;
        _MarkBroadPhaseChanged();
    }
    int GetCollisionEnabled() const { return _collisionEnabled; }
    void SetCollisionResponseEnabled(int flag) { _collisionResponseEnabled = flag; }
    int GetcollisionResponseEnabled() const { return _collisionResponseEnabled; }
    int GetCollisionCategory() const { return _collisionCategories; }
    void SetCollisionCategory(int categories)
    {
        _collisionCategories = categories;
        _MarkBroadPhaseChanged();
    }
    int GetCollidesWith() const { return _collidesWith; }
    void SetCollidesWith(int categories)
    {
        _collidesWith = categories;
        _MarkBroadPhaseChanged();
    }
    const std::shared_ptr<TGrid>& GetGrid() const { return _grid; }
    // Replaces the distance grid (one grid may serve several geometries of the same shape:
    // clones share their source's); without a grid the geometry's outline takes no point.
    // Recomputing the grid (SetCollisionGridCellSize) replaces a shared one rather than change it.
    void SetGrid(std::shared_ptr<TGrid> grid) { _grid = std::move(grid); }
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    float GetRestitutionCoefficient() const { return _restitutionCoefficient; }
    void SetRestitutionCoefficient(float c) { _restitutionCoefficient = c; }
    float GetFrictionCoefficient() const { return _frictionCoefficient; }
    void SetFrictionCoefficient(float c) { _frictionCoefficient = c; }
    const std::shared_ptr<TObject>& GetTag() const { return _cold ? _cold->tag : s_noTag; }
    void SetTag(std::shared_ptr<TObject> tag);
    void SetVertices(TVertices& vertices);
    void SetBody(const std::shared_ptr<TBody>& body);

    static std::shared_ptr<TGeom> Create(const std::shared_ptr<TBody>& body, TVertices& vertices,
                                         float collisionGridCellSize, std::optional<Vector2> offset,
                                         float rotationOffset);
    static std::shared_ptr<TGeom> CreateFromClone(const std::shared_ptr<TBody>& body, const TGeom& geom,
                                                  std::optional<Vector2> offset, float rotationOffset);
    static int GetNextId();
    void ComputeCollisionGrid();
    Vector2 GetWorldPosition(const Vector2& local) const;
    float GetNearestDistance(const Vector2& localPoint) const;
    TFeature GetNearestFeature(const Vector2& localPoint, int edgeIndex) const;
    // Whether a world point lies inside; false for a geometry without a grid.
    bool Collide(const Vector2& worldPoint) const;
    bool CollideWithGeometry(const TGeom& other) const;
    // The grid lookup of a local point; false for a geometry without a grid.
    bool Intersect(const Vector2& localPoint, TFeature& feature) const
    {
        return _grid ? _grid->Intersect(localPoint, feature) : false;
    }
    void TransformToLocalCoordinates(const Vector2& worldPoint, Vector2& localPoint) const;
    void TransformNormalToWorld(const Vector2& localNormal, Vector2& worldNormal) const
    {
        Vector2::TransformNormalRef(localNormal, _matrix, worldNormal);
    }
    bool OnCollision(TGeom* geom1, TGeom* geom2, TContactList* contactList);
    void OnCollisionExit(TGeom* geom1, TGeom* geom2);
    // A listener is any object that overrides SendMessage; a non-null answer accepts the collision.
    void AddCollisionEventListener(std::shared_ptr<TObject> listener)
    {
        _Cold().collisionEventListeners.push_back(std::move(listener));
    }
    void ClearListeners()
    {
        if (_cold) {
            _cold->collisionEventListeners.clear();
        }
    }
    int GetCollisionEventListenerCount() const
    {
        return _cold ? static_cast<int>(_cold->collisionEventListeners.size()) : 0;
    }
    bool Equals(const TObject& other) const { return this == &other; }
    static bool LessThan(const TGeom& a, const TGeom& b) { return a._id < b._id; }
    static bool MoreThan(const TGeom& a, const TGeom& b) { return a._id > b._id; }

    std::string ToString() const override { return "TGeom " + std::to_string(_id); }
    int isRemoved = 0;

private:
    void _Construct(const std::shared_ptr<TBody>& body, TVertices& vertices, const Vector2& offset,
                    float rotationOffset, float collisionGridCellSize);
    void _ConstructClone(const std::shared_ptr<TBody>& body, const TGeom& geom, const Vector2& offset,
                         float rotationOffset);
    // SetVertices; with shareLocal the local list shares the given list's vertices (copy on write).
    void _SetVertices(TVertices& vertices, bool shareLocal);
    void _Update2(const Vector2& position, float rotation);
    void _Update();
    void _MarkBroadPhaseChanged()
    {
        if (_changeQueue != nullptr) {
            _changeQueue->MarkFull(_changeSlot);
        }
    }
    // Which part of an edge is nearest to a point: its start vertex, a point inside it, or its
    // end vertex.
    enum class _EdgePart { Start, Inside, End };
    // The nearest point of edge `edgeIndex` to p (into `nearest`), which part of the edge it is,
    // and its distance; the arithmetic both nearest-feature queries share.
    float _NearestOnEdge(const Vector2& p, int edgeIndex, Vector2& nearest, _EdgePart& part) const;
    // The outward normal of the outline at that part of the edge.
    Vector2 _NormalAt(int edgeIndex, _EdgePart part) const;

    Vector2 _position;
    float _rotation = 0.0f;
    float _collisionGridCellSize = 0.0f;
    Vector2 _offset;
    float _rotationOffset = 0.0f;
    float _restitutionCoefficient = 0.0f;
    float _frictionCoefficient = 0.0f;
    int _collisionGroup = 0;
    int _collisionEnabled = 1;
    int _collisionResponseEnabled = 1;
    int _collisionCategories = CollisionCategories::All;
    int _collidesWith = CollisionCategories::All;
    int _id = 0;
    // Declared next to the filtering data: the broad phase reads both every step.
    TAABB _aabb;
    std::shared_ptr<TGrid> _grid;
    std::shared_ptr<TVertices> _localVertices;
    std::shared_ptr<TVertices> _worldVertices;
    TMatrix _matrix = TMatrix::Identity();
    // What a move reads and writes besides the matrix follows it, so that a move touches as few
    // cache lines of the geometry as it can; the rest comes after.
    // The inverse is a pure function of the matrix, so it is recomputed only after the matrix changed.
    mutable bool _matrixInverseValid = false;
    // Asked for by a step with workers for a geometry that has an arbiter: the next move computes
    // the inverse at once (on the worker that moves the body), as the contact searches of the next
    // step, which run in parallel and fill no cache, would each compute it.
    bool _inverseWanted = false;
    // The body pose the world vertices were last computed for; an unchanged pose needs no new
    // world vertices (a resting body's geometries skip the work).
    bool _worldValid = false;
    Vector2 _lastBodyPosition;
    float _lastBodyRotation = 0.0f;
    uint32_t _lastLocalVersion = 0;  // the local list's version the world vertices were computed from
    // The broad phase's queue of changed geometries this one enters (null when none reads it so),
    // and this geometry's place in it.
    int _changeSlot = 0;
    TGeomChangeQueue* _changeQueue = nullptr;
    // A cache of the matrix's inverse (GetMatrixInverse refills it after the matrix changed).
    mutable TMatrix _matrixInverse = TMatrix::Identity();
    std::shared_ptr<TBody> _body;
    std::shared_ptr<TGeomBodyListener> _bodyOnChange;
    const TPhysicsSimulator* _simulator = nullptr;  // the simulator it was added to (an identity only)
    // What most geometries never use, out of the object the step walks (made on first use).
    struct _ColdData {
        std::shared_ptr<TObject> tag;
        std::vector<std::shared_ptr<TObject>> collisionEventListeners;
        // Listeners this geometry gave to bodies before the current one (SetBody called again).
        // They stay with those bodies, so they are told when the geometry goes away.
        std::vector<std::shared_ptr<TGeomBodyListener>> formerBodyListeners;
    };
    std::unique_ptr<_ColdData> _cold;
    _ColdData& _Cold();
    static inline const std::shared_ptr<TObject> s_noTag{};
    static int s_nextId;
};

}  // namespace velmoor
