#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/collision/TContactList.h"
#include "engine/dynamics/TCollisionEventArgs.h"
#include "engine/math/TEngineError.h"
#include "engine/math/TObject.h"

namespace velmoor::test {

// Runs action and expects it to throw TEngineError with exactly this text.
template <typename F>
void ExpectEngineError(F&& action, const char* message)
{
    try {
        action();
        ADD_FAILURE() << "expected TEngineError \"" << message << "\"";
    } catch (const TEngineError& error) {
        EXPECT_STREQ(error.what(), message);
    }
}

// An application object whose text form is given.
class TextTag : public TObject {
public:
    explicit TextTag(std::string text) : _text(std::move(text)) {}
    std::string ToString() const override { return _text; }

private:
    std::string _text;
};

// A collision event listener that records what it is told and accepts (answers an object) or
// rejects (answers null). An optional hook runs inside the call.
class CollisionRecorder : public TObject {
public:
    struct Event {
        TObject* message;
        TGeom* geom1;
        TGeom* geom2;
        bool hasContactList;
        int contactCount;
        int isExiting;
    };

    explicit CollisionRecorder(bool accept = true) : accept(accept) {}

    TObject* SendMessage(TObject* message, TObject* context) override
    {
        auto* args = dynamic_cast<TCollisionEventArgs*>(context);
        EXPECT_NE(args, nullptr) << "the context of a collision event is its TCollisionEventArgs";
        if (args == nullptr) {
            return nullptr;
        }
        events.push_back({message, args->geom1, args->geom2, args->contactList != nullptr,
                          args->contactList != nullptr ? args->contactList->Count() : -1, args->isExiting});
        if (hook) {
            hook(*args);
        }
        return accept ? this : nullptr;
    }

    int Collisions() const
    {
        int n = 0;
        for (const Event& e : events) n += e.isExiting == 0 ? 1 : 0;
        return n;
    }
    int Exits() const
    {
        int n = 0;
        for (const Event& e : events) n += e.isExiting != 0 ? 1 : 0;
        return n;
    }

    bool accept;
    std::vector<Event> events;
    std::function<void(TCollisionEventArgs&)> hook;
};

}  // namespace velmoor::test
