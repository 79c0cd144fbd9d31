#pragma once

#include <memory>

#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor::demo {

// Demo 1, "Basic Geometry": one body without geometry in a world without gravity, pushed with
// A S D W and turned with the arrows, so the user sees force, torque and drag integrated. With
// no geometry under the pointer, the mouse cannot grab it.
class Demo1Screen : public TDemoScreen {
public:
    static constexpr float Force = 50.0f;
    static constexpr float Torque = 1000.0f;

    Demo1Screen();

    void Load() override;
    // Clears the simulator.
    void Unload() override;

    std::string ToString() const override { return "Demo1Screen"; }

    std::shared_ptr<TBody> rectangleBody;
    std::shared_ptr<platform::Image> bodyTexture;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
