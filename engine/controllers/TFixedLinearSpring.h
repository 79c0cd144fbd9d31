#pragma once

#include <memory>

#include "engine/controllers/TController.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// A damped linear spring between a point on a body (body-local) and a fixed world point.
class TFixedLinearSpring : public TController {
public:
    void Update(float dt) override;

    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    float GetSpringConstant() const { return _springConstant; }
    void SetSpringConstant(float value) { _springConstant = value; }
    float GetDampningConstant() const { return _dampningConstant; }
    void SetDampningConstant(float value) { _dampningConstant = value; }
    float GetBreakPoint() const { return _breakPoint; }
    void SetBreakPoint(float value) { _breakPoint = value; }
    float GetSpringError() const { return _springError; }
    Vector2 GetBodyAttachPoint() const { return _bodyAttachPoint; }
    void SetBodyAttachPoint(const Vector2& point) { _bodyAttachPoint.Set(point); }
    Vector2 GetWorldAttachPoint() const { return _worldAttachPoint; }
    void SetWorldAttachPoint(const Vector2& point) { _worldAttachPoint.Set(point); }
    float GetRestLength() const { return _restLength; }
    void SetRestLength(float value) { _restLength = value; }

    /// The rest length is the current distance between the two attach points.
    static std::shared_ptr<TFixedLinearSpring> Create(std::shared_ptr<TBody> body, const Vector2& bodyAttachPoint,
                                                      const Vector2& worldAttachPoint, float springConstant,
                                                      float dampningConstant);

    std::string ToString() const override { return "TFixedLinearSpring"; }

private:
    std::shared_ptr<TBody> _body;
    Vector2 _bodyAttachPoint;
    Vector2 _worldAttachPoint;
    float _springConstant = 0.0f;
    float _dampningConstant = 0.0f;
    float _restLength = 0.0f;
    float _breakPoint = MathHelper::MaxValueF;
    float _springError = 0.0f;
    Vector2 _difference;
    Vector2 _bodyWorldPoint;
    Vector2 _bodyVelocity;
    Vector2 _force;
    Vector2 _differenceNormalized;
    float _dampningForce = 0.0f;
    float _springForce = 0.0f;
    float _epsilon = 1e-5f;
    float _temp = 0.0f;
};

}  // namespace velmoor
