#pragma once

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
    void Clear() { _listeners.clear(); }
    void Updated(const Vector2& position, float rotation)
    {
        for (const auto& listener : _listeners) {
            listener->BodyChanged(position, rotation);
        }
    }
    int Count() const { return static_cast<int>(_listeners.size()); }

    std::vector<std::shared_ptr<TBodyEventListener>> _listeners;
};

}  // namespace velmoor
