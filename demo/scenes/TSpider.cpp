/*
 * Assembles a disc with two jointed legs and makes it move by switching the target angles of its
 * joints on a timer. Load creates the textures, then the bodies in their starting places, then the
 * geometries and joints that refer to them. Update, ApplyForce, ApplyTorque and Draw use what Load
 * created, so Load has to come first. From then on Update only sets targets; the bodies themselves
 * are moved by the simulator, and Draw reads the resulting poses from the geometries.
 */
#include "demo/scenes/TSpider.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJointFactory.h"

namespace velmoor::demo {

namespace {

constexpr float kMaxAngleImpulse = 300.0f;
// The hips are made at 0.4 either way; the first Update, before the first step, sets them to the
// current pose.
constexpr float kShoulderAngleAtLoad = 0.4f;

}  // namespace

std::shared_ptr<TSpider> TSpider::Create(const Vector2& position)
{
    auto spider = std::make_shared<TSpider>();
    spider->_position = position;
    return spider;
}

void TSpider::ApplyForce(const Vector2& force) { _body->ApplyForce(force); }

void TSpider::ApplyTorque(float torque) { _body->ApplyTorque(torque); }

void TSpider::Load(TPhysicsSimulator& physics)
{
    const float x = _position.X;
    const float y = _position.Y;
    const float r = static_cast<float>(_spiderBodyRadius);
    const Vector2& U = _upperLegSize;
    const Vector2& L = _lowerLegSize;

    _spiderTexture = TSceneDrawing::CreateCircleTexture(_spiderBodyRadius, TColor::White, TColor::Black, 1, 1, 1);
    // The casts cut off any fraction, so a size that is not whole would give a texture slightly
    // smaller than its geometry.
    _upperLegTexture = TSceneDrawing::CreateRectangleTexture(static_cast<int>(U.X), static_cast<int>(U.Y),
                                                             TColor::White, TColor::Black, 1, 1, 1);
    _lowerLegTexture = TSceneDrawing::CreateRectangleTexture(static_cast<int>(L.X), static_cast<int>(L.Y),
                                                             TColor::Red, TColor::Black, 1, 1, 1);

    _body = TBodyFactory::CreateCircleBody(&physics, r, 1.0f);
    _body->SetPosition(_position);
    _body->SetStatic(0);

    // Both legs stretched out level: upper segments against the body, lower ones beyond them.
    _leftUpperLegBody = TBodyFactory::CreateRectangleBody(&physics, U.X, U.Y, 1.0f);
    // With x = 100, radius 20 and an upper length of 40, the centre is at 60 and the segment spans
    // 40 to 80, ending exactly at the disc's edge.
    _leftUpperLegBody->SetPosition(Vector2(x - r - U.X / 2.0f, y));
    _leftLowerLegBody = TBodyFactory::CreateRectangleBody(&physics, L.X, L.Y, 1.0f);
    // Continuing that example, the lower segment of length 30 is centred at 25 and spans 10 to 40,
    // meeting the upper one at 40.
    _leftLowerLegBody->SetPosition(Vector2(x - r - U.X - L.X / 2.0f, y));
    _rightUpperLegBody = TBodyFactory::CreateRectangleBody(&physics, U.X, U.Y, 1.0f);
    _rightUpperLegBody->SetPosition(Vector2(x + r + U.X / 2.0f, y));
    _rightLowerLegBody = TBodyFactory::CreateRectangleBody(&physics, L.X, L.Y, 1.0f);
    _rightLowerLegBody->SetPosition(Vector2(x + r + U.X + L.X / 2.0f, y));

    _geom = TGeomFactory::CreateCircleGeom(&physics, _body, r, 14, std::nullopt, 0.0f, -1.0f);
    const auto legGeom = [&physics](const std::shared_ptr<TBody>& leg, const Vector2& size) {
        return TGeomFactory::CreateRectangleGeom(&physics, leg, size.X, size.Y, std::nullopt, 0.0f, -1.0f);
    };
    _leftUpperLegGeom = legGeom(_leftUpperLegBody, U);
    _leftLowerLegGeom = legGeom(_leftLowerLegBody, L);
    _rightUpperLegGeom = legGeom(_rightUpperLegBody, U);
    _rightLowerLegGeom = legGeom(_rightLowerLegBody, L);
    for (TGeom* geom : {_geom.get(), _leftUpperLegGeom.get(), _leftLowerLegGeom.get(), _rightUpperLegGeom.get(),
                        _rightLowerLegGeom.get()}) {
        // The group is read only here, so SetCollisionGroup has to be called before Load;
        // afterwards it changes the stored number and not the geometries.
        geom->SetCollisionGroup(_collisionGroup);
    }

    // Each hip and knee: a revolute joint on the anchor, then the angle joint that turns it.
    const auto hinge = [&physics](const std::shared_ptr<TBody>& inner, const std::shared_ptr<TBody>& outer,
                                  const Vector2& anchor, float targetAngle, std::shared_ptr<TRevoluteJoint>& revolute,
                                  std::shared_ptr<TAngleJoint>& angle) {
        // The anchors are given in world coordinates and match the level pose, so the bodies must
        // already be in position when the joints are made. Both joints are handed back through the
        // reference parameters into the spider's members.
        revolute = TJointFactory::CreateRevoluteJoint(&physics, inner, outer, anchor);
        angle = TJointFactory::CreateAngleJoint(&physics, inner, outer, targetAngle);
        angle->SetMaxImpulse(kMaxAngleImpulse);
    };
    // The hip anchor is the point where disc and upper segment touch, 80 in the example above.
    // Left targets are negated so that the two legs mirror each other.
    hinge(_body, _leftUpperLegBody, Vector2(x - r, y), -kShoulderAngleAtLoad, _leftShoulderRevoluteJoint,
          _leftShoulderAngleJoint);
    hinge(_body, _rightUpperLegBody, Vector2(x + r, y), kShoulderAngleAtLoad, _rightShoulderRevoluteJoint,
          _rightShoulderAngleJoint);
    // The knee anchor is the shared end of the two segments, 40 in the same example.
    hinge(_leftUpperLegBody, _leftLowerLegBody, Vector2(x - r - U.X, y), -_kneeTargetAngle, _leftKneeRevoluteJoint,
          _leftKneeAngleJoint);
    hinge(_rightUpperLegBody, _rightLowerLegBody, Vector2(x + r + U.X, y), _kneeTargetAngle, _rightKneeRevoluteJoint,
          _rightKneeAngleJoint);
}

void TSpider::Update(float dt)
{
    _s += dt;
    // The comparison is strict, so a total of exactly four seconds does not switch yet. Time
    // beyond the limit is dropped: with dt = 1.5 the third call reaches 4.5, switches and restarts
    // at 0, not 0.5. One call switches at most once, however large dt is.
    if (_s > PoseSeconds) {
        _s = 0.0f;
        _kneeFlexed = _kneeFlexed != 0 ? 0 : 1;
        // The flag has just been toggled, so it names the pose now beginning. It starts at 0 with
        // the stretched angles, which makes the first switch a flex to 1.4 at the knees and 1.2 at
        // the hips.
        if (_kneeFlexed != 0) {
            _kneeTargetAngle = 1.4f;
            _shoulderTargetAngle = 1.2f;
        } else {
            _kneeTargetAngle = 0.4f;
            _shoulderTargetAngle = 0.2f;
        }
    }
    _leftKneeAngleJoint->SetTargetAngle(-_kneeTargetAngle);
    _rightKneeAngleJoint->SetTargetAngle(_kneeTargetAngle);
    _leftShoulderAngleJoint->SetTargetAngle(-_shoulderTargetAngle);
    _rightShoulderAngleJoint->SetTargetAngle(_shoulderTargetAngle);
}

void TSpider::Draw()
{
    // The order decides what lies on top: each lower segment covers the end of its upper one, and
    // the disc, drawn last, covers the hips.
    _DrawGeom(*_leftUpperLegGeom, *_upperLegTexture);
    _DrawGeom(*_leftLowerLegGeom, *_lowerLegTexture);
    _DrawGeom(*_rightUpperLegGeom, *_upperLegTexture);
    _DrawGeom(*_rightLowerLegGeom, *_lowerLegTexture);
    _DrawGeom(*_geom, *_spiderTexture);
    TSceneDrawing::ResetTransform();
}

void TSpider::_DrawGeom(const TGeom& geom, const platform::Image& image) { TSceneDrawing::DrawTexture(image, geom); }

}  // namespace velmoor::demo
