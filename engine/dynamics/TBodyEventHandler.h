#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/dynamics/TBodyEventListener.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// A body's listeners, called in the order they were added.
class TBodyEventHandler : public TObject {
public:
    // Appends unless the listener is already present.
    void Add(const std::shared_ptr<TBodyEventListener>& listener);
    // Removes every occurrence of the listener.
    void Remove(const std::shared_ptr<TBodyEventListener>& listener)
    {
        _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    }
    void Clear() { _listeners.clear(); }
    const std::vector<std::shared_ptr<TBodyEventListener>>& GetListeners() const { return _listeners; }
    void Updated(const Vector2& position, float rotation)
    {
        for (const auto& listener : _listeners) {
            listener->BodyChanged(position, rotation);
        }
    }
    int Count() const { return static_cast<int>(_listeners.size()); }

private:
    std::vector<std::shared_ptr<TBodyEventListener>> _listeners;
};

}  // namespace velmoor
