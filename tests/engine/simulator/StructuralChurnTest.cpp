// Worlds whose structure keeps changing while they step, from fixed seeds: bodies made static
// and dynamic again, and networks of revolute joints whose bodies and joints come and go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/TBruteForceCollider.h"
#include "engine/collision/TSelectiveSweepCollider.h"
#include "engine/collision/TSweepAndPruneCollider.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "../support/Scenes.h"
#include "../support/TestObjects.h"

namespace velmoor::test {
namespace {

// A generator of its own, so that the churn is the same with every standard library.
class Churn {
public:
    explicit Churn(uint32_t seed) : _state(seed) {}
    uint32_t Next()
    {
        _state = _state * 1664525u + 1013904223u;
        return _state >> 8;
    }
    int Below(size_t n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next()) / 16777216.0f; }

private:
    uint32_t _state;
};

bool Finite(const Vector2& v) { return std::isfinite(v.X) && std::isfinite(v.Y); }

// Every value of the body's state a step changes.
bool BodyIsFinite(const TBody& b)
{
    return Finite(b.GetPosition()) && Finite(b.GetLinearVelocity()) && std::isfinite(b.GetRotation()) &&
           std::isfinite(b.GetAngularVelocity()) && std::isfinite(b.GetTotalRotation());
}

const struct BroadPhase {
    const char* name;
    std::function<std::shared_ptr<IBroadPhaseCollider>(TPhysicsSimulator*)> create;
} kBroadPhases[] = {
    {"selective sweep", [](TPhysicsSimulator* s) { return TSelectiveSweepCollider::Create(s); }},
    {"sweep and prune", [](TPhysicsSimulator* s) { return TSweepAndPruneCollider::Create(s); }},
    {"brute force", [](TPhysicsSimulator* s) { return TBruteForceCollider::Create(s); }},
};

// Fault: a resting box made static kept the arbiter it had with the static floor (the pair filter
// stops only new pairs); with both inverse masses 0 its normal mass was 1/0, and the box's, the
// floor's and then the neighbours' velocities turned NaN within a few toggles.
TEST(StaticToggleTest, AnArbiterBetweenTwoStaticBodiesEndsAtTheNextStepWithItsExitNotice)
{
    for (const BroadPhase& broadPhase : kBroadPhases) {
        SCOPED_TRACE(broadPhase.name);
        auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
        sim->SetBroadPhaseCollider(broadPhase.create(sim.get()));
        auto floor = AddFloor(*sim);  // the smaller id: the pair's exit notices go to it
        auto box = AddBox(*sim, Vector2(512, 651));
        auto recorder = std::make_shared<CollisionRecorder>();
        floor->AddCollisionEventListener(recorder);
        Step(*sim, 200);
        ASSERT_EQ(sim->GetArbiterList().Count(), 1);
        ASSERT_GT(sim->GetArbiterList()[0].GetContactCount(), 0);
        const int exits = recorder->Exits();

        box->GetBody()->SetStatic(1);
        sim->Update(0.01f);
        EXPECT_EQ(sim->GetArbiterList().Count(), 0);
        ASSERT_EQ(recorder->Exits(), exits + 1);
        EXPECT_EQ(recorder->events.back().geom1, floor.get());
        EXPECT_EQ(recorder->events.back().geom2, box.get());
        Step(*sim, 5);
        EXPECT_EQ(recorder->Exits(), exits + 1);  // nothing more to part

        box->GetBody()->SetStatic(0);
        Step(*sim, 50);
        EXPECT_EQ(sim->GetArbiterList().Count(), 1);  // the pair is found again
        for (const auto& body : {floor->GetBody(), box->GetBody()}) {
            EXPECT_TRUE(BodyIsFinite(*body));
        }
        EXPECT_EQ(floor->GetBody()->GetLinearVelocity(), Vector2(0, 0));
        EXPECT_NEAR(box->GetBody()->GetPosition().Y, 668 - 16, 1.0f);
    }
}

TEST(StaticToggleTest, RandomStaticFlagsLeaveEveryValueFiniteAndTheBoxesOnTheFloor)
{
    for (const BroadPhase& broadPhase : kBroadPhases) {
        SCOPED_TRACE(broadPhase.name);
        auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
        sim->SetBroadPhaseCollider(broadPhase.create(sim.get()));
        auto floor = AddFloor(*sim);
        std::vector<std::shared_ptr<TBody>> boxes;
        for (int i = 0; i < 12; ++i) {
            // Side by side with small gaps, and a second row on the first.
            boxes.push_back(AddBox(*sim, Vector2(300 + 34.0f * static_cast<float>(i % 6), i < 6 ? 651 : 618))->GetBody());
        }
        Step(*sim, 100);
        Churn churn(20261231);
        for (int step = 0; step < 600; ++step) {
            for (int k = 0; k < 3; ++k) {
                TBody& body = *boxes[static_cast<size_t>(churn.Below(boxes.size()))];
                body.SetStatic(body.IsStatic() ? 0 : 1);
            }
            sim->Update(0.01f);
            for (const auto& body : sim->GetBodyList()) {
                ASSERT_TRUE(BodyIsFinite(*body)) << "step " << step;
            }
            ASSERT_EQ(floor->GetBody()->GetLinearVelocity(), Vector2(0, 0)) << "step " << step;
        }
        for (const auto& body : boxes) {
            body->SetStatic(0);
        }
        Step(*sim, 300);
        for (const auto& body : boxes) {
            EXPECT_TRUE(BodyIsFinite(*body));
            EXPECT_LT(body->GetPosition().Y, 668.0f);  // on the floor or on another box, not through it
            EXPECT_LT(std::fabs(body->GetLinearVelocity().Y), 5.0f);  // at rest, not in free fall
        }
    }
}

// Fault: a network of revolute joints under random churn went non-finite (67 of 578 bodies after
// some 450 steps in the first report). Joints joining bodies far apart, in loops that cannot all
// hold, feed their errors back until the bodies are driven apart without bound; the first
// non-finite value was a joint's error (the distance of its anchors past the range of a float),
// then velocities whose impulses or drag overflowed, and NaN spread through every joint and
// contact of those bodies. Joints now break rather than apply an impulse that would leave a
// velocity non-finite, and drag brings even such motion to rest without an infinite force.
TEST(RevoluteChurnTest, ANetworkUnderRandomChurnKeepsEveryValueFinite)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto floor = AddFloor(*sim);
    Churn churn(19);
    struct Piece {
        std::shared_ptr<TBody> body;
        std::shared_ptr<TGeom> geom;
    };
    std::vector<Piece> pieces;
    std::vector<std::shared_ptr<TRevoluteJoint>> joints;
    auto addBody = [&] {
        auto body = TBodyFactory::CreateRectangleBody(sim.get(), 20, 20, 1);
        auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, 20, 20, std::nullopt, 0, -1);
        body->SetPosition(Vector2(churn.Between(100, 900), churn.Between(100, 600)));
        pieces.push_back({body, geom});
    };
    for (int i = 0; i < 40; ++i) {
        addBody();
    }
    pieces.push_back({floor->GetBody(), floor});  // joints to the static floor too
    for (int step = 0; step < 800; ++step) {
        const int action = churn.Below(10);
        if (action < 3) {
            addBody();
        } else if (action < 7) {
            // A joint between any two bodies (the same one twice now and then), at their midpoint.
            const Piece& a = pieces[static_cast<size_t>(churn.Below(pieces.size()))];
            const Piece& b = pieces[static_cast<size_t>(churn.Below(pieces.size()))];
            const Vector2 pa = a.body->GetPosition();
            const Vector2 pb = b.body->GetPosition();
            joints.push_back(TJointFactory::CreateRevoluteJoint(sim.get(), a.body, b.body,
                                                                Vector2((pa.X + pb.X) / 2, (pa.Y + pb.Y) / 2)));
        } else if (action < 9 && !joints.empty()) {
            const size_t k = static_cast<size_t>(churn.Below(joints.size()));
            sim->RemoveJoint(joints[k]);
            joints.erase(joints.begin() + static_cast<std::ptrdiff_t>(k));
        } else if (action == 9 && pieces.size() > 2) {
            // The body leaves; the joints that hold it stay, and so does its geometry (which
            // keeps colliding where it is).
            const size_t k = static_cast<size_t>(churn.Below(pieces.size() - 1));  // never the floor
            sim->RemoveBody(pieces[k].body);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
        }
        sim->Update(0.01f);
        for (const auto& body : sim->GetBodyList()) {
            ASSERT_TRUE(BodyIsFinite(*body)) << "step " << step;
        }
        for (const auto& joint : joints) {
            ASSERT_TRUE(Finite(joint->GetAccumulatedImpulse())) << "step " << step;
        }
    }
    EXPECT_GT(joints.size(), 100u);
}

}  // namespace
}  // namespace velmoor::test
