#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TCollisionEventArgs.h"
#include "engine/geometry/TAABB.h"
#include "engine/geometry/TFeature.h"
#include "engine/geometry/TGrid.h"
#include "engine/geometry/TVertices.h"
#include "engine/math/TMatrix.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TContactList;
class TGeomBodyListener;
class TGeomChangeQueue;
class TPhysicsSimulator;

/// A collision shape attached to a body: its polygon in local and world coordinates, bounding
/// box, distance grid, material, filtering data and collision listeners.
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

    /// Made by Create and CreateFromClone only (the key cannot be named outside).
    explicit TGeom(Passkey) {}
    TGeom(const TGeom&) = delete;
    TGeom& operator=(const TGeom&) = delete;
    ~TGeom() override;

    /// The geometry's id: ids count up from 0 in creation order; pairs and query results are ordered by it.
    int GetId() const { return _id; }
    /// The local-to-world transform (the body's pose combined with the offset).
    TMatrix GetMatrix() const { return _matrix; }
    /// Sets the transform and recomputes the world vertices and box from it.
    void SetMatrix(const TMatrix& matrix);
    /// Recomputes the inverse of the current matrix and returns it (the geometry's own object).
    const TMatrix& GetMatrixInverse() const
    {
        if (!_matrixInverseValid) {
            _InvertMatrix();  // the first request after a move
        }
        return _matrixInverse;
    }
    /// The same inverse into `out`, without filling the cache: safe while other threads read this
    /// geometry (the parallel contact search). Returns `out`.
    const TMatrix& ComputeMatrixInverse(TMatrix& out) const;
    /// The world bounding box, writable: handing it out counts as a change for the broad phase.
    TAABB& GetAABB()
    {
        _MarkBroadPhaseChanged();
        return _aabb;
    }
    /// The world bounding box, refitted after every move.
    const TAABB& GetAABB() const { return _aabb; }
    /// The world position of the geometry's origin, pixels.
    Vector2 GetPosition() const { return _position; }
    /// The world rotation, radians (the body's plus the offset rotation).
    float GetRotation() const { return _rotation; }
    /// Sets the distance grid's cell size (pixels) and recomputes the grid; refuses (keeping both) a size not positive and finite, and a grid over TGrid::MaxNodes.
    void SetCollisionGridCellSize(float size);
    /// The distance grid's cell size, pixels.
    float GetCollisionGridCellSize() const { return _collisionGridCellSize; }
    /// The polygon in the geometry's own frame.
    const std::shared_ptr<TVertices>& GetLocalVertices() const { return _localVertices; }
    /// Replaces the local vertex list (nothing is recomputed); refuses a null list.
    void SetLocalVertices(std::shared_ptr<TVertices> vertices);
    /// The polygon in world coordinates, refitted after every move.
    const std::shared_ptr<TVertices>& GetWorldVertices() const { return _worldVertices; }
    /// Replaces the world vertex list, rewritten at the next move; refuses a null list.
    void SetWorldVertices(std::shared_ptr<TVertices> vertices);
    /// The collision group: geometries of one group other than 0 never collide with each other.
    int GetCollisionGroup() const { return _collisionGroup; }
    /// Sets the collision group (0, the default, is no group).
    void SetCollisionGroup(int group)
    {
        _collisionGroup = group;
        _MarkBroadPhaseChanged();
    }
    /// 1: the geometry takes part in collisions (the default); 0: the broad phase skips it.
    void SetCollisionEnabled(int flag)
    {
        _collisionEnabled = flag;
        _MarkBroadPhaseChanged();
    }
    /// 1 when the geometry takes part in collisions.
    int GetCollisionEnabled() const { return _collisionEnabled; }
    /// 0: contacts are found and listeners told, but no impulse pushes the pair apart (a sensor); 1 (the default): they collide.
    void SetCollisionResponseEnabled(int flag) { _collisionResponseEnabled = flag; }
    /// 1 when contacts push the pair apart (the name is spelt as it always was).
    int GetcollisionResponseEnabled() const { return _collisionResponseEnabled; }
    /// The categories the geometry is in (a bit mask, CollisionCategories::All by default).
    int GetCollisionCategory() const { return _collisionCategories; }
    /// Sets the categories the geometry is in.
    void SetCollisionCategory(int categories)
    {
        _collisionCategories = categories;
        _MarkBroadPhaseChanged();
    }
    /// The categories the geometry collides with (a bit mask, All by default).
    int GetCollidesWith() const { return _collidesWith; }
    /// Sets the categories the geometry collides with; a pair collides when either side's categories meet the other's mask.
    void SetCollidesWith(int categories)
    {
        _collidesWith = categories;
        _MarkBroadPhaseChanged();
    }
    /// The distance grid, read-only (clones share their source's); to change it, SetGrid a changed Clone.
    const std::shared_ptr<const TGrid>& GetGrid() const { return _grid; }
    /// Replaces the distance grid (one grid may serve several geometries of the same shape:
    /// clones share their source's); without a grid the geometry's outline takes no point.
    /// Recomputing the grid (SetCollisionGridCellSize) replaces a shared one rather than change it.
    void SetGrid(std::shared_ptr<const TGrid> grid)
    {
        _grid = std::move(grid);
        _MarkQueriesStale();
    }
    /// The body the geometry is attached to.
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    /// The restitution (bounciness) coefficient, 0 by default; a pair uses the mean of the two.
    float GetRestitutionCoefficient() const { return _restitutionCoefficient; }
    /// Sets the restitution coefficient.
    void SetRestitutionCoefficient(float c) { _restitutionCoefficient = c; }
    /// The friction coefficient, 0 by default; a pair combines the two by the simulator's FrictionType.
    float GetFrictionCoefficient() const { return _frictionCoefficient; }
    /// Sets the friction coefficient.
    void SetFrictionCoefficient(float c) { _frictionCoefficient = c; }
    /// The caller's object attached with SetTag; null when none.
    const std::shared_ptr<TObject>& GetTag() const { return _cold ? _cold->tag : s_noTag; }
    /// Attaches any object of the caller's.
    void SetTag(std::shared_ptr<TObject> tag);
    /// Copies the polygon in as the local and the world vertices.
    void SetVertices(TVertices& vertices);
    /// Attaches the geometry to another body (it then follows that body); a null body is refused with "TGeom::SetBody: the body is null".
    void SetBody(const std::shared_ptr<TBody>& body);

    /// A geometry of the polygon on the body, moved by offset and turned by rotationOffset (radians) in the body's frame, with a grid of the given cell size; a null body is refused with "TGeom::Create: the body is null".
    static std::shared_ptr<TGeom> Create(const std::shared_ptr<TBody>& body, TVertices& vertices,
                                         float collisionGridCellSize, std::optional<Vector2> offset,
                                         float rotationOffset);
    /// A copy of another geometry's shape and settings on a body, sharing its vertices and grid until either changes; a null body is refused.
    static std::shared_ptr<TGeom> CreateFromClone(const std::shared_ptr<TBody>& body, const TGeom& geom,
                                                  std::optional<Vector2> offset, float rotationOffset);
    /// Hands out the next geometry id.
    static int GetNextId();
    /// Recomputes the distance grid from the local vertices (no grid for fewer than three).
    void ComputeCollisionGrid();
    /// A point of the geometry's frame in world coordinates.
    Vector2 GetWorldPosition(const Vector2& local) const;
    /// The signed distance of a local point from the outline (negative inside), pixels; the grid samples this.
    float GetNearestDistance(const Vector2& localPoint) const;
    /// The point of edge edgeIndex nearest to a local point, with the outward normal there and the distance.
    TFeature GetNearestFeature(const Vector2& localPoint, int edgeIndex) const;
    /// Whether a world point lies inside; false for a geometry without a grid.
    bool Collide(const Vector2& worldPoint) const;
    /// Whether a world vertex of either geometry lies inside the other.
    bool CollideWithGeometry(const TGeom& other) const;
    /// The grid lookup of a local point; false for a geometry without a grid.
    bool Intersect(const Vector2& localPoint, TFeature& feature) const
    {
        return _grid ? _grid->Intersect(localPoint, feature) : false;
    }
    /// A world point in the geometry's frame, written into localPoint.
    void TransformToLocalCoordinates(const Vector2& worldPoint, Vector2& localPoint) const;
    /// A direction of the geometry's frame turned into world axes.
    void TransformNormalToWorld(const Vector2& localNormal, Vector2& worldNormal) const
    {
        Vector2::TransformNormalRef(localNormal, _matrix, worldNormal);
    }
    /// Tells the collision listeners of a collision this step; true when there are none or one accepted it, false (no impulses this step) when all answered null.
    bool OnCollision(TGeom* geom1, TGeom* geom2, TContactList* contactList);
    /// Tells the collision listeners that the pair has no contacts this step (isExiting = 1, no contact list).
    void OnCollisionExit(TGeom* geom1, TGeom* geom2);
    /// Adds a collision listener: any object that overrides SendMessage; a non-null answer accepts the collision.
    void AddCollisionEventListener(std::shared_ptr<TObject> listener)
    {
        _Cold().collisionEventListeners.push_back(std::move(listener));
    }
    /// Removes every collision listener.
    void ClearListeners()
    {
        if (_cold) {
            _cold->collisionEventListeners.clear();
        }
    }
    /// The number of collision listeners.
    int GetCollisionEventListenerCount() const
    {
        return _cold ? static_cast<int>(_cold->collisionEventListeners.size()) : 0;
    }
    /// Whether other is this very geometry.
    bool Equals(const TObject& other) const { return this == &other; }
    /// Whether a's id is below b's.
    static bool LessThan(const TGeom& a, const TGeom& b) { return a._id < b._id; }
    /// Whether a's id is above b's.
    static bool MoreThan(const TGeom& a, const TGeom& b) { return a._id > b._id; }

    /// "TGeom " and the id.
    std::string ToString() const override { return "TGeom " + std::to_string(_id); }
    /// 1 once a simulator has taken the geometry out (its removal processed, or Clear); 0 when it joins one.
    int isRemoved = 0;

private:
    void _Construct(const std::shared_ptr<TBody>& body, TVertices& vertices, const Vector2& offset,
                    float rotationOffset, float collisionGridCellSize);
    void _ConstructClone(const std::shared_ptr<TBody>& body, const TGeom& geom, const Vector2& offset,
                         float rotationOffset);
    // SetVertices; with shareLocal the local list shares the given list's vertices (copy on write).
    void _SetVertices(TVertices& vertices, bool shareLocal);
    void _Update2(const Vector2& position, float rotation);
    void _InvertMatrix() const;
    void _Update();
    // Tells the broad phase's change queue (when one reads this geometry so) to read it again.
    void _MarkBroadPhaseChanged();
    // Tells the simulator this geometry is in that its query index no longer holds (a no-op
    // during the simulator's step, which marks the index stale itself).
    void _MarkQueriesStale() const;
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
    std::shared_ptr<const TGrid> _grid;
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
    // The simulator it was added to (an identity, and whom to tell of a change between steps);
    // next to the queue, which a move reads too.
    const TPhysicsSimulator* _simulator = nullptr;
    // A cache of the matrix's inverse (GetMatrixInverse refills it after the matrix changed).
    mutable TMatrix _matrixInverse = TMatrix::Identity();
    std::shared_ptr<TBody> _body;
    std::shared_ptr<TGeomBodyListener> _bodyOnChange;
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
