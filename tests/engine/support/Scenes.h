/*
 * Builds ready-made worlds for tests and advances them by a fixed number of steps. The helpers
 * hand the simulator to the factories, which queue the new objects, so nothing is simulated until
 * the first Step. Each body is positioned after its geometry is attached, and the geometry follows
 * it.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::test {

// A static floor 1024 x 100 centred at (512, 718): its top edge is at y = 668.
inline std::shared_ptr<TGeom> AddFloor(TPhysicsSimulator& sim)
{
    auto body = TBodyFactory::CreateRectangleBody(&sim, 1024, 100, 1);
    body->SetStatic(1);
    auto geom = TGeomFactory::CreateRectangleGeom(&sim, body, 1024, 100, std::nullopt, 0, -1);
    geom->SetRestitutionCoefficient(0.2f);
    geom->SetFrictionCoefficient(0.2f);
    body->SetPosition(Vector2(512, 718));
    return geom;
}

inline std::shared_ptr<TGeom> AddBox(TPhysicsSimulator& sim, const Vector2& position, float size = 32,
                                     float friction = 0.4f)
{
    auto body = TBodyFactory::CreateRectangleBody(&sim, size, size, 1);
    auto geom = TGeomFactory::CreateRectangleGeom(&sim, body, size, size, std::nullopt, 0, -1);
    geom->SetFrictionCoefficient(friction);
    body->SetPosition(position);
    return geom;
}

// The stacked-bodies world: gravity (0, 50), bias factor 0.4, two contacts detected per pair,
// a pyramid of 136 cloned 32 x 32 blocks with gaps of 32/3 on the floor. Returns the blocks in
// the order they were placed (bottom row first, each row left to right).
struct PyramidScene {
    std::shared_ptr<TPhysicsSimulator> sim;
    // Shares its indices with startPositions, so a test can measure how far each block has moved.
    std::vector<std::shared_ptr<TBody>> blocks;
    std::vector<Vector2> startPositions;
};

inline PyramidScene MakePyramidScene()
{
    PyramidScene scene;
    scene.sim = TPhysicsSimulator::Create(Vector2(0, 50));
    TPhysicsSimulator& sim = *scene.sim;
    sim.SetBiasFactor(0.4f);
    sim.SetMaxContactsToDetect(2);

    // The reference pair is made without a simulator, so it serves only as a pattern for the
    // clones and never takes part in the world.
    auto referenceBody = TBodyFactory::CreateRectangleBody(nullptr, 32, 32, 1);
    auto referenceGeom = TGeomFactory::CreateRectangleGeom(nullptr, referenceBody, 32, 32, std::nullopt, 0, -1);
    referenceGeom->SetFrictionCoefficient(0.4f);
    referenceGeom->SetRestitutionCoefficient(0.0f);

    const int bottomRow = 16;
    const float spacing = 32.0f / 3.0f;
    const Vector2 rowStep(32 / 2.0f + spacing / 2.0f, -(32 + spacing));
    const Vector2 columnStep(spacing + 32, 0);
    // The first block is centred at (512 - 336, 643) = (176, 643). Its lower edge is at y = 659, 9
    // above the floor.
    const Vector2 first(1024 / 2 - bottomRow * 0.5f * 42, 768 - 125);
    for (int j = 0; j < bottomRow; ++j) {
        // Each row starts half a column further right and 32 + 32/3 higher: row 1 begins near
        // (197.3, 600.3).
        const Vector2 rowStart = Vector2::AddVectors(first, Vector2::ScaleVector(rowStep, static_cast<float>(j)));
        // Each row has one block fewer than the one below: 16 + 15 + ... + 1 = 136.
        for (int k = 0; k < bottomRow - j; ++k) {
            auto body = TBodyFactory::CloneBody(&sim, *referenceBody);
            TGeomFactory::CloneGeom(&sim, body, *referenceGeom, std::nullopt, 0);
            const Vector2 position =
                Vector2::AddVectors(rowStart, Vector2::ScaleVector(columnStep, static_cast<float>(k)));
            body->SetPosition(position);
            scene.blocks.push_back(body);
            scene.startPositions.push_back(position);
        }
    }
    AddFloor(sim);
    return scene;
}

// A step count of zero or less does nothing.
inline void Step(TPhysicsSimulator& sim, int steps, float dt = 0.01f)
{
    for (int i = 0; i < steps; ++i) {
        sim.Update(dt);
    }
}

}  // namespace velmoor::test
