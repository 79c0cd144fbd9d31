/*
 * Makes a straight row of equal circles and draws them with one brush. Create only checks the
 * count and stores the settings; Load builds one body and one geometry in full and clones the rest
 * from them, using the same index for a body and its geometry.
 */
#include "demo/scenes/TCircles.h"

#include "demo/drawing/TDemoError.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"

namespace velmoor::demo {

std::shared_ptr<TCircles> TCircles::Create(const Vector2& startPosition, const Vector2& endPosition, int32_t count,
                                           int32_t radius, const TColor& color, const TColor& borderColor)
{
    // Two is the least that can occupy both end points. Load also relies on this check, as it
    // fills element 0 without testing the size.
    if (count < 2) {
        throw TDemoError("count must be 2 or greater");
    }
    auto circles = std::make_shared<TCircles>();
    circles->_startPosition = startPosition;
    circles->_endPosition = endPosition;
    circles->_count = count;
    circles->_radius = radius;
    circles->_color = color.Copy();
    circles->_borderColor = borderColor.Copy();
    return circles;
}

// Before Load the list is empty, so the loop does not run and the null brush is not touched. The
// brush gets a position only, so a circle's rotation does not show.
void TCircles::Draw()
{
    // One texture for the whole row, drawn back to back, so the renderer can batch it.
    for (const std::shared_ptr<TGeom>& geom : _circleGeom) {
        _circleBrush->Draw(geom->GetPosition());
    }
}

void TCircles::Load(TPhysicsSimulator& physics)
{
    const auto radius = static_cast<float>(_radius);
    _circleBrush = TCircleBrush::Create(radius, _color, _borderColor);
    _circleBody.assign(static_cast<size_t>(_count), nullptr);
    _circleGeom.assign(static_cast<size_t>(_count), nullptr);

    _circleBody[0] = TBodyFactory::CreateCircleBody(&physics, radius, 0.5f);
    _circleBody[0]->SetPosition(_startPosition);
    // A row has one gap fewer than circles. Five circles from X 100 to X 500 give 4 here, so the
    // factors 0.25, 0.5, 0.75 and 1 put the clones at X 200, 300, 400 and 500. As a float it also
    // keeps i / last from being an integer division.
    const auto last = static_cast<float>(_count - 1);
    for (int32_t i = 1; i < _count; ++i) {
        _circleBody[i] = TBodyFactory::CloneBody(&physics, *_circleBody[0]);
        // i / (count - 1) is exactly 1 at the last circle, which so lands on the end point (exactly
        // for whole-pixel points, as every row has).
        _circleBody[i]->SetPosition(Vector2::Lerp(_startPosition, _endPosition, static_cast<float>(i) / last));
    }

    _circleGeom[0] = TGeomFactory::CreateCircleGeom(&physics, _circleBody[0], radius, 10, std::nullopt, 0.0f, -1.0f);
    // Everything must be set on geometry 0 before the loop below, because the clones take their
    // settings from it and nothing sets them afterwards.
    _circleGeom[0]->SetRestitutionCoefficient(0.7f);
    _circleGeom[0]->SetFrictionCoefficient(0.2f);
    _circleGeom[0]->SetCollisionCategory(_collisionCategories);
    _circleGeom[0]->SetCollidesWith(_collidesWith);
    for (int32_t i = 1; i < _count; ++i) {
        _circleGeom[i] = TGeomFactory::CloneGeom(&physics, _circleBody[i], *_circleGeom[0], std::nullopt, 0.0f);
    }
}

}  // namespace velmoor::demo
