// hello-engine: a box falls on a floor; its height above the floor is printed every half second.
#include <velmoor/velmoor.h>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace velmoor;

int main()
{
    InitializeEngine();  // once per program
    auto world = TPhysicsSimulator::Create(Vector2(0, 100));  // gravity in pixels/s², y points down

    // A static floor whose top is at y = 668, and a 32 x 32 box whose bottom starts 200 px above it.
    const float floorTop = 668;
    auto floor = TBodyFactory::CreateRectangleBody(world.get(), 1024, 100, 1);
    floor->SetStatic(1);
    TGeomFactory::CreateRectangleGeom(world.get(), floor, 1024, 100, std::nullopt, 0, -1);
    floor->SetPosition(Vector2(512, floorTop + 50));
    auto box = TBodyFactory::CreateRectangleBody(world.get(), 32, 32, 1);
    TGeomFactory::CreateRectangleGeom(world.get(), box, 32, 32, std::nullopt, 0, -1);
    box->SetPosition(Vector2(512, floorTop - 200 - 16));

    const float dt = 0.01f;  // seconds per step
    for (int step = 1; step <= 300; ++step) {
        world->Update(dt);  // bodies and geometries added before it take part from this step on
        if (step % 50 == 0) {
            const float height = floorTop - (box->GetPosition().Y + 16);
            // Resting, the box sinks a few hundredths of a pixel into the floor: shown as 0.0.
            const float shown = std::round(height * 10) / 10 + 0.0f;
            std::printf("t = %.1f s: the box is %.1f px above the floor\n", step * dt, shown);
        }
    }
    return 0;
}
