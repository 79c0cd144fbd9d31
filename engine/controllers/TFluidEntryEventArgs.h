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
    static std::shared_ptr<TFluidEntryEventArgs> Create(TGeom* geom, int isEntry)
    {
        auto args = std::make_shared<TFluidEntryEventArgs>();
        args->Fill(geom, isEntry);
        return args;
    }
    void Fill(TGeom* g, int entry)
    {
        geom = g;
        isEntry = entry;
        isExit = entry ? 0 : 1;
    }

    std::string ToString() const override { return "TFluidEntryEventArgs"; }

    TGeom* geom = nullptr;
    int isEntry = 0;
    int isExit = 1;
};

}  // namespace velmoor
