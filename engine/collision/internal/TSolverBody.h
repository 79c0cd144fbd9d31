#pragma once

#include "engine/dynamics/TBody.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// A body's contact-solver state copied out of the body: velocities, bias velocities, inverse
// mass and inertia. Solving on copies lets the compiler keep the velocities in registers across
// a contact list (it cannot when two bodies might be one object); the operations are the body's
// own, in the same order, so the results are the same to the bit.
struct TSolverBody {
    TSolverBody() = default;
    explicit TSolverBody(const TBody& body) { LoadFrom(body); }

    void LoadFrom(const TBody& body)
    {
        v = body._linearVelocity;
        w = body._angularVelocity;
        vb = body._linearVelocityBias;
        wb = body._angularVelocityBias;
        im = body._inverseMass;
        ii = body._inverseMomentOfInertia;
    }
    void StoreTo(TBody& body) const
    {
        body._linearVelocity = v;
        body._angularVelocity = w;
        body._linearVelocityBias = vb;
        body._angularVelocityBias = wb;
    }
    void GetVelocityAtWorldOffset(const Vector2& r, Vector2& out) const
    {
        out.X = v.X - w * r.Y;
        out.Y = v.Y + w * r.X;
    }
    void GetVelocityBiasAtWorldOffset(const Vector2& r, Vector2& out) const
    {
        out.X = vb.X - wb * r.Y;
        out.Y = vb.Y + wb * r.X;
    }
    void ApplyImpulseAtWorldOffset(const Vector2& impulse, const Vector2& r)
    {
        v.X += impulse.X * im;
        v.Y += impulse.Y * im;
        w += (r.X * impulse.Y - r.Y * impulse.X) * ii;
    }
    void ApplyBiasImpulseAtWorldOffset(const Vector2& impulse, const Vector2& r)
    {
        vb.X += impulse.X * im;
        vb.Y += impulse.Y * im;
        wb += (r.X * impulse.Y - r.Y * impulse.X) * ii;
    }

    Vector2 v;
    float w = 0.0f;
    Vector2 vb;
    float wb = 0.0f;
    float im = 0.0f;
    float ii = 0.0f;
};

}  // namespace velmoor
