#pragma once

#include "engine/math/TObject.h"

namespace velmoor {

// One end of a wrapper's box on one axis. A small value type: the stub arrays are sorted in place
// every step.
class TStub {
public:
    static TStub Create(int wrapper, int begin)
    {
        TStub stub;
        stub.wrapper = wrapper;
        stub.begin = begin;
        return stub;
    }
    // Smaller value first; at equal values a begin stub before any other stub, an end stub after.
    int Compare(const TStub& other) const;
    // Stubs only sort among stubs: any other object is an error.
    int Compare(const TObject& other) const;
    // The order the arrays are kept in: by value, a begin before an end at equal values, and
    // otherwise the order they already had.
    static bool SortsBefore(const TStub& a, const TStub& b)
    {
        return a.value < b.value || (a.value == b.value && a.begin && !b.begin);
    }

    int wrapper = 0;  // index into the collider's wrappers
    int begin = 0;
    float value = 0.0f;
};

}  // namespace velmoor
