#include "engine/dynamics/TGeom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/dynamics/internal/TGeomBodyListener.h"
#include "engine/dynamics/internal/TGeomChangeQueue.h"
#include "engine/geometry/internal/TPolygonDistance.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TEngineError.h"
#include "engine/math/internal/TVertexTransform.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

int TGeom::s_nextId = -1;

TGeom::~TGeom()
{
    if (_cold) {
        for (const auto& listener : _cold->formerBodyListeners) {
            listener->_geom = nullptr;
        }
    }
    if (_bodyOnChange) {
        _bodyOnChange->_geom = nullptr;
        if (_body) {
            _body->updateHandler.Remove(_bodyOnChange);
        }
    }
}

int TGeom::GetNextId() { return ++s_nextId; }

void TGeom::_MarkBroadPhaseChanged()
{
    if (_changeQueue != nullptr) {
        _changeQueue->MarkFull(_changeSlot);
    }
    _MarkQueriesStale();
}

TGeom::_ColdData& TGeom::_Cold()
{
    if (!_cold) {
        _cold = std::make_unique<_ColdData>();
    }
    return *_cold;
}

void TGeom::SetTag(std::shared_ptr<TObject> tag)
{
    if (tag || _cold) {
        _Cold().tag = std::move(tag);
    }
}

void TGeom::SetMatrix(const TMatrix& matrix)
{
    _matrix = matrix;
    _matrixInverseValid = false;
    _worldValid = false;
    _Update();
}

void TGeom::_InvertMatrix() const
{
    TMatrix::InvertRef(_matrix, _matrixInverse);
    _matrixInverseValid = true;
}

const TMatrix& TGeom::ComputeMatrixInverse(TMatrix& out) const
{
    if (_matrixInverseValid) {
        out = _matrixInverse;
    } else {
        TMatrix::InvertRef(_matrix, out);
    }
    return out;
}

void TGeom::SetCollisionGridCellSize(float size)
{
    if (!(std::isfinite(size) && size > 0.0f)) {
        throw TEngineError::BadArgument("TGeom::SetCollisionGridCellSize", "the cell size must be positive and finite",
                                        size);
    }
    const float previous = _collisionGridCellSize;
    _collisionGridCellSize = size;
    try {
        ComputeCollisionGrid();
    } catch (const TEngineError&) {
        _collisionGridCellSize = previous;  // refused: the grid and its cell size stay as they were
        throw;
    }
}

void TGeom::SetLocalVertices(std::shared_ptr<TVertices> vertices)
{
    if (!vertices) {
        throw TEngineError::BadCall("TGeom::SetLocalVertices", "the vertex list is null");
    }
    _localVertices = std::move(vertices);
    _worldValid = false;
}

void TGeom::SetWorldVertices(std::shared_ptr<TVertices> vertices)
{
    if (!vertices) {
        throw TEngineError::BadCall("TGeom::SetWorldVertices", "the vertex list is null");
    }
    _worldVertices = std::move(vertices);
    _worldValid = false;
}

void TGeom::SetVertices(TVertices& vertices) { _SetVertices(vertices, false); }

void TGeom::_SetVertices(TVertices& vertices, bool shareLocal)
{
    vertices.ForceCounterClockWiseOrder();
    // The world list is rewritten at once, so only the local one is worth sharing.
    _localVertices = shareLocal ? TVertices::CreateShared(vertices) : TVertices::CreateFromVertices(vertices);
    _worldVertices = TVertices::CreateFromVertices(vertices);
    _worldValid = false;
    _aabb.Update(vertices);
    _MarkBroadPhaseChanged();
}

void TGeom::SetBody(const std::shared_ptr<TBody>& body)
{
    if (!body) {
        throw TEngineError::BadCall("TGeom::SetBody", "the body is null");
    }
    const std::shared_ptr<TBody> formerBody = std::exchange(_body, body);
    if (_bodyOnChange) {
        _bodyOnChange->_current = false;  // it keeps moving this geometry with the former body
        if (formerBody) {
            formerBody->updateHandler.Recount();
        }
        _Cold().formerBodyListeners.push_back(std::move(_bodyOnChange));
    }
    _bodyOnChange = TGeomBodyListener::Create(this);
    body->updateHandler.Add(_bodyOnChange);
    _Update2(body->GetPosition(), body->GetRotation());
    _MarkBroadPhaseChanged();  // another body: other enabled and static flags
}

std::shared_ptr<TGeom> TGeom::Create(const std::shared_ptr<TBody>& body, TVertices& vertices,
                                     float collisionGridCellSize, std::optional<Vector2> offset, float rotationOffset)
{
    if (!body) {
        throw TEngineError::BadCall("TGeom::Create", "the body is null");
    }
    if (!std::isfinite(collisionGridCellSize)) {
        throw TEngineError::BadArgument("TGeom::Create", "the cell size must be finite", collisionGridCellSize);
    }
    auto geom = std::make_shared<TGeom>(Passkey());
    geom->_Construct(body, vertices, offset.value_or(Vector2()), rotationOffset, collisionGridCellSize);
    return geom;
}

std::shared_ptr<TGeom> TGeom::CreateFromClone(const std::shared_ptr<TBody>& body, const TGeom& geom,
                                              std::optional<Vector2> offset, float rotationOffset)
{
    if (!body) {
        throw TEngineError::BadCall("TGeom::CreateFromClone", "the body is null");
    }
    auto clone = std::make_shared<TGeom>(Passkey());
    clone->_ConstructClone(body, geom, offset.value_or(Vector2()), rotationOffset);
    return clone;
}

void TGeom::_Construct(const std::shared_ptr<TBody>& body, TVertices& vertices, const Vector2& offset,
                       float rotationOffset, float collisionGridCellSize)
{
    _id = GetNextId();
    _collisionGridCellSize = collisionGridCellSize;
    _grid = std::make_shared<TGrid>();
    _offset = offset;
    _rotationOffset = rotationOffset;
    SetVertices(vertices);
    ComputeCollisionGrid();
    SetBody(body);
}

void TGeom::_ConstructClone(const std::shared_ptr<TBody>& body, const TGeom& geom, const Vector2& offset,
                            float rotationOffset)
{
    _id = GetNextId();
    _collisionGridCellSize = geom._collisionGridCellSize;
    // Same shape, same distances: the clone shares the grid (a recompute gives it its own).
    _grid = geom._grid;
    _restitutionCoefficient = geom._restitutionCoefficient;
    _frictionCoefficient = geom._frictionCoefficient;
    _collisionGroup = geom._collisionGroup;
    _collisionEnabled = geom._collisionEnabled;
    _collisionResponseEnabled = geom._collisionResponseEnabled;
    _offset = offset;
    _rotationOffset = rotationOffset;
    _collisionCategories = geom._collisionCategories;
    _collidesWith = geom._collidesWith;
    // Same outline: the clone reads the source's local vertices until either list changes.
    _SetVertices(*geom._localVertices, true);
    SetBody(body);
}

void TGeom::ComputeCollisionGrid()
{
    if (_localVertices && _localVertices->Count() > 2) {
        // Always a new grid: the old one may be shared with clones, and is handed out read-only,
        // so no one sees it change (a grid too large is refused, and the geometry keeps what it had).
        auto grid = std::make_shared<TGrid>();
        grid->ComputeGrid(*_localVertices, _collisionGridCellSize);
        _grid = std::move(grid);
    } else {
        _grid = nullptr;  // fewer than three vertices: no grid at all
    }
    _MarkQueriesStale();
}

Vector2 TGeom::GetWorldPosition(const Vector2& local) const
{
    Vector2 out;
    Vector2::TransformRef(local, _matrix, out);
    return out;
}

TFeature TGeom::GetNearestFeature(const Vector2& p, int edgeIndex) const
{
    Vector2 nearest;
    TPolygonDistance::EdgePart part = TPolygonDistance::EdgePart::Start;
    const float distance = TPolygonDistance::NearestOnEdge(*_localVertices, p, edgeIndex, nearest, part);
    return TFeature::Create2(nearest, TPolygonDistance::NormalAt(*_localVertices, edgeIndex, part), distance);
}

float TGeom::GetNearestDistance(const Vector2& p) const { return TPolygonDistance::NearestDistance(*_localVertices, p); }

bool TGeom::Collide(const Vector2& worldPoint) const
{
    if (!_grid) {
        return false;
    }
    Vector2 local;
    Vector2::TransformRef(worldPoint, GetMatrixInverse(), local);
    TFeature feature;
    _grid->Intersect(local, feature);
    return feature.Distance < 0.0f;
}

bool TGeom::CollideWithGeometry(const TGeom& other) const
{
    for (const Vector2& vertex : _worldVertices->GetVertices()) {
        if (other.Collide(vertex)) {
            return true;
        }
    }
    for (const Vector2& vertex : other._worldVertices->GetVertices()) {
        if (Collide(vertex)) {
            return true;
        }
    }
    return false;
}

void TGeom::TransformToLocalCoordinates(const Vector2& worldPoint, Vector2& localPoint) const
{
    Vector2::TransformRef(worldPoint, GetMatrixInverse(), localPoint);
}

void TGeom::_Update2(const Vector2& position, float rotation)
{
    if (_worldValid && position == _lastBodyPosition && rotation == _lastBodyRotation &&
        _localVertices->GetVersion() == _lastLocalVersion) {
        return;  // same pose and outline as last time: the matrix, world vertices and box are right
    }
    if (!_worldValid || rotation != _lastBodyRotation) {
        TMatrix::CreateRotationZRef(rotation + _rotationOffset, _matrix);
    }  // else: only the body moved; the rotation part of the matrix is already right
    Vector2 newPos;
    Vector2::TransformNormalRef(_offset, _matrix, newPos);
    _matrix.M41 = position.X + newPos.X;
    _matrix.M42 = position.Y + newPos.Y;
    _matrix.M44 = 1.0f;
    _matrixInverseValid = false;
    if (_inverseWanted) {
        _inverseWanted = false;
        GetMatrixInverse();  // the value the lazy cache would hold
    }
    _position.SetParts(_matrix.M41, _matrix.M42);
    _rotation = rotation + _rotationOffset;
    _Update();
    _lastBodyPosition = position;
    _lastBodyRotation = rotation;
    _lastLocalVersion = _localVertices->GetVersion();
    _worldValid = true;
}

void TGeom::_Update()
{
    std::vector<Vector2>& world = _worldVertices->_Write();  // first: it may share the local array
    const std::vector<Vector2>& local = _localVertices->_Read();
    if (world.size() != local.size()) {
        world.resize(local.size());  // a replaced vertex list: keep one world vertex per local vertex
    }
    const size_t count = local.size();
    if (count == 0) {
        return;
    }
    // Transform the vertices and refit the box in one pass (the box's own refit, fused).
    TVertexTransform::Bounds b;
    TVertexTransform::TransformAndBound(local.data(), world.data(), count, _matrix, b);
    const float minX = b.minX, minY = b.minY, maxX = b.maxX, maxY = b.maxY;
    _aabb.SetMin(Vector2(minX, minY));
    _aabb.SetMax(Vector2(maxX, maxY));
    if (_changeQueue != nullptr) {
        _changeQueue->PushBox(_changeSlot, minX, minY, maxX, maxY);
    }
    if (_simulator != nullptr) {
        _simulator->_GeomChanged();
    }
}

void TGeom::_MarkQueriesStale() const
{
    if (_simulator != nullptr) {
        _simulator->_GeomChanged();
    }
}

bool TGeom::OnCollision(TGeom* geom1, TGeom* geom2, TContactList* contactList)
{
    if (!_cold || _cold->collisionEventListeners.empty()) {
        return true;
    }
    bool accepted = false;
    // A listener may add or clear listeners while it is called: walk only those present at the start.
    const std::vector<std::shared_ptr<TObject>>& listeners = _cold->collisionEventListeners;
    const size_t count = listeners.size();
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
        TCollisionEventArgs args;  // a record per listener, on the stack: nothing to allocate
        args.Fill(geom1, geom2, contactList, 0);
        if (listeners[i]->SendMessage(this, &args) != nullptr) {
            accepted = true;
        }
    }
    return accepted;
}

void TGeom::OnCollisionExit(TGeom* geom1, TGeom* geom2)
{
    if (!_cold) {
        return;
    }
    const std::vector<std::shared_ptr<TObject>>& listeners = _cold->collisionEventListeners;
    const size_t count = listeners.size();
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
        TCollisionEventArgs args;
        args.Fill(geom1, geom2, nullptr, 1);
        listeners[i]->SendMessage(this, &args);
    }
}

}  // namespace velmoor
