#pragma once

#include <string>

/// The Velmoor physics engine: every class and function of its interface.
namespace velmoor {

/// Root of the engine's class tree. Listeners (collision and fluid-entry events) are objects
/// that override SendMessage; ordered searches use Compare.
class TObject {
public:
    virtual ~TObject() = default;

    /// The object's text form; "TObject" unless a subclass says otherwise.
    virtual std::string ToString() const { return "TObject"; }
    /// 0 when this is the very same object, -1 otherwise; subclasses order themselves.
    virtual int Compare(const TObject& other) const { return this == &other ? 0 : -1; }
    /// The listener protocol: the message is the event, the context what the sender passes along.
    /// The result is an answer object; most listeners return nothing.
    virtual TObject* SendMessage(TObject* message, TObject* context)
    {
        (void)message;
        (void)context;
        return nullptr;
    }
};

}  // namespace velmoor
