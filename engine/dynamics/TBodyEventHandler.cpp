/*
 * Edits a body's listener list, even while a notification walks it. With none running, removal
 * erases at once; otherwise it empties slots, and the last notification to end closes the gaps.
 * Edits keep _others in step with the list.
 */
#include "engine/dynamics/TBodyEventHandler.h"

#include <algorithm>

namespace velmoor {

void TBodyEventHandler::Add(const std::shared_ptr<TBodyEventListener>& listener)
{
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
        _listeners.push_back(listener);
        if (listener && !listener->KeepsOnlyItsGeometry()) {
            ++_others;
        }
    }
}

void TBodyEventHandler::Recount()
{
    _others = static_cast<int>(std::count_if(_listeners.begin(), _listeners.end(), [](const auto& listener) {
        return listener && !listener->KeepsOnlyItsGeometry();
    }));
}

void TBodyEventHandler::Remove(const std::shared_ptr<TBodyEventListener>& listener)
{
    if (!listener) {
        return;
    }
    if (_notifying == 0) {
        _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
        Recount();
        return;
    }
    // Erasing would shift slots under the running index walk: of three listeners, dropping slot 1
    // leaves index 2 past the end.
    for (auto& slot : _listeners) {
        if (slot == listener) {
            _Retire(slot);
        }
    }
    Recount();
}

void TBodyEventHandler::Clear()
{
    if (_notifying == 0) {
        _listeners.clear();
        _others = 0;
        return;
    }
    for (auto& slot : _listeners) {
        if (slot) {
            _Retire(slot);
        }
    }
    _others = 0;
}

// The move leaves the slot null, which the walk skips, and keeps alive a listener that may still
// be running.
void TBodyEventHandler::_Retire(std::shared_ptr<TBodyEventListener>& slot)
{
    if (_retired == nullptr) {
        _retired = std::make_unique<std::vector<std::shared_ptr<TBodyEventListener>>>();
    }
    _retired->push_back(std::move(slot));
}

void TBodyEventHandler::_DropRetired()
{
    // Gaps close before the release, so a listener's destructor sees no emptied slots.
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), nullptr), _listeners.end());
    _retired->clear();
}

}  // namespace velmoor
