#include "engine/dynamics/TBodyEventHandler.h"

#include <algorithm>

namespace velmoor {

void TBodyEventHandler::Add(const std::shared_ptr<TBodyEventListener>& listener)
{
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
        _listeners.push_back(listener);
    }
}

}  // namespace velmoor
