#pragma once

#include <memory>

#include "engine/controllers/TController.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// A damped linear spring between a point on each of two bodies (both body-local). A static body
/// is not pushed; the other one still is.
class TLinearSpring : public TController {
public:
    void Update(float dt) override;

    const std::shared_ptr<TBody>& GetBody1() const { return _body1; }
    void SetBody1(std::shared_ptr<TBody> body) { _body1 = std::move(body); }
    const std::shared_ptr<TBody>& GetBody2() const { return _body2; }
    void SetBody2(std::shared_ptr<TBody> body) { _body2 = std::move(body); }
    Vector2 GetAttachPoint1() const { return _attachPoint1; }
    void SetAttachPoint1(const Vector2& point) { _attachPoint1.Set(point); }
    Vector2 GetAttachPoint2() const { return _attachPoint2; }
    void SetAttachPoint2(const Vector2& point) { _attachPoint2.Set(point); }
    float GetSpringConstant() const { return _springConstant; }
    void SetSpringConstant(float value) { _springConstant = value; }
    float GetDampningConstant() const { return _dampningConstant; }
    void SetDampningConstant(float value) { _dampningConstant = value; }
    float GetBreakPoint() const { return _breakpoint; }
    void SetBreakPoint(float value) { _breakpoint = value; }
    float GetSpringError() const { return _springError; }
    float GetRestLength() const { return _restLength; }
    void SetRestLength(float value) { _restLength = value; }

    /// The rest length is the current distance between the two attach points.
    static std::shared_ptr<TLinearSpring> Create(std::shared_ptr<TBody> body1, const Vector2& attachPoint1,
                                                 std::shared_ptr<TBody> body2, const Vector2& attachPoint2,
                                                 float springConstant, float dampningConstant);

    std::string ToString() const override { return "TLinearSpring"; }

private:
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    Vector2 _attachPoint1;
    Vector2 _attachPoint2;
    float _springConstant = 0.0f;
    float _dampningConstant = 0.0f;
    float _restLength = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _springError = 0.0f;
    Vector2 _difference;
    Vector2 _force;
    Vector2 _worldPoint1;
    Vector2 _worldPoint2;
    Vector2 _velocityAtPoint1;
    Vector2 _velocityAtPoint2;
    Vector2 _relativeVelocity;
    Vector2 _differenceNormalized;
    float _dampningForce = 0.0f;
    float _springForce = 0.0f;
    float _epsilon = 1e-5f;
    float _temp = 0.0f;
};

}  // namespace velmoor
