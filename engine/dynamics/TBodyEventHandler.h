#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/dynamics/TBodyEventListener.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// A body's listeners, called in the order they were added.
///
/// A listener may change the list while it is told (creating a geometry on the body adds one, a
/// geometry going away removes its own): a listener added then is first told at the next change,
/// one removed then is not told any more, and one removed while it runs stays alive until the
/// notification ends.
class TBodyEventHandler : public TObject {
public:
    /// Appends unless the listener is already present.
    void Add(const std::shared_ptr<TBodyEventListener>& listener);
    /// Removes every occurrence of the listener.
    void Remove(const std::shared_ptr<TBodyEventListener>& listener);
    /// Removes every listener.
    void Clear();
    /// The listeners in order; while a notification runs, removed ones are null until it ends.
    const std::vector<std::shared_ptr<TBodyEventListener>>& GetListeners() const { return _listeners; }
    /// Tells every listener present at the start the body's new position and rotation.
    void Updated(const Vector2& position, float rotation)
    {
        // An index walk over the listeners present at the start: the list may grow meanwhile.
        const Notification notification(*this);
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (TBodyEventListener* listener = _listeners[i].get()) {
                listener->BodyChanged(position, rotation);
            }
        }
    }
    /// Tells the listeners that the body's enabled or static flag was set, in the same way.
    void FlagsChanged()
    {
        const Notification notification(*this);
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (TBodyEventListener* listener = _listeners[i].get()) {
                listener->BodyFlagsChanged();
            }
        }
    }
    /// The number of listeners (slots of removed ones included while a notification runs).
    int Count() const { return static_cast<int>(_listeners.size()); }
    /// Whether a listener other than the geometries' own (TBodyEventListener::KeepsOnlyItsGeometry)
    /// is present.
    bool HasOtherListeners() const { return _others != 0; }
    /// Counts those listeners again (after one of them stopped keeping only its geometry).
    void Recount();

private:
    // Marks a notification under way (they may nest) and tidies the list when the last one ends,
    // even when a listener throws.
    struct Notification {
        explicit Notification(TBodyEventHandler& handler) : handler(handler) { ++handler._notifying; }
        ~Notification()
        {
            if (--handler._notifying == 0 && handler._retired != nullptr && !handler._retired->empty()) {
                handler._DropRetired();
            }
        }
        TBodyEventHandler& handler;
    };

    void _Retire(std::shared_ptr<TBodyEventListener>& slot);
    void _DropRetired();

    std::vector<std::shared_ptr<TBodyEventListener>> _listeners;
    // Listeners removed during a notification: kept alive (their slots are null) until it ends.
    // Rare, so the list is made on first use (every body has a handler).
    std::unique_ptr<std::vector<std::shared_ptr<TBodyEventListener>>> _retired;
    int _notifying = 0;
    int _others = 0;  // listeners that do not keep only their geometry
};

}  // namespace velmoor
