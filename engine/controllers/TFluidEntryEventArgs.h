#pragma once

#include <memory>

#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;

/// What a fluid-entry listener receives as the context of SendMessage (the message is the drag
/// controller). The controller refills one record for every listener: read it during the call,
/// do not keep it. The geometry is borrowed, not owned.
class TFluidEntryEventArgs : public TObject {
public:
    /// A record of the geometry and whether it entered (1) or left (0).
    static std::shared_ptr<TFluidEntryEventArgs> Create(TGeom* geom, int isEntry)
    {
        auto args = std::make_shared<TFluidEntryEventArgs>();
        args->Fill(geom, isEntry);
        return args;
    }
    /// Sets the geometry and entry flag (isExit is its opposite).
    void Fill(TGeom* g, int entry)
    {
        geom = g;
        isEntry = entry;
        isExit = entry ? 0 : 1;
    }

    std::string ToString() const override { return "TFluidEntryEventArgs"; }

    /// The geometry that entered or left (borrowed).
    TGeom* geom = nullptr;
    /// 1 when it entered the liquid.
    int isEntry = 0;
    /// 1 when it left the liquid.
    int isExit = 1;
};

}  // namespace velmoor
