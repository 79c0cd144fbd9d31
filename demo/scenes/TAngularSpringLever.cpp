/*
 * Builds a bar that turns about a fixed world point and is pulled back to its starting angle by a
 * spring, with a disc on the hinge. Load turns the attach point into an offset in the bar's frame
 * and uses it both to place the body and to seat the disc. Sizes, attach point, position,
 * constants and group are taken up there, so setting them later does not alter what was built.
 * Draw needs the textures and geometries that Load makes.
 */
#include "demo/scenes/TAngularSpringLever.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/controllers/TControllerFactory.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJointFactory.h"

namespace velmoor::demo {

// Y grows downwards, so the top edge is the negative half. The division is done on integers before
// the cast: a width of 101 gives 50, not 50.5. A value outside the four constants counts as the
// bottom edge.
Vector2 TAngularSpringLever::GetHingeOffset() const
{
    switch (_attachPoint) {
    case LeftEnd:
        return Vector2(static_cast<float>(-(_rectangleWidth / 2)), 0.0f);
    case TopEdge:
        return Vector2(0.0f, static_cast<float>(-(_rectangleHeight / 2)));
    case RightEnd:
        return Vector2(static_cast<float>(_rectangleWidth / 2), 0.0f);
    default:
        return Vector2(0.0f, static_cast<float>(_rectangleHeight / 2));
    }
}

void TAngularSpringLever::Draw()
{
    TSceneDrawing::DrawTexture(*_rectTexture, *_rectGeom);
    TSceneDrawing::DrawTexture(*_circleTexture, *_circleGeom);
    TSceneDrawing::ResetTransform();
}

void TAngularSpringLever::Load(TPhysicsSimulator& physics)
{
    // A hub as big as the bar is thick, across the bar when it is hinged at an end.
    const bool hingedAtAnEnd = _attachPoint == LeftEnd || _attachPoint == RightEnd;
    const int32_t hubRadius = hingedAtAnEnd ? _rectangleHeight : _rectangleWidth;
    _rectTexture = TSceneDrawing::CreateRectangleTexture(_rectangleWidth, _rectangleHeight, TColor::White,
                                                         TColor::Black, 1, 1, 1);
    _circleTexture = TSceneDrawing::CreateCircleTexture(hubRadius, TColor::White, TColor::Black, 1, 1, 1);

    const float width = static_cast<float>(_rectangleWidth);
    const float height = static_cast<float>(_rectangleHeight);
    _angleSpringLeverBody =
        TBodyFactory::CreateBody(&physics, 1.0f, TBodyFactory::MOIForRectangle(width, height, 1.0f));
    _rectGeom =
        TGeomFactory::CreateRectangleGeom(&physics, _angleSpringLeverBody, width, height, std::nullopt, 0.0f, -1.0f);
    _rectGeom->SetFrictionCoefficient(0.5f);
    _rectGeom->SetCollisionGroup(_collisionGroup);

    const Vector2 hingeOffset = GetHingeOffset();
    // The body's position is its centre, so the offset is taken away from the hinge: for a hinge
    // at (300, 200) on the left end of a 100-wide bar the offset is (-50, 0) and the centre goes
    // to (350, 200). This comes before the joint so that the side's middle already lies on the
    // anchor.
    _angleSpringLeverBody->SetPosition(Vector2(_position.X - hingeOffset.X, _position.Y - hingeOffset.Y));
    _circleGeom = TGeomFactory::CreateCircleGeom(&physics, _angleSpringLeverBody, static_cast<float>(hubRadius), 20,
                                                 hingeOffset, 0.0f, -1.0f);
    _circleGeom->SetFrictionCoefficient(0.5f);
    _circleGeom->SetCollisionGroup(_collisionGroup);

    _revoluteJoint = TJointFactory::CreateFixedRevoluteJoint(&physics, _angleSpringLeverBody, _position);
    _fixedAngleSpring =
        TControllerFactory::CreateFixedAngleSpring(&physics, _angleSpringLeverBody, _springConstant, _dampningConstant);
}

}  // namespace velmoor::demo
