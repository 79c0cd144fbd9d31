#pragma once

namespace velmoor {

// One end of a geometry's interval on one axis, as kept in the sorted extent list of that axis.
// A small value type so that the list is one contiguous array that the sort moves cheaply.
struct TExtent {
    int _isMin = 0;       // 1 for the low end of the interval, 0 for the high end
    float _value = 0.0f;  // the coordinate of this end
    int _info = 0;        // the interval it belongs to: an index into the axis's info list

    static TExtent Create(int info, float value, int isMin)
    {
        TExtent extent;
        extent._isMin = isMin;
        extent._value = value;
        extent._info = info;
        return extent;
    }
};

}  // namespace velmoor
