#include "demo/scenes/TWaterContainer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "demo/drawing/TWindowContext.h"
#include "engine/controllers/TFluidDragController.h"
#include "engine/controllers/TFluidEntryEventArgs.h"
#include "engine/controllers/TWaveController.h"
#include "engine/dynamics/TGeom.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

std::shared_ptr<TWaterContainer> TWaterContainer::Create(TPhysicsSimulator& physics, const Vector2& position,
                                                         const Vector2& size, const Vector2& gravity,
                                                         int32_t detailLevel)
{
    auto container = std::make_shared<TWaterContainer>();
    container->_position.Set(position);
    container->_size.Set(size);
    container->_gravity.Set(gravity);
    container->_detailLevel = detailLevel;
    container->Load(physics);
    return container;
}

void TWaterContainer::Load(TPhysicsSimulator& physics)
{
    _color = TColor::Create(153, 222, 140, 45);
    _lineColor = TColor::Create(191, 255, 255, 255);

    _waveController = TWaveController::Create(_position, _size, _detailLevel);
    // The generator's minimum lies above its maximum: it never moves, and the last node stays
    // at the rest level.
    _waveController->SetWaveGeneratorMax(-500.0f);
    _waveController->SetWaveGeneratorMin(500.0f);
    _waveController->SetWaveGeneratorStep(0.001f);
    _waveController->SetDampningCoefficient(0.96f);
    _waveController->SetFrequency(0.01f);
    _waveController->Initialize();
    _waveController->Disturb(10, -100.0f);  // the crest the demo opens with

    _fluidController = TFluidDragController::Create(_waveController, 0.01f, 0.2f, 0.5f, _gravity);
    physics.AddController(_waveController);
    physics.AddController(_fluidController);

    _circleBrush = TCircleBrush::Create(3.0f, TColor::White, TColor::White);
    _rectBrush = TRectangleBrush::Create(static_cast<int32_t>(_size.X), static_cast<int32_t>(_size.Y),
                                         TColor::Create(100, 65, 128, 199), TColor::White);

    _fluidController->AddOnEntryListener(shared_from_this());
}

void TWaterContainer::AddGeom(std::shared_ptr<TGeom> geom) { _fluidController->AddGeom(std::move(geom)); }

void TWaterContainer::AddOnEntryHandler(const std::shared_ptr<TObject>& listener)
{
    _fluidController->AddOnEntryListener(listener);
}

int32_t TWaterContainer::_UsableNodes() const
{
    const size_t nodes = static_cast<size_t>(std::max(_waveController->GetNodeCount(), 0));
    return static_cast<int32_t>(
        std::min({nodes, _waveController->GetXPosition().size(), _waveController->GetCurrentWave().size()}));
}

float TWaterContainer::GetNodeSpacing() const
{
    // The wave controller's own spacing, computed as it computes it.
    const int32_t nodes = _waveController->GetNodeCount();
    return nodes < 2 ? 0.0f : _waveController->GetWidth() / static_cast<float>(nodes - 1);
}

int32_t TWaterContainer::GetNodeUnder(float x) const
{
    const int32_t nodes = _UsableNodes();
    if (nodes < 2) {
        return -1;
    }
    // Limited as a float: a position far outside, not finite, or a zero spacing never makes an
    // index outside the surface.
    float node = std::floor((x - _waveController->GetXPosition()[0]) / GetNodeSpacing());
    if (node > static_cast<float>(nodes - 2)) {
        node = static_cast<float>(nodes - 2);
    }
    if (!(node >= 0.0f)) {
        node = 0.0f;
    }
    return static_cast<int32_t>(node);
}

TObject* TWaterContainer::SendMessage(TObject* message, TObject* context)
{
    if (dynamic_cast<TFluidDragController*>(message) == nullptr) {
        return nullptr;
    }
    const auto* args = dynamic_cast<const TFluidEntryEventArgs*>(context);
    if (args == nullptr || args->geom == nullptr) {
        return nullptr;
    }
    const Vector2 p = args->geom->GetPosition();
    const int32_t node = GetNodeUnder(p.X);
    // A geometry whose position is not finite names no place on the surface, and its height
    // would spoil every node the wave reaches.
    if (node < 0 || !std::isfinite(p.X) || !std::isfinite(p.Y)) {
        return nullptr;
    }
    const float height = _position.Y - p.Y;  // how far the centre is above the rest level
    if (args->isEntry != 0) {
        _waveController->Disturb(node, height * 0.5f);
    } else {
        _waveController->Disturb(node, -height * 0.25f);
    }
    return nullptr;
}

void TWaterContainer::Draw() { _Draw2(); }

void TWaterContainer::_Draw2()
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    const std::vector<float>& x = _waveController->GetXPosition();
    const std::vector<float>& h = _waveController->GetCurrentWave();
    const int32_t n = _UsableNodes();
    const float level = _waveController->GetPosition().Y;
    const float spacing = GetNodeSpacing();
    const float bottom = _position.Y + _size.Y;

    // Two passes of quadrilaterals two nodes wide, the second shifted by one node: the liquid
    // between the second and the last-but-one node is covered twice.
    _color->Set();
    for (int32_t first = 0; first < 2; ++first) {
        for (int32_t i = first; i <= n - 3; i += 2) {
            const size_t a = static_cast<size_t>(i);
            const size_t b = a + 2;
            const std::array<float, 8> quad = {x[a], level + h[a], x[b], level + h[b], x[b], bottom, x[a], bottom};
            graphics.DrawPoly(quad);
        }
    }
    _lineColor->Set();
    for (int32_t first = 0; first < 2; ++first) {
        for (int32_t i = first; i <= n - 3; i += 2) {
            const size_t a = static_cast<size_t>(i);
            graphics.DrawLine(x[a], level + h[a], x[a + 2], level + h[a + 2]);
        }
    }
    // The end columns, one node spacing wide, stand at the rest level.
    graphics.DrawLine(_position.X, _position.Y, _position.X + spacing, _position.Y);
    graphics.DrawLine(_position.X + _size.X - spacing, _position.Y, _position.X + _size.X, _position.Y);
    _color->Set();
    graphics.DrawRect(_position.X, _position.Y, spacing, _size.Y);
    graphics.DrawRect(_position.X + _size.X - spacing, _position.Y, spacing, _size.Y);

    graphics.SetColor(255, 255, 255);
    graphics.SetAlpha(1.0f);
}

}  // namespace velmoor::demo
