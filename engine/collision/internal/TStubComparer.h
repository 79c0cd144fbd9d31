#pragma once

#include "engine/collision/internal/TStub.h"

namespace velmoor {

// TStub::Compare as a class function.
class TStubComparer {
public:
    static int CompareStubs(const TStub& a, const TStub& b) { return a.Compare(b); }
};

}  // namespace velmoor
