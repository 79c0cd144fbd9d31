/*
 * Simulates a liquid surface as a row of evenly spaced height nodes and answers whether a box or
 * point touches the liquid. Create stores the dimensions; Initialize must follow, since it fills
 * the node arrays and makes the box that the other methods rely on. Once enough time has built up,
 * Update advances the inner nodes from the current and previous heights, then drives the last node
 * with a value that swings up and down. Contains reads those heights as offsets from _position.Y.
 */
#include "engine/controllers/TWaveController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Calculator.h"
#include "engine/math/TConvertUnits.h"

namespace velmoor {

std::shared_ptr<TWaveController> TWaveController::Create(const Vector2& position, const Vector2& size, int nodeCount)
{
    auto controller = std::make_shared<TWaveController>();
    controller->_nodeCount = nodeCount;
    controller->_position = position;
    controller->_width = size.X;
    controller->_height = size.Y;
    return controller;
}

// Takes the smallest of the node count and the array sizes, which keeps indexes in range if
// _nodeCount is raised after Initialize.
int TWaveController::_UsableNodes() const
{
    size_t n = static_cast<size_t>(std::max(_nodeCount, 0));
    n = std::min({n, _currentWave.size(), _previousWave.size(), _resultWave.size(), _xPosition.size()});
    return static_cast<int>(n);
}

void TWaveController::Initialize()
{
    const size_t count = static_cast<size_t>(std::max(_nodeCount, 0));
    _xPosition.assign(count, 0.0f);
    _currentWave.assign(count, 0.0f);
    _previousWave.assign(count, 0.0f);
    _resultWave.assign(count, 0.0f);
    // With a single node there is no spacing: the node sits at the left edge.
    const float last = count > 1 ? static_cast<float>(count - 1) : 1.0f;
    for (size_t i = 0; i < count; ++i) {
        // Five nodes over a width of 8 from X = 0 sit at 0, 2, 4, 6 and 8.
        _xPosition[i] = MathHelper::Lerp(_position.X, _position.X + _width, static_cast<float>(i) / last);
    }
    _aabb = std::make_shared<TAABB>(
        TAABB::Create(_position, Vector2(_position.X + _width, _position.Y + _height)));
    _singleWaveWidth = _width / last;
}

void TWaveController::Disturb(int index, float amount)
{
    if (index < 0 || index >= static_cast<int>(_currentWave.size())) {
        return;
    }
    _currentWave[static_cast<size_t>(index)] += amount;
}

void TWaveController::Update(float dt)
{
    // The time is tested before dt is added: from 0, with _frequency 0.5 and dt 0.25, two calls
    // add time and the third moves the wave.
    if (!(_timePassed >= _frequency)) {
        _timePassed += dt;
        return;
    }
    _timePassed = 0.0f;
    if (!_aabb) {
        return;  // not initialised
    }
    const int n = _UsableNodes();

    _aabbMin = MathHelper::MaxValueF;
    _aabb->SetMin(Vector2(_aabb->GetMin().X, _aabbMin));
    for (int i = 1; i < n - 1; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Neighbours 2 and 4, previous height 1 and coefficient 0.5 give (2 + 4 - 1) * 0.5 = 2.5.
        // Writing to a third array keeps this node's old height for its right neighbour.
        _resultWave[k] = (_currentWave[k - 1] + _currentWave[k + 1] - _previousWave[k]) * _dampningCoefficient;
        if (_position.Y + _resultWave[k] < _aabbMin) {
            _aabbMin = _position.Y + _resultWave[k];
        }
    }
    _aabb->SetMin(Vector2(_aabb->GetMin().X, _aabbMin));

    // previous <- current, current <- result, into the existing arrays.
    std::copy_n(_currentWave.begin(), n, _previousWave.begin());
    // Must come after the copy above, which still needs the old heights.
    std::copy_n(_resultWave.begin(), n, _currentWave.begin());

    if (_goingUp) {
        if (_waveGeneratorCount > _waveGeneratorMax) {
            _goingUp = 0;
        } else {
            _waveGeneratorCount += _waveGeneratorStep;
        }
    } else {
        if (_waveGeneratorCount >= _waveGeneratorMin) {
            _waveGeneratorCount -= _waveGeneratorStep;
        } else {
            _goingUp = 1;
        }
    }
    if (n > 0) {
        // Set after the copy, which would otherwise overwrite it; the neighbouring node picks it
        // up in the next wave step.
        _currentWave[static_cast<size_t>(n - 1)] = TConvertUnits::ToSimUnits(_waveGeneratorCount);
    }
}

bool TWaveController::Intersect(const TAABB& aabb) { return _aabb && TAABB::Intersect(aabb, *_aabb); }

bool TWaveController::Contains(const Vector2& point)
{
    const int n = _UsableNodes();
    if (n < 2) {
        return false;  // no surface segment
    }
    // Clamped as a float first: a point far outside (or a zero node spacing) never overflows the index.
    float segment = std::floor((point.X - _xPosition[0]) / _singleWaveWidth);
    if (segment > static_cast<float>(n - 2)) {
        segment = static_cast<float>(n - 2);
    }
    // Also catches NaN, which 0 / 0 gives when the spacing is zero.
    if (!(segment >= 0.0f)) {
        segment = 0.0f;
    }
    const size_t i = static_cast<size_t>(segment);
    _waveEdgeVector.SetParts(_xPosition[i + 1] - _xPosition[i], _currentWave[i + 1] - _currentWave[i]);
    _pointVector.SetParts(point.X - _xPosition[i], point.Y - (_position.Y + _currentWave[i]));
    // With the usual x1 * y2 - y1 * x2, a flat edge (1, 0) and a point offset (0, 2) give 2, so
    // larger Y is inside, as is the surface itself.
    return Calculator::CrossVV(_waveEdgeVector, _pointVector) >= 0.0f;
}

}  // namespace velmoor
