#pragma once

#include <memory>
#include <vector>

#include "engine/controllers/IFluidContainer.h"
#include "engine/geometry/TAABB.h"
#include "engine/math/MathHelper.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// A liquid whose surface is a one-dimensional wave of evenly spaced nodes, advanced once every
/// `_frequency` of simulated time. Node heights are offsets from the rest level `_position.Y`
/// (negative is up). The last node follows a wave generator; a disturbance spreads to the
/// neighbours and decays by the dampning coefficient per wave step.
///
/// Create, configure, then Initialize before the controller is stepped or queried.
class TWaveController : public IFluidContainer {
public:
    /// Gathers dt; once the frequency's time has passed, advances the wave one step, moves the generator node and refits the box's top to the highest crest.
    void Update(float dt) override;
    bool Intersect(const TAABB& aabb) override;
    /// Whether the point is on or below the surface line (depth and walls are the box's business).
    bool Contains(const Vector2& point) override;

    /// The liquid's width, pixels.
    float GetWidth() const { return _width; }
    /// Sets the width (before Initialize).
    void SetWidth(float value) { _width = value; }
    /// The liquid's depth, pixels.
    float GetHeight() const { return _height; }
    /// Sets the depth (before Initialize).
    void SetHeight(float value) { _height = value; }
    /// The top-left corner of the liquid at rest, pixels.
    Vector2 GetPosition() const { return _position; }
    /// Sets the top-left corner (before Initialize).
    void SetPosition(const Vector2& position) { _position.Set(position); }
    /// The number of surface nodes.
    int GetNodeCount() const { return _nodeCount; }
    /// Sets the number of nodes (before Initialize).
    void SetNodeCount(int value) { _nodeCount = value; }
    /// The share of a disturbance kept per wave step (the name is spelt as it always was).
    float GetDampningCoefficient() const { return _dampningCoefficient; }
    /// Sets the damping coefficient.
    void SetDampningCoefficient(float value) { _dampningCoefficient = value; }
    /// The node heights now and one wave step ago, and the nodes' x positions (read-only views
    /// of the live arrays; the surface is drawn from them).
    const std::vector<float>& GetCurrentWave() const { return _currentWave; }
    /// The node heights one wave step ago.
    const std::vector<float>& GetPreviousWave() const { return _previousWave; }
    /// The nodes' x positions.
    const std::vector<float>& GetXPosition() const { return _xPosition; }
    /// The distance between neighbouring nodes (set by Initialize).
    float GetSingleWaveWidth() const { return _singleWaveWidth; }
    /// The wave generator's current offset, and the time gathered towards the next wave step.
    float GetWaveGeneratorCount() const { return _waveGeneratorCount; }
    /// The time gathered towards the next wave step, seconds.
    float GetTimePassed() const { return _timePassed; }
    /// Replaces the nodes' x positions.
    void SetXPosition(std::vector<float> xPosition) { _xPosition = std::move(xPosition); }
    /// The generator's highest offset.
    float GetWaveGeneratorMax() const { return _waveGeneratorMax; }
    /// Sets the generator's highest offset.
    void SetWaveGeneratorMax(float value) { _waveGeneratorMax = value; }
    /// The generator's lowest offset.
    float GetWaveGeneratorMin() const { return _waveGeneratorMin; }
    /// Sets the generator's lowest offset.
    void SetWaveGeneratorMin(float value) { _waveGeneratorMin = value; }
    /// How far the generator moves per wave step.
    float GetWaveGeneratorStep() const { return _waveGeneratorStep; }
    /// Sets the generator's step.
    void SetWaveGeneratorStep(float value) { _waveGeneratorStep = value; }
    /// The simulated time between wave steps, seconds.
    float GetFrequency() const { return _frequency; }
    /// Sets the time between wave steps, seconds.
    void SetFrequency(float value) { _frequency = value; }
    /// The liquid's bounding box (null before Initialize); its top follows the highest crest.
    const std::shared_ptr<TAABB>& GetAABB() const { return _aabb; }

    /// size.X is the width, size.Y the depth. Does not allocate the node arrays: call Initialize.
    static std::shared_ptr<TWaveController> Create(const Vector2& position, const Vector2& size, int nodeCount);
    /// Adds amount to the height of node index (negative raises it). Indices outside the nodes
    /// are ignored.
    void Disturb(int index, float amount);
    /// Allocates the node arrays and the box from the width, depth, position and node count; call it before the first step.
    void Initialize();

    std::string ToString() const override { return "TWaveController"; }
    /// A scratch vector a subclass or a drawing may use; the controller itself does not read it.
    Vector2 vectorNearWaveEdge, vectorFarWaveEdge, vectorPoint;
    /// \var vectorFarWaveEdge
    /// A scratch vector, like vectorNearWaveEdge.

    /// \var vectorPoint
    /// A scratch vector, like vectorNearWaveEdge.

private:
    float _width = 0.0f;
    float _height = 0.0f;
    Vector2 _position;
    float _singleWaveWidth = 0.0f;
    int _nodeCount = 0;
    float _dampningCoefficient = 0.95f;
    float _frequency = 0.18f;
    std::vector<float> _currentWave;
    std::vector<float> _previousWave;
    std::vector<float> _resultWave;
    std::vector<float> _xPosition;
    float _waveGeneratorMax = 0.0f;
    float _waveGeneratorMin = 0.0f;
    float _waveGeneratorStep = 0.0f;
    int _goingUp = 1;
    float _waveGeneratorCount = 0.0f;
    std::shared_ptr<TAABB> _aabb;
    float _aabbMin = MathHelper::MaxValueF;
    float _timePassed = 0.0f;
    Vector2 _waveEdgeVector, _pointVector;

    // Number of nodes the arrays really hold: a node count changed after Initialize, or a
    // replaced position array, never makes a step read past the end.
    int _UsableNodes() const;
};

}  // namespace velmoor
