/*
 * Load builds the chain in stages, bodies, then geometries, then springs, because the later stages
 * attach to the bodies made first. The setters merely store numbers that Load reads, so they have
 * to be called before it. Draw walks the geometries and puts the one shared texture on each.
 */
#include "demo/scenes/TSpringRectangleRope.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/controllers/TControllerFactory.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"

namespace velmoor::demo {

std::shared_ptr<TBody> TSpringRectangleRope::GetFirstBody() const
{
    return _rectBody.empty() ? nullptr : _rectBody.front();
}

void TSpringRectangleRope::SetFirstBody(std::shared_ptr<TBody> body)
{
    // Calling front() on an empty vector is undefined, so while no link exists the body is
    // appended instead.
    if (_rectBody.empty()) {
        _rectBody.push_back(std::move(body));
    } else {
        _rectBody.front() = std::move(body);
    }
}

void TSpringRectangleRope::Draw()
{
    for (const std::shared_ptr<TGeom>& geom : _rectGeom) {
        TSceneDrawing::DrawTexture(*_rectTexture, *geom);
    }
    TSceneDrawing::ResetTransform();
}

void TSpringRectangleRope::Load(TPhysicsSimulator& physics)
{
    _rectTexture = TSceneDrawing::CreateRectangleTexture(_rectangleWidth, _rectangleHeight, TColor::White,
                                                         TColor::Black, 1, 1, 1);
    // A negative count becomes zero before the cast, which would otherwise turn it into a huge
    // size.
    const size_t count = _rectangleCount > 0 ? static_cast<size_t>(_rectangleCount) : 0;
    // Leaving here also keeps count - 1 below from wrapping round.
    if (count == 0) {
        return;
    }
    _rectBody.assign(count, nullptr);
    _rectGeom.assign(count, nullptr);
    _linearSpring.assign(count - 1, nullptr);

    const float width = static_cast<float>(_rectangleWidth);
    const float height = static_cast<float>(_rectangleHeight);
    _rectBody[0] = TBodyFactory::CreateRectangleBody(&physics, width, height, _rectangleMass);
    _rectBody[0]->SetPosition(_position);
    // Each clone is placed from its upper neighbour: with a length of 25 and the top at y = 100,
    // the links stand at 100, 125, 150 and so on.
    for (size_t i = 1; i < count; ++i) {
        _rectBody[i] = TBodyFactory::CloneBody(&physics, *_rectBody[0]);
        const Vector2 above = _rectBody[i - 1]->GetPosition();
        _rectBody[i]->SetPosition(Vector2(above.X, above.Y + _springLength));
    }

    _rectGeom[0] = TGeomFactory::CreateRectangleGeom(&physics, _rectBody[0], width, height, std::nullopt, 0.0f, -1.0f);
    _rectGeom[0]->SetCollisionGroup(_collisionGroup);
    for (size_t i = 1; i < count; ++i) {
        _rectGeom[i] = TGeomFactory::CloneGeom(&physics, _rectBody[i], *_rectGeom[0], std::nullopt, 0.0f);
    }

    const Vector2 centre(0.0f, 0.0f);
    // Twenty links give springs 0 to 18; a single link gives none.
    for (size_t i = 0; i + 1 < count; ++i) {
        _linearSpring[i] = TControllerFactory::CreateLinearSpring(&physics, _rectBody[i], centre, _rectBody[i + 1],
                                                                  centre, _springConstant, _dampningConstant);
    }
}

}  // namespace velmoor::demo
