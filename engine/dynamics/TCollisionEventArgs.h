#pragma once

#include <memory>

#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;
class TContactList;

/// What a collision listener receives as the context of SendMessage. The record belongs to the
/// geometry that raises the event and is refilled for every listener: read it during the call,
/// do not keep it.
class TCollisionEventArgs : public TObject {
public:
    /// A record filled with the given values.
    static std::shared_ptr<TCollisionEventArgs> Create(TGeom* geom1, TGeom* geom2, TContactList* contactList,
                                                       int isExiting)
    {
        auto args = std::make_shared<TCollisionEventArgs>();
        args->Fill(geom1, geom2, contactList, isExiting);
        return args;
    }
    /// Sets the four fields.
    void Fill(TGeom* g1, TGeom* g2, TContactList* list, int exiting)
    {
        geom1 = g1;
        geom2 = g2;
        contactList = list;
        isExiting = exiting;
    }
    std::string ToString() const override { return "TCollisionEventArgs"; }

    /// The geometry whose listeners are called.
    TGeom* geom1 = nullptr;               // the geometry whose listeners are called
    /// The other geometry of the pair.
    TGeom* geom2 = nullptr;               // the other geometry of the pair
    /// The pair's contacts this step (the listener may read them); null for an exit event.
    TContactList* contactList = nullptr;  // none for an exit event
    /// 1 for an exit event (the pair stopped touching), 0 for a collision.
    int isExiting = 0;
};

}  // namespace velmoor
