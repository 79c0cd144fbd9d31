/*
 * Builds one world of hinged chains, limited and driven joints, springs and a pool, ready to be
 * stepped. MakeJointsWorld creates the simulator, wraps it in a JointsWorld, then adds bodies
 * through the factories at literal pixel positions, with y pointing down. During stepping, the
 * fluid controller reports entries and exits to a Splasher, which pushes on the wave that the same
 * controller uses. The returned world owns that Splasher, so it must outlive the stepping.
 */
#include "bench/JointsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/controllers/TControllerFactory.h"
#include "engine/controllers/TFluidDragController.h"
#include "engine/controllers/TWaveController.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::bench {

namespace {

// Disturbs the wave where a geometry enters or leaves the liquid.
class Splasher : public TObject {
public:
    TObject* SendMessage(TObject* message, TObject* context) override
    {
        // The cast gives null both for a null context and for another argument type, so the test
        // below covers both.
        auto* args = dynamic_cast<TFluidEntryEventArgs*>(context);
        if (message == nullptr || args == nullptr || !wave) {
            return nullptr;
        }
        // Distance from the wave's first node, turned into a segment index: with 8 px segments, a
        // geometry 20 px to the right gives floor(2.5) = 2.
        const float x = args->geom->GetPosition().X - wave->GetXPosition()[0];
        const int node = static_cast<int>(std::floor(x / wave->GetSingleWaveWidth()));
        // Geometries beyond either end are clamped to the range 0 to node count - 2; with 120
        // nodes the highest index is 118. An exit pushes the opposite way at half the strength of
        // an entry.
        wave->Disturb(std::max(0, std::min(node, wave->GetNodeCount() - 2)), args->isEntry ? 10.0f : -5.0f);
        return nullptr;
    }
    // Null until MakeJointsWorld sets it; until then SendMessage returns without effect.
    std::shared_ptr<TWaveController> wave;
};

// On destruction these members go before the base class releases its hold on the simulator.
class JointsWorld : public VelmoorBenchWorld {
public:
    using VelmoorBenchWorld::VelmoorBenchWorld;

    std::shared_ptr<Splasher> splasher;  // the fluid controller only borrows its listeners
    std::shared_ptr<TInteractiveAngleJoint> interactive;
};

// Makes a box of mass 1 whose geometry has the same size as its body; `at` is the centre, so the
// box reaches w / 2 and h / 2 to each side.
std::shared_ptr<TBody> Box(TPhysicsSimulator& sim, float w, float h, const Vector2& at)
{
    auto body = TBodyFactory::CreateRectangleBody(&sim, w, h, 1);
    TGeomFactory::CreateRectangleGeom(&sim, body, w, h, std::nullopt, 0, -1);
    body->SetPosition(at);
    return body;
}

}  // namespace

std::unique_ptr<VelmoorBenchWorld> MakeJointsWorld()
{
    const std::shared_ptr<TPhysicsSimulator> simulator = TPhysicsSimulator::Create(Vector2(0, 200));
    auto world = std::make_unique<JointsWorld>(simulator);
    TPhysicsSimulator& sim = *simulator;

    auto floor = TBodyFactory::CreateRectangleBody(&sim, 1024, 100, 1);
    floor->SetStatic(1);
    TGeomFactory::CreateRectangleGeom(&sim, floor, 1024, 100, std::nullopt, 0, -1)->SetFrictionCoefficient(0.2f);
    // The top edge lies at 718 - 50 = 668, the same height as the pool's 560 + 108.
    floor->SetPosition(Vector2(512, 718));

    // Four pendulum chains, their links limited and driven against each other.
    for (int chain = 0; chain < 4; ++chain) {
        // Chains hang from x = 80, 320, 560 and 800. The first link is centred 20 px further
        // right, which puts its left end on the pivot.
        const float x = 80.0f + 240.0f * static_cast<float>(chain);
        auto previous = Box(sim, 40, 8, Vector2(x + 20, 80));
        TJointFactory::CreateFixedRevoluteJoint(&sim, previous, Vector2(x, 80));
        for (int i = 1; i < 5; ++i) {
            auto link = Box(sim, 40, 8, Vector2(x + 20 + 40.0f * static_cast<float>(i), 80));
            // The hinge sits where two links meet: in the first chain, link 1 is centred at 140
            // and hinged at 120, the right end of link 0.
            TJointFactory::CreateRevoluteJoint(&sim, previous, link, Vector2(x + 40.0f * static_cast<float>(i), 80));
            // Links 2 and 4 may turn within a range, links 1 and 3 are driven to an angle, so both
            // joint kinds alternate along a chain.
            if (i % 2 == 0) {
                TJointFactory::CreateAngleLimitJoint(&sim, previous, link, -0.4f, 0.4f);
            } else {
                TJointFactory::CreateAngleJoint(&sim, previous, link, 0.3f);
            }
            // Without this step every link would be hinged to the first one instead of its
            // neighbour.
            previous = link;
        }
    }

    // A bar held at an angle on an axle, and a spinning wheel whose turn is limited.
    auto bar = Box(sim, 80, 10, Vector2(340, 200));
    TJointFactory::CreateFixedRevoluteJoint(&sim, bar, Vector2(300, 200));
    TJointFactory::CreateFixedAngleJoint(&sim, bar, 0.7f);
    auto wheel = Box(sim, 30, 30, Vector2(450, 200));
    TJointFactory::CreateFixedRevoluteJoint(&sim, wheel, Vector2(450, 200));
    TJointFactory::CreateFixedAngleLimitJoint(&sim, wheel, -0.5f, 0.5f);
    // At 3 rad/s an unhindered wheel reaches the 0.5 limit after about 0.17 s, so the limit comes
    // into play early.
    wheel->SetAngularVelocity(3.0f);

    // A rod and a telescope between bodies hung from the world.
    auto anchorBody = Box(sim, 20, 20, Vector2(560, 200));
    TJointFactory::CreateFixedRevoluteJoint(&sim, anchorBody, Vector2(560, 190));
    auto rodEnd = Box(sim, 20, 20, Vector2(640, 200));
    TJointFactory::CreatePinJoint(&sim, anchorBody, Vector2(0, 0), rodEnd, Vector2(0, 0));
    auto slideEnd = Box(sim, 20, 20, Vector2(560, 280));
    // The bodies start 280 - 200 = 80 px apart, midway between 40 and 120, leaving 40 px of play
    // each way.
    TJointFactory::CreateSliderJoint(&sim, anchorBody, Vector2(0, 0), slideEnd, Vector2(0, 0), 40, 120);

    // A limb steered by the interactive joint, its torso hung on a spring.
    auto torso = Box(sim, 40, 40, Vector2(760, 220));
    auto limb = Box(sim, 40, 10, Vector2(800, 220));
    // The pivot at x = 780 is the torso's right edge (760 + 20) and the limb's left edge (800 -
    // 20).
    world->interactive = TJointFactory::CreateInteractiveAngleJoint(&sim, 0.5f, 1.0f, -0.5f, -1.0f, -3.14159f,
                                                                    6.28318f, 0.1f, Vector2(780, 220), torso, limb);
    world->interactive->CalculateJoint(0.6f, 0.8f);

    // Every spring.
    TControllerFactory::CreateFixedLinearSpring(&sim, torso, Vector2(0, -20), Vector2(760, 160), 50, 5);
    auto swing1 = Box(sim, 20, 20, Vector2(900, 200));
    auto swing2 = Box(sim, 20, 20, Vector2(960, 200));
    TControllerFactory::CreateFixedLinearSpring(&sim, swing1, Vector2(0, 0), Vector2(900, 150), 40, 2);
    // Joins the facing edges, 910 and 950. swing2 has no tie to the world, so it hangs from swing1
    // alone.
    TControllerFactory::CreateLinearSpring(&sim, swing1, Vector2(10, 0), swing2, Vector2(-10, 0), 30, 1);
    TControllerFactory::CreateFixedAngleSpring(&sim, swing1, 200, 20);
    TControllerFactory::CreateAngleSpring(&sim, swing1, swing2, 100, 10);

    // A pool with a running wave and planks floating in it.
    auto wave = TWaveController::Create(Vector2(40, 560), Vector2(940, 108), 120);
    wave->SetDampningCoefficient(0.96f);
    wave->SetFrequency(0.01f);
    wave->SetWaveGeneratorMin(-2);
    wave->SetWaveGeneratorMax(2);
    wave->SetWaveGeneratorStep(0.05f);
    wave->Initialize();
    auto fluid = TFluidDragController::Create(wave, 0.01f, 0.5f, 0.5f, Vector2(0, 200));
    sim.AddController(wave);
    sim.AddController(fluid);
    world->splasher = std::make_shared<Splasher>();
    // Set before the first step, since a Splasher without a wave ignores its events.
    world->splasher->wave = wave;
    fluid->AddOnEntryListener(world->splasher);
    for (int i = 0; i < 8; ++i) {
        auto body = TBodyFactory::CreateRectangleBody(&sim, 60, 20, 8);
        auto geom = TGeomFactory::CreateRectangleGeom(&sim, body, 60, 20, std::nullopt, 0, -1);
        // Heights cycle through 480, 460 and 440, so the planks start above the pool and reach it
        // at different times. The x positions run from 100 to 870.
        body->SetPosition(Vector2(100.0f + 110.0f * static_cast<float>(i), 480.0f - 20.0f * static_cast<float>(i % 3)));
        fluid->AddGeom(geom);
    }
    return world;
}

}  // namespace velmoor::bench
